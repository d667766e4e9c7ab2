#pragma once

#include <QHash>
#include <QStyledItemDelegate>

#include <map>
#include <memory>
#include <optional>
#include <vector>

class QAbstractItemView;

namespace hv {

class TimeTrackerListModel;

// Draws the main list's rows. Every row that shows only its values and the pointer's hover (a heading, a group's
// header, an expanded group's entry) is painted straight from them, an expanded group's outline running unbroken
// across its rows; a row the painting cannot lay out as its widget would (narrower than its fixed parts), and the
// load-more row, are drawn with the row's own widget, laid out off screen at the row's width and rendered into the
// list. An expanded group is one widget, its header and each entry the slices of their rows. A click makes the
// widget of the row it falls on: one of its buttons runs the button, any other click is left to the list.
class TimeTrackerRowDelegate : public QStyledItemDelegate {
    Q_OBJECT

public:
    // The space under a row, none inside an expanded group.
    static constexpr int spacing = 4;

    // The parent is the list the delegate draws.
    TimeTrackerRowDelegate(TimeTrackerListModel &model, QAbstractItemView *view);
    ~TimeTrackerRowDelegate() override;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    bool editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                     const QModelIndex &index) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

    // The widget that draws the row, made on demand at the width; for an entry of an expanded group, the
    // group's. Where in it the row's slice starts.
    QWidget *rowWidget(int row, int width) const;
    int sliceTop(int row) const;
    // The widgets kept now, for the rows drawn lately with one.
    qsizetype cachedRowCount() const { return qsizetype(m_cells.size()); }

private:
    struct Slice {
        // The row whose widget draws this row: the row itself, or its expanded group's row.
        int owner = 0;
        // The entry's place in its expanded group; none for a row of its own.
        std::optional<int> child = {};
    };

    Slice sliceOf(int row) const;
    // The last row of the rows drawn by the owner's widget.
    int lastOfSlices(int owner) const;
    bool isExpandedGroup(int row) const;
    // Paints a row that needs no widget; false for one that does.
    bool paintStill(QPainter *painter, const QStyleOptionViewItem &option, int row, bool hovering) const;
    bool paintFromValues(QPainter &painter, const QRect &area, int row, bool hovering) const;
    void setWidth(int width) const;
    int widgetWidth(int row) const;
    std::unique_ptr<QWidget> makeWidget(int row) const;
    int sliceHeight(int row) const;
    // The height of the row's slice of its widget, measured on the widget.
    int measuredHeight(int row) const;
    int bottomSpacing(int row) const;
    // Where the row's widget is drawn, for the row's rectangle.
    QRect widgetRect(int row, const QRect &rowRect) const;
    void setHovering(int row, bool hovering) const;
    void forgetAll();
    void forgetHidden();
    void retire(std::unique_ptr<QWidget> widget) const;
    void releaseRetired() const;

    TimeTrackerListModel &m_model;
    QAbstractItemView *m_view;
    // The one window, never on screen, that holds the rows' widgets: a widget of its own would be a window each,
    // and every window costs the display server a round of requests and the window icon.
    std::unique_ptr<QWidget> m_host;
    mutable std::map<int, std::unique_ptr<QWidget>> m_cells;
    mutable int m_width = 0;
    // Heights of the plain rows by their shape, measured once on a widget of each.
    mutable QHash<int, int> m_heights;
    // Widgets no longer drawn; kept while a menu that one of them opened may still run its actions.
    mutable std::vector<std::unique_ptr<QWidget>> m_retired;
    mutable bool m_trimPending = false;
    // The row last painted under the pointer; -1 for none.
    mutable int m_hoveredRow = -1;
};

} // namespace hv
