#pragma once

#include <QStyledItemDelegate>

namespace hv {

class TimeTrackerListModel;

// The plain look of the main list's rows, for a screen built without the rows' own delegate: section headers
// and day rows as a title with its total, group and entry rows as a card with the description, the project, the
// times and the duration, and the load-more row as a link.
class TimeTrackerRowPainter : public QStyledItemDelegate {
    Q_OBJECT

public:
    // The space between rows, in points.
    static constexpr int spacing = 4;

    TimeTrackerRowPainter(const TimeTrackerListModel &model, QObject *parent = nullptr);

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
    const TimeTrackerListModel &m_model;
};

} // namespace hv
