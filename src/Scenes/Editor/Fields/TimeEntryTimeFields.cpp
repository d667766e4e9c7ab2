/*
 * Shows an entry's start, end and duration as editable text and turns what is typed back into a
 * start and a duration. The end is never stored: it is worked out from the other two, and a typed
 * end becomes a duration. A finished edit goes from the field through one of the free committed
 * functions, which do the arithmetic without touching widgets, then through store() into the
 * bindings, and reload() writes the resulting values back into the fields. The end and duration
 * widgets differ between a running and a finished entry and are replaced when that state changes.
 * The day mark lies outside the layout and is moved along with the end field.
 */
#include "Scenes/Editor/Fields/TimeEntryTimeFields.h"

#include "ExtensionsAndHelpers/Extensions/Calendar.h"
#include "ExtensionsAndHelpers/Extensions/DateFormats.h"
#include "ExtensionsAndHelpers/Extensions/StringFormat.h"
#include "ExtensionsAndHelpers/Localization.h"
#include "Models/DurationInput.h"
#include "Models/TimeFormatInput.h"
#include "Scenes/_Components/ControlTheme.h"
#include "Scenes/_Components/VersionedTextField.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>

#include <cmath>

namespace hv {

namespace {

// Shared by the editable duration and the running read-out, so the column keeps its width when the
// entry starts or stops.
constexpr int durationFieldWidth = 80;
// Whole seconds beyond a signed 64-bit number cannot be shown by the duration formats.
constexpr double largestShownDuration = 9.2e18;

// The typed time of day on the day of the given instant; none when the text is no time.
std::optional<QDateTime> typedTimeOnDayOf(const QDateTime &day, const QString &text, TimeFormat format,
                                          const Calendar &calendar) {
    const std::optional<QDateTime> parsed = parseTime(format, text, calendar.timeZone(), calendar);
    if (!parsed) {
        return std::nullopt;
    }
    return date(calendar.timeZone(), day, parsed);
}

// Whether the user changed the field's text since it last showed the entry's value; the answer is taken once. A
// field the keyboard only passed through commits nothing: its text shows the times without their seconds, and
// reading it back would cut them off.
bool takeEdit(QLineEdit *field) {
    // QLineEdit sets this mark when the user edits and clears it on setText(). Return followed by
    // leaving the field can finish editing twice; the second time there is no edit left to commit.
    const bool edited = field->isModified();
    field->setModified(false);
    return edited;
}

} // namespace

std::optional<QDateTime> EntryTimes::end() const {
    if (!duration) {
        return std::nullopt;
    }
    // The duration is in seconds and is rounded to whole milliseconds: 90.25 adds 90250 ms.
    return start.addMSecs(qint64(std::llround(*duration * 1000)));
}

// Counts changes of date, not spans of 24 hours: two hours from 23:00 end at 01:00 and give 1.
qint64 EntryTimes::dayOffset(const Calendar &calendar) const {
    const std::optional<QDateTime> last = end();
    return last ? numberOfDays(calendar.timeZone(), start, *last) : 0;
}

double carriedDuration(double rawDuration, qint64 dayOffset) {
    // Start 22:00 and an end at 01:00 on the same day give -75600 s; adding 86400 makes 10800 s,
    // three hours into the next day.
    if (dayOffset == 0 && rawDuration < 0) {
        return rawDuration + dayInterval;
    }
    // Start 22:00 and an end at 23:00 on the next day give 90000 s; taking off 86400 leaves 3600
    // s, with the end back on the start's day. Other offsets pass through unchanged, so an entry
    // over several days keeps its days.
    if (dayOffset == 1 && rawDuration >= dayInterval) {
        return rawDuration - dayInterval;
    }
    return rawDuration;
}

std::optional<EntryTimes> committedStart(const QString &text, const EntryTimes &times, TimeFormat format,
                                         const Calendar &calendar) {
    const std::optional<QDateTime> newStart = typedTimeOnDayOf(times.start, text, format, calendar);
    if (!newStart) {
        return std::nullopt;
    }
    // A running entry has no end to keep, so just its start moves.
    EntryTimes committed{*newStart, times.duration};
    if (const std::optional<QDateTime> end = times.end()) {
        const double raw = double(newStart->msecsTo(*end)) / 1000.0;
        // The day offset is taken from the old times; the new start lies on the same day, so it
        // still holds. For 09:00 to 10:00, a start typed as 11:00 gives -3600 s and is carried to
        // 82800 s, ending at 10:00 the next day. For 22:00 to 01:00, a start typed as 00:30 gives
        // 88200 s and is carried to 1800 s.
        committed.duration = carriedDuration(raw, numberOfDays(calendar.timeZone(), times.start, *end));
    }
    return committed;
}

std::optional<double> committedEnd(const QString &text, const EntryTimes &times, TimeFormat format,
                                   const Calendar &calendar) {
    if (!times.duration) {
        return std::nullopt;
    }
    const std::optional<QDateTime> candidate = typedTimeOnDayOf(times.start, text, format, calendar);
    if (!candidate) {
        return std::nullopt;
    }
    const qint64 offset = times.dayOffset(calendar);
    // The typed time is first placed on the start's day and then moved by the entry's day offset.
    // For 22:00 to 01:00, an end typed as 02:00 gives -72000 s plus 86400 s, which is 14400 s or
    // four hours, and needs no carry.
    const double raw = double(times.start.msecsTo(*candidate)) / 1000.0 + double(offset) * dayInterval;
    return carriedDuration(raw, offset);
}

std::optional<double> committedDuration(const QString &text) {
    const std::optional<double> parsed = parseDuration(text);
    // The finite check is needed beside the limit, because a NaN compares false with any number
    // and would slip through the second test.
    if (!parsed || !std::isfinite(*parsed) || std::fabs(*parsed) >= largestShownDuration) {
        return std::nullopt;
    }
    return parsed;
}

TimeEntryTimeFields::TimeEntryTimeFields(Binding<QDateTime> start, Binding<std::optional<double>> duration, Input input,
                                         QWidget *parent)
    : QWidget(parent), m_start(std::move(start)), m_duration(std::move(duration)), m_input(std::move(input)) {
    m_layout = new QHBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(8);
    m_startField = new VersionedTextField(localized("00:00:00"), QString(), this);
    m_startField->setAccessibleName(localized("Start"));
    connect(m_startField, &QLineEdit::editingFinished, this, &TimeEntryTimeFields::commitStart);
    auto *separator = new QLabel(QStringLiteral("-"), this);
    separator->setFont(controlTheme::systemFont(13));
    m_layout->addWidget(m_startField);
    m_layout->addWidget(separator);
    // The stretch takes the spare width between the end field, inserted before it later, and the
    // duration, added after it.
    m_layout->addStretch();
    // Given a parent but no place in the layout, so showing or hiding it does not shift the
    // fields.
    m_dayMark = new QLabel(this);
    m_dayMark->setFont(controlTheme::systemFont(10));
    // The mark lies over its neighbours, so clicks have to pass through to what is beneath.
    m_dayMark->setAttribute(Qt::WA_TransparentForMouseEvents);
    controlTheme::follow(m_dayMark, [this] {
        QPalette secondary = m_dayMark->palette();
        secondary.setColor(QPalette::WindowText, controlTheme::secondaryLabel());
        m_dayMark->setPalette(secondary);
    });
    // Has to come last: this first reload makes the end and duration widgets and needs the layout
    // and the day mark to exist.
    reload();
}

void TimeEntryTimeFields::setInput(Input input) {
    m_input = std::move(input);
    reload();
}

// Reads the bindings on every call, so a commit works with the entry's current values and not with
// what the fields last showed.
EntryTimes TimeEntryTimeFields::times() const {
    return {m_start.get(), m_duration.get()};
}

TimeEntryDurationView::Input TimeEntryTimeFields::durationInput() const {
    const EntryTimes shown = times();
    return {m_input.itemId,         shown.start,         shown.duration, m_input.runningEntryId,
            m_input.durationFormat, m_input.numberFormat};
}

// Replaces the text of the fields, including any typed text that has not been committed yet.
void TimeEntryTimeFields::reload() {
    const EntryTimes shown = times();
    const bool running = !shown.duration;
    // On the first call m_shownRunning is empty, which differs from both true and false, so the
    // fields are built whatever the state.
    if (m_shownRunning != running) {
        rebuildVariableFields(running);
    }
    const QString pattern = dateFormat(m_input.timeFormat);
    const QTimeZone &zone = m_input.calendar.timeZone();
    const int width = timeFieldWidth(m_input.timeFormat);
    m_startField->setFixedWidth(width);
    m_endField->setFixedWidth(width);
    m_startField->setText(string(shown.start, pattern, zone));
    if (running) {
        m_runningDuration->setInput(durationInput());
        m_dayMark->hide();
        // The lines below need a duration and the editable duration field, and a running entry has
        // neither.
        return;
    }
    m_endField->setText(string(*shown.end(), pattern, zone));
    m_durationField->setText(format(m_input.durationFormat, *shown.duration, m_input.numberFormat));
    const qint64 offset = shown.dayOffset(m_input.calendar);
    // A duration below zero can put the end on an earlier day; that negative offset shows no mark.
    m_dayMark->setVisible(offset > 0);
    if (offset > 0) {
        m_dayMark->setText(stringWithFormat(localized("+%lld"), {QString::number(offset)}));
        m_dayMark->adjustSize();
        placeDayMark();
    }
}

// Deleting a widget also takes it out of the layout. The end field exists in both states and is
// assigned again below, while the unused one of the two duration pointers must stay null, as the
// commit methods and focusTotal() tell the state from it.
void TimeEntryTimeFields::rebuildVariableFields(bool running) {
    m_shownRunning = running;
    delete m_endField;
    delete m_durationField;
    delete m_runningDuration;
    m_durationField = nullptr;
    m_runningDuration = nullptr;
    if (running) {
        auto *end = new VersionedTextField(localized("-- : --"), QString(), this);
        end->setEnabled(false);
        end->setFocusPolicy(Qt::NoFocus);
        end->setAccessibleName(localized("End"));
        m_endField = end;
        m_runningDuration = new TimeEntryDurationView(durationInput(), this);
        m_runningDuration->setFixedWidth(durationFieldWidth);
        // Index 2 comes after the start field and the separator and before the stretch.
        m_layout->insertWidget(2, m_endField);
        m_layout->addWidget(m_runningDuration);
    } else {
        auto *end = new VersionedTextField(localized("00:00:00"), QString(), this);
        connect(end, &QLineEdit::editingFinished, this, &TimeEntryTimeFields::commitEnd);
        end->setAccessibleName(localized("End"));
        m_endField = end;
        m_durationField = new VersionedTextField(localized("00:00:00"), QString(), this);
        m_durationField->setAccessibleName(localized("Duration"));
        m_durationField->setFixedWidth(durationFieldWidth);
        connect(m_durationField, &QLineEdit::editingFinished, this, &TimeEntryTimeFields::commitDuration);
        m_layout->insertWidget(2, m_endField);
        m_layout->addWidget(m_durationField);
    }
    // Each rebuild makes a new end field, so the filter that moves the day mark has to be
    // installed again.
    m_endField->installEventFilter(this);
    // Qt puts new widgets at the end of the tab chain, so the order is set anew after each
    // rebuild.
    setTabOrder(m_startField, m_endField);
    setTabOrder(m_endField, m_durationField ? static_cast<QWidget *>(m_durationField) : m_runningDuration);
}

void TimeEntryTimeFields::commitStart() {
    if (!takeEdit(m_startField)) {
        return;
    }
    if (const auto committed = committedStart(m_startField->text(), times(), m_input.timeFormat, m_input.calendar)) {
        store(*committed);
    }
    // Runs after a refused text too, and so puts the stored start back into the field.
    reload();
}

void TimeEntryTimeFields::commitEnd() {
    // A running entry has no duration field, and its end cannot be committed.
    if (!m_durationField || !takeEdit(m_endField)) {
        return;
    }
    if (const auto duration = committedEnd(m_endField->text(), times(), m_input.timeFormat, m_input.calendar)) {
        store({m_start.get(), duration});
    }
    reload();
}

void TimeEntryTimeFields::commitDuration() {
    if (!m_durationField || !takeEdit(m_durationField)) {
        return;
    }
    if (const auto duration = committedDuration(m_durationField->text())) {
        store({m_start.get(), duration});
    }
    reload();
}

// The values to store are complete before the first set, so a reload set off by the duration
// cannot change the start that follows.
void TimeEntryTimeFields::store(const EntryTimes &committed) {
    // The duration first, then the start: the editor's end follows from both.
    m_duration.set(committed.duration);
    m_start.set(committed.start);
}

void TimeEntryTimeFields::focusStart() {
    m_startField->setFocus(Qt::OtherFocusReason);
}

void TimeEntryTimeFields::focusTotal() {
    if (m_durationField) {
        m_durationField->setFocus(Qt::OtherFocusReason);
    }
}

bool TimeEntryTimeFields::eventFilter(QObject *watched, QEvent *event) {
    // The layout may place the end field after reload() has already positioned the mark, so the
    // mark follows each move and resize. The event itself is passed on.
    if (watched == m_endField && (event->type() == QEvent::Move || event->type() == QEvent::Resize)) {
        placeDayMark();
    }
    return QWidget::eventFilter(watched, event);
}

void TimeEntryTimeFields::placeDayMark() {
    // Just outside the end field's trailing edge, at its top, over the gap before the duration.
    m_dayMark->move(m_endField->geometry().right() + 2, m_endField->geometry().top() - 2);
    // A rebuild makes the end and duration fields after the mark, and Qt stacks later siblings on
    // top, so the mark has to be raised again.
    m_dayMark->raise();
}

} // namespace hv
