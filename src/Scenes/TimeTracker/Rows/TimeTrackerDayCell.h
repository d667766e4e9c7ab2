#pragma once

#include <QWidget>

class QLabel;

namespace hv {

class TimeTrackerRowText;

// The heading of a day inside a period: a calendar symbol, the day's title and its total, both shown as given.
class TimeTrackerDayCell : public QWidget {
    Q_OBJECT
public:
    // The first day of a period sits closer to the period's heading.
    TimeTrackerDayCell(const QString &period, const QString &time, bool isFirst, QWidget *parent = nullptr);

    TimeTrackerRowText *periodText() const { return m_period; }
    TimeTrackerRowText *timeText() const { return m_time; }
    QLabel *symbol() const { return m_symbol; }

private:
    QLabel *m_symbol = nullptr;
    TimeTrackerRowText *m_period = nullptr;
    TimeTrackerRowText *m_time = nullptr;
};

} // namespace hv
