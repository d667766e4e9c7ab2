/*
 * Runs every edit through one held copy of the settings, m_config. A handler copies it, alters the
 * copy and passes it to change(), which keeps it, updates the manager, redraws the rows and emits
 * the signal. Typed text is parsed first and goes in through typeInto(), so that the redraw leaves
 * the field being typed in alone. When editing ends, showConfig() replaces whatever text is left
 * with the held value.
 */
#include "Scenes/Preferences/Timer/PreferencesTimerReminderSection.h"

#include "Data/DataProvider.h"
#include "ExtensionsAndHelpers/Extensions/DateArithmetic.h"
#include "ExtensionsAndHelpers/Extensions/DateFormats.h"
#include "ExtensionsAndHelpers/Localization.h"
#include "Models/TimeFormatInput.h"
#include "Scenes/Preferences/Timer/ReminderDayStrip.h"
#include "Scenes/_Components/GroupBoxRow.h"
#include "Scenes/_Components/TextFieldWithStepper.h"
#include "Scenes/_Components/VersionedTextField.h"

#include <QAbstractButton>
#include <QLabel>
#include <QRegularExpression>

namespace hv {

namespace {

const TextFieldWithStepper::Options fieldOptions{.hasBounds = false, .fieldWidth = 70, .textAlignment = Qt::AlignLeft};

} // namespace

PreferencesTimerReminderSection::PreferencesTimerReminderSection(DataProvider &provider, QWidget *parent)
    : GroupBoxSection(Qt::AlignHCenter, parent) {
    RemindersManager &manager = reminderManager(provider);
    m_manager = &manager;
    m_config = manager.config();

    m_switchRow = GroupBoxRow::toggleRow(GroupBoxRow::Horizontal{}, GroupBoxRow::Title::key("Remind me to track time"),
                                         std::nullopt, false, m_config.isEnabled, [this](bool on) {
                                             Config changed = m_config;
                                             changed.isEnabled = on;
                                             change(changed);
                                         });
    m_intervalRow = makeIntervalRow();
    m_startRow = makeTimeRow(Time::start);
    m_endRow = makeTimeRow(Time::end);
    m_dayStrip = new ReminderDayStrip(manager.orderedDaysOfTheWeek());
    connect(m_dayStrip, &ReminderDayStrip::dayClicked, this, [this](DayOfTheWeek day) {
        Config changed = m_config;
        // erase() returns how many entries it removed: 0 means the day was not selected, so the
        // click adds it. Clicking the only selected day leaves an empty set, which is passed on
        // like any other.
        if (!changed.days.erase(day)) {
            changed.days.insert(day);
        }
        change(changed);
    });
    m_daysRow = new GroupBoxRow(GroupBoxRow::Vertical{}, GroupBoxRow::Title::key("Remind me on selected days"),
                                std::nullopt, false, m_dayStrip);
    for (GroupBoxRow *row : {m_switchRow, m_intervalRow, m_startRow, m_endRow, m_daysRow}) {
        addChild(row);
    }
    // Writes to the three fields, the strip and the rows without null checks, so it can run only
    // once all of them are made.
    showConfig();
}

GroupBoxRow *PreferencesTimerReminderSection::makeIntervalRow() {
    m_intervalField = new TextFieldWithStepper(
        QStringLiteral("minutes"), QString(), {.hasBounds = true, .fieldWidth = 70, .textAlignment = Qt::AlignLeft},
        [this] {
            if (m_config.timeInterval < maximumTimeInterval) {
                Config changed = m_config;
                ++changed.timeInterval;
                change(changed);
            }
            showConfig();
        },
        [this] {
            if (m_config.timeInterval > RemindersManager::minimumTimeInterval) {
                Config changed = m_config;
                --changed.timeInterval;
                change(changed);
            }
            // Needed when the value did not move. With 10 held and a rejected "5" in the field, a
            // step down changes nothing, yet the field must go back to "10".
            showConfig();
        });
    connect(m_intervalField, &TextFieldWithStepper::textChanged, this, [this](const QString &text) {
        if (const std::optional<qint64> minutes = typedInterval(text)) {
            Config changed = m_config;
            // Only a valid number gets this far; a rejected text leaves the held interval in force
            // while the user types on.
            changed.timeInterval = *minutes;
            typeInto(m_intervalField, changed);
        }
    });
    connect(m_intervalField->field(), &QLineEdit::editingFinished, this, &PreferencesTimerReminderSection::showConfig);
    return new GroupBoxRow(GroupBoxRow::Horizontal{}, GroupBoxRow::Title::key("Remind me every"),
                           GroupBoxRow::Title::key("Minimum is 10 minutes"), false, m_intervalField);
}

GroupBoxRow *PreferencesTimerReminderSection::makeTimeRow(Time which) {
    // Makes the handler for one direction; the two buttons differ only in the sign of the seconds.
    const auto stepBy = [this, which](qint64 seconds) {
        return [this, which, seconds] {
            Config changed = m_config;
            QDateTime &moved = time(changed, which);
            // A step of 900 seconds from 23:50 gives 00:05 tomorrow, which becomes 00:05 today.
            // Without this the date would drift, and the comparison of start and stop in
            // showConfig() would go by the day instead of the time.
            moved = rebasedOntoToday(moved.addSecs(seconds));
            change(changed);
            showConfig();
        };
    };
    auto *timeField = new TextFieldWithStepper(QStringLiteral("abbreviation.hour"), QString(), fieldOptions,
                                               stepBy(timeStep), stepBy(-timeStep));
    connect(timeField, &TextFieldWithStepper::textChanged, this, [this, which, timeField](const QString &text) {
        if (const std::optional<QDateTime> typed = typedTime(text)) {
            Config changed = m_config;
            time(changed, which) = *typed;
            typeInto(timeField, changed);
        }
    });
    connect(timeField->field(), &QLineEdit::editingFinished, this, &PreferencesTimerReminderSection::showConfig);
    (which == Time::start ? m_startField : m_endField) = timeField;
    return new GroupBoxRow(GroupBoxRow::Horizontal{},
                           GroupBoxRow::Title::key(which == Time::start ? QStringLiteral("Start reminding me at")
                                                                        : QStringLiteral("Stop reminding me at")),
                           std::nullopt, false, timeField);
}

// The reference points into the config passed in, so callers alter their own copy in place, not
// m_config.
QDateTime &PreferencesTimerReminderSection::time(Config &config, Time which) const {
    return which == Time::start ? config.startTime : config.endTime;
}

std::optional<qint64> PreferencesTimerReminderSection::typedInterval(const QString &text) {
    static const QRegularExpression integer(QStringLiteral(R"(^[+-]?[0-9]+$)"));
    // toLongLong() ignores surrounding spaces, so the pattern has to turn " 15" away first.
    if (!integer.match(text).hasMatch()) {
        return std::nullopt;
    }
    bool ok = false;
    const qint64 minutes = text.toLongLong(&ok, 10);
    // The pattern limits neither length nor sign: a number too large for 64 bits leaves ok false,
    // and "-15" falls below the minimum. "+15" passes as 15. The upper limit works out at
    // 150119987579016 minutes.
    if (!ok || minutes < RemindersManager::minimumTimeInterval || minutes > maximumTimeInterval) {
        return std::nullopt;
    }
    return minutes;
}

std::optional<QDateTime> PreferencesTimerReminderSection::typedTime(const QString &text) {
    const std::optional<QDateTime> parsed =
        parseTime(TimeFormat::hour24, text, QTimeZone::systemTimeZone(), Calendar::current());
    if (!parsed) {
        return std::nullopt;
    }
    // With the seconds gone, typing the same hour and minute again on the same day gives an equal
    // value, which change() ignores.
    return rebasedOntoToday(withoutSeconds(*parsed));
}

QDateTime PreferencesTimerReminderSection::rebasedOntoToday(const QDateTime &date) {
    return isToday(date) ? date : timeToday(date);
}

QString PreferencesTimerReminderSection::timeText(const QDateTime &date) {
    // Uses the same zone as typedTime(), so a text shown here is read back as the same hour and
    // minute.
    return string(date, dateFormatHourMinute24, QTimeZone::systemTimeZone());
}

void PreferencesTimerReminderSection::change(const Config &config) {
    // An edit that alters nothing neither reaches the manager nor emits the signal. It does not
    // redraw either, which is why some callers call showConfig() themselves.
    if (config == m_config) {
        return;
    }
    // Set before the manager and the listeners are told, so code that they run and that asks
    // config() gets the new values.
    m_config = config;
    // Once the manager has gone, edits still change the copy and the rows but are handed to
    // nobody.
    if (m_manager) {
        m_manager->update(m_config);
    }
    showConfig();
    emit configChanged(m_config);
}

// The text stays as typed while the typing goes on; the field shows the value again when the typing ends.
void PreferencesTimerReminderSection::typeInto(TextFieldWithStepper *typed, const Config &config) {
    // Marks the field just for the length of change(), whose showConfig() then skips it. Otherwise
    // a typed "+15" would turn into "15" under the cursor. The mark must be cleared afterwards, or
    // the field would not be refreshed when editing ends.
    m_typingIn = typed;
    change(config);
    m_typingIn = nullptr;
}

void PreferencesTimerReminderSection::showConfig() {
    const bool on = m_config.isEnabled;
    // The switch's own row is left out, since it must stay visible to turn reminders on again.
    for (GroupBoxRow *row : {m_intervalRow, m_startRow, m_endRow, m_daysRow}) {
        row->setVisible(on);
    }
    const auto show = [this](TextFieldWithStepper *shown, const QString &text) {
        if (shown != m_typingIn) {
            shown->setText(text);
        }
    };
    show(m_intervalField, QString::number(m_config.timeInterval));
    show(m_startField, timeText(m_config.startTime));
    show(m_endField, timeText(m_config.endTime));
    // A stop before the start falls on the next day.
    const QString hour = localized("abbreviation.hour");
    // With both times on one day, a start at 22:00 and a stop at 06:00 add the " +1"; equal times
    // do not.
    m_endField->label()->setText(m_config.startTime > m_config.endTime ? hour + QStringLiteral(" +1") : hour);
    m_dayStrip->setSelected(m_config.days);
}

} // namespace hv
