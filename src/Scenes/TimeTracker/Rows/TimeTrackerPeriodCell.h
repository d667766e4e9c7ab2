#pragma once

#include <QWidget>

class QLabel;

namespace hv {

class TimeTrackerRowText;

// The pinned heading of a section of the list: the period's title and total, shown as given; the section of
// entries not yet synchronised leads with a warning symbol. Its background reaches sideInset past the row on
// both sides, so the widget is that much wider than the rows: the list places it without their side insets.
class TimeTrackerPeriodCell : public QWidget {
    Q_OBJECT
public:
    static constexpr int sideInset = 12;

    TimeTrackerPeriodCell(const QString &period, const QString &time, bool forUnsynchronized = false,
                          QWidget *parent = nullptr);

    bool forUnsynchronized() const { return m_symbol != nullptr; }
    TimeTrackerRowText *periodText() const { return m_period; }
    TimeTrackerRowText *timeText() const { return m_time; }
    QLabel *symbol() const { return m_symbol; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QLabel *m_symbol = nullptr;
    TimeTrackerRowText *m_period = nullptr;
    TimeTrackerRowText *m_time = nullptr;
};

} // namespace hv
