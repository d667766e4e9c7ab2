#pragma once

#include "ExtensionsAndHelpers/Calendar.h"
#include "Models/DurationFormat.h"
#include "Models/NumberFormat.h"
#include "Models/TimeFormat.h"
#include "Scenes/Editor/Fields/TimeEntryDurationView.h"
#include "Scenes/Pickers/Binding.h"
#include "Scenes/Preferences/Account/TimeFieldWidth.h"
#include "Scenes/_Components/VersionedTextField.h"

#include <QDateTime>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <optional>

class QHBoxLayout;
class QLabel;

namespace hv {

// The times of an entry as the editor keeps them: a start and a duration (none while the entry runs); the end is
// always the start plus the duration.
struct EntryTimes {
    QDateTime start;
    std::optional<double> duration;

    std::optional<QDateTime> end() const;
    // Calendar days from the start's day to the end's day in the calendar's zone; 0 without an end.
    qint64 dayOffset(const Calendar &calendar) const;
};

// The day length that the day carries add or remove: always 24 hours, also across a clock change.
inline constexpr double dayInterval = 86400;

// The duration stored for a raw one: an end on the start's day that lies before the start moves to the next
// day, and an end on the next day that lies at or after the start's time of day comes back to the start's day.
double carriedDuration(double rawDuration, qint64 dayOffset);

// A typed start: the start's day at the typed time, the end kept where it was (carried by the day rule). None
// when the text is no time of day.
std::optional<EntryTimes> committedStart(const QString &text, const EntryTimes &times, TimeFormat format,
                                         const Calendar &calendar);
// A typed end of an entry with a duration: the duration that puts the end at the typed time, on the end's day
// first, then carried. None when the text is no time of day or the entry runs.
std::optional<double> committedEnd(const QString &text, const EntryTimes &times, TimeFormat format,
                                   const Calendar &calendar);
// A typed duration, as typed. None when it does not read, or reads as a number too large to be shown.
std::optional<double> committedDuration(const QString &text);

// The "Time" row's fields: start, end and duration. A start typed keeps the end, an end or a duration typed keeps
// the start; an end on a later day carries "+1" (or more) at its trailing edge. While the entry runs the end is
// disabled and the duration is the running read-out. Each field commits when the user presses Return or leaves
// it; a text that does not read changes nothing and the field shows the entry's value again.
class TimeEntryTimeFields : public QWidget {
    Q_OBJECT
public:
    struct Input {
        QString itemId = {};
        // The current calendar in the editor's display zone.
        Calendar calendar = Calendar::current();
        TimeFormat timeFormat = TimeFormat::hour24;
        DurationFormat durationFormat = DurationFormat::full;
        NumberFormat numberFormat = NumberFormat::commaPeriod;
        std::optional<QString> runningEntryId = {};
    };

    TimeEntryTimeFields(Binding<QDateTime> start, Binding<std::optional<double>> duration, Input input,
                        QWidget *parent = nullptr);

    // A redraw of the editor: the fields show the bound values in the given calendar and formats.
    void setInput(Input input);
    void reload();

    void focusStart();
    // The duration field, for an entry with a duration; nothing while it runs.
    void focusTotal();

    VersionedTextField *startField() const { return m_startField; }
    VersionedTextField *endField() const { return m_endField; }
    // The editable duration, none while the entry runs.
    VersionedTextField *durationField() const { return m_durationField; }
    // The running read-out, none for an entry with a duration.
    TimeEntryDurationView *runningDuration() const { return m_runningDuration; }
    // The later-day mark ("+1"); hidden on the start's day.
    QLabel *dayMark() const { return m_dayMark; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    EntryTimes times() const;
    void rebuildVariableFields(bool running);
    void commitStart();
    void commitEnd();
    void commitDuration();
    void store(const EntryTimes &times);
    void placeDayMark();
    TimeEntryDurationView::Input durationInput() const;

    Binding<QDateTime> m_start;
    Binding<std::optional<double>> m_duration;
    Input m_input;
    VersionedTextField *m_startField = nullptr;
    VersionedTextField *m_endField = nullptr;
    VersionedTextField *m_durationField = nullptr;
    TimeEntryDurationView *m_runningDuration = nullptr;
    QHBoxLayout *m_layout = nullptr;
    QLabel *m_dayMark = nullptr;
    std::optional<bool> m_shownRunning;
};

} // namespace hv
