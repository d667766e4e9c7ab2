#pragma once

#include "ExtensionsAndHelpers/DayOfTheWeek.h"
#include "Models/DateFormat.h"
#include "Scenes/Pickers/Binding.h"
#include "Scenes/_Components/InfoPopover.h"

#include <QCalendarWidget>
#include <QDateTime>
#include <QPointer>
#include <QTimeZone>
#include <QWidget>

#include <optional>

class QDateEdit;

namespace hv {

// The editor's date field: the day of the bound instant in the account's date format (the system's short date
// until it is given one) in a rounded field with a calendar
// symbol, and a calendar popover that a click on the field opens or closes. Both pickers change only the day:
// a pick writes the picked day at the bound instant's time of day, read in the field's zone, through the binding.
// Neither offers a day before the lower bound.
class TimeEntryDatePicker : public QWidget {
    Q_OBJECT
public:
    // The widest the calendar may be, beside the field it hangs under.
    static constexpr int calendarWidth = 142;
    static constexpr int horizontalInset = 7;

    TimeEntryDatePicker(Binding<QDateTime> date, std::optional<QDateTime> lowerBound, QTimeZone timeZone,
                        QWidget *parent = nullptr);
    ~TimeEntryDatePicker() override;

    // Takes the bound and the zone of the editor's latest state and shows the binding's value again.
    void configure(std::optional<QDateTime> lowerBound, QTimeZone timeZone);
    // Shows the binding's value again, after it changed elsewhere.
    void reload();
    // The account's way of writing a date and its first day of the week, which the calendar starts its rows on.
    void setAccountFormats(DateFormat format, DayOfTheWeek weekStart);

    void togglePopover();
    bool isPopoverShown() const;

    QDateEdit *fieldPicker() const { return m_field; }
    // The calendar of the open popover; none while it is closed.
    QCalendarWidget *calendarPicker() const { return m_calendar; }
    PopoverFrame *popover() const { return m_popover; }
    qreal symbolOpacity() const { return isEnabled() ? 1.0 : 0.6; }

    QSize sizeHint() const override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QDate shownDay() const;
    std::optional<QDate> minimumDay() const;
    void applyTo(QDateEdit *picker);
    void applyTo(QCalendarWidget *picker);
    void dateChanged(QDate day);

    Binding<QDateTime> m_date;
    std::optional<QDateTime> m_lowerBound;
    QTimeZone m_timeZone;
    Qt::DayOfWeek m_weekStart;
    QDateEdit *m_field = nullptr;
    QPointer<PopoverFrame> m_popover;
    QPointer<QCalendarWidget> m_calendar;
    // Set while the pickers are given the bound value, so that only the user's changes are written back.
    bool m_updating = false;
    // Set for the turn of the event loop in which the popover closed by a click outside it.
    bool m_justClosed = false;
};

} // namespace hv
