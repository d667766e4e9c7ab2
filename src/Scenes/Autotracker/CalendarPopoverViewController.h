#pragma once

#include "Scenes/_Components/WeakDelegate.h"

#include <QDateTime>
#include <QWidget>

#include <optional>

class QCalendarWidget;

namespace hv {

class CalendarPopoverViewController;

// Told of every date the user picks in the calendar.
class CalendarPopoverProtocol {
public:
    virtual ~CalendarPopoverProtocol() = default;
    virtual void didSelectCalendarDate(const QDateTime &date, CalendarPopoverViewController *sender) = 0;
};

// The content of the tracker window's calendar popover: a month calendar in the application's theme whose
// date and limits the window sets. A picked day goes to the delegate, at the time of day of the date set
// last; the controller neither closes its popover nor moves the calendar itself.
class CalendarPopoverViewController : public QWidget {
    Q_OBJECT
public:
    explicit CalendarPopoverViewController(QWidget *parent = nullptr);

    CalendarPopoverProtocol *delegate() const { return m_delegate.get(); }
    void setDelegate(CalendarPopoverProtocol *delegate) { m_delegate.set(delegate); }

    QCalendarWidget *calendar() const { return m_calendar; }
    const QDateTime &dateValue() const { return m_dateValue; }

    void setDate(const QDateTime &date);
    // The day of the instant in the current time zone is the last, or first, that can be picked; none lifts it.
    void setMaxDate(const std::optional<QDateTime> &date);
    void setMinDate(const std::optional<QDateTime> &date);

    // Hands the calendar's date to the delegate.
    void calendarClicked();
    void changeTheme();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void markUnavailableDays();

    QCalendarWidget *m_calendar;
    WeakDelegate<CalendarPopoverProtocol> m_delegate;
    QDateTime m_dateValue;
    QDate m_unlimitedMinimum;
    QDate m_unlimitedMaximum;
};

} // namespace hv
