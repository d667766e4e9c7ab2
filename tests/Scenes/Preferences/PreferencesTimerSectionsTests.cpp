/*
 * Checks the fields that hold a length in minutes, in the idle time section and the Pomodoro
 * section, from the gesture through the manager to the stored key. Typed text stays in the field
 * until the editing ends, while an arrow step takes effect at once. Reading the defaults beside
 * the managers tells a value the user set from a built-in one that is merely shown. Some tests go
 * on to advance the clock and watch the idle prompt or the Pomodoro notice follow the new length.
 */
#include "PreferencesTestSupport.h"

#include "Platform/SessionBusIdleTime.h"
#include "Scenes/Preferences/Timer/PreferencesMinutesField.h"
#include "Scenes/Preferences/Timer/PreferencesTimerIdleTimeSection.h"
#include "Scenes/Preferences/Timer/PreferencesTimerPomodoroSection.h"
#include "Scenes/_Components/StyledTextLabel.h"
#include "Services/IdleTimeManager.h"
#include "support/PrivateBus.h"

#include <QScopeGuard>

using namespace hv;
using namespace hv::test;

namespace {

QString key(const char *name) {
    return QString::fromLatin1(name);
}

class MinutesSections : public PreferencesTabTest {
protected:
    IdleTimeManager &idleManager() { return idleTimeManager(*provider); }

    PreferencesTimerIdleTimeSection *makeIdleSection() {
        idleSection = show(new PreferencesTimerIdleTimeSection(*provider));
        return idleSection;
    }
    PreferencesTimerPomodoroSection *makePomodoroSection() {
        pomodoroSection = show(new PreferencesTimerPomodoroSection(*provider));
        return pomodoroSection;
    }

    // Gives nullopt when nothing is stored, so a test can compare it directly with an expected
    // "not stored".
    std::optional<double> storedMinutes(const char *name) const { return defaults->value<double>(key(name)); }
    // The managers answer with a default when a key is absent, so only a look at the key itself
    // shows whether something was written.
    bool isStored(const char *name) const { return defaults->object(key(name)).has_value(); }

    PreferencesTimerIdleTimeSection *idleSection = nullptr;
    PreferencesTimerPomodoroSection *pomodoroSection = nullptr;
};

} // namespace

// The 10.00 shown is the manager's default. Neither showing it nor flipping the switch may write
// it to the threshold's key.
TEST_F(MinutesSections, IdleSwitchStoresOnlyTheSwitchAndShowsTheThreshold) {
    makeIdleSection();
    EXPECT_FALSE(isOn(idleSection->switchRow()));
    EXPECT_FALSE(isShown(idleSection->thresholdRow()));
    click(idleSection->switchRow());
    EXPECT_TRUE(isShown(idleSection->thresholdRow()));
    EXPECT_EQ(idleSection->minutesField()->text(), "10.00");
    EXPECT_EQ(defaults->value<bool>(key(IdleTimeManager::idleModeEnabledKey)), true);
    EXPECT_FALSE(isStored(IdleTimeManager::idleModeTimeKey));
    click(idleSection->switchRow());
    EXPECT_EQ(defaults->value<bool>(key(IdleTimeManager::idleModeEnabledKey)), false);
    EXPECT_FALSE(isStored(IdleTimeManager::idleModeTimeKey));
}

// The line saying that idle time cannot be detected shows only where it cannot, also when a source on the
// session bus learns it after the section is shown (none of the bus's services answers here).
TEST_F(MinutesSections, TheIdleSectionSaysSoWhereIdleTimeCannotBeDetected) {
    makeIdleSection();
    EXPECT_FALSE(isShown(idleSection->unavailableNote()));
    // The section is deleted and built again so that the new one meets the changed availability
    // from its start.
    delete idleSection;
    idle.setAvailable(false);
    makeIdleSection();
    EXPECT_TRUE(isShown(idleSection->unavailableNote()));
    EXPECT_EQ(idleSection->unavailableNote()->text().plainText(),
              "Idle time cannot be detected in this desktop session.");
    delete idleSection;

    PrivateBus bus;
    ASSERT_TRUE(bus.start()) << bus.error().toStdString();
    SessionBusIdleTime source(bus.connect("idle-client"));
    IdleTime::setInstance(&source);
    // Declared after source and so destroyed before it: the global instance points back to the
    // fixture's idle before source is gone, also when the test is left early.
    const auto restore = qScopeGuard([this] { IdleTime::setInstance(&idle); });
    makeIdleSection();
    // No event has been processed since the section was built, so no answer from the bus can have
    // arrived. The line appears once the event loop runs in spinUntil.
    EXPECT_FALSE(isShown(idleSection->unavailableNote())) << "not known yet";
    EXPECT_TRUE(spinUntil([&] { return isShown(idleSection->unavailableNote()); }, 10000));
    // The window lives in the fixture and outlasts source, so the section is deleted while source
    // still exists.
    delete idleSection;
    idleSection = nullptr;
}

// What a handed-over text makes of a length of 10 minutes, in each number format. Texts that read as 0, the
// empty field among them, keep the length, in the idle field as in the Pomodoro fields: a threshold of zero
// would raise the idle prompt at every pause.
TEST_F(MinutesSections, TypedTextsTable) {
    const struct {
        NumberFormat format;
        const char *text;
        std::optional<double> stored; // none: kept, and nothing handed to the manager
        const char *shownAfterwards;
    } cases[] = {
        {NumberFormat::commaPeriod, "15", 15, "15.00"},
        {NumberFormat::commaPeriod, "7.5", 7.5, "7.50"},
        {NumberFormat::commaPeriod, "7,5", 7.5, "7.50"},
        {NumberFormat::commaPeriod, "0.25", 0.25, "0.25"},
        {NumberFormat::commaPeriod, "1,234.5", 1234.5, "1,234.50"},
        {NumberFormat::periodComma, "7,5", 7.5, "7,50"},
        {NumberFormat::periodComma, "1.234,5", 1234.5, "1.234,50"},
        {NumberFormat::quotationMarkPeriod, "1'234.5", 1234.5, "1'234.50"},
        {NumberFormat::spaceComma, "1 234,5", 1234.5, "1 234,50"},
        {NumberFormat::spaceComma, "10", std::nullopt, "10,00"},
        {NumberFormat::commaPeriod, "10.00", std::nullopt, "10.00"},
        {NumberFormat::commaPeriod, "0", std::nullopt, "10.00"},
        {NumberFormat::commaPeriod, "0.00", std::nullopt, "10.00"},
        {NumberFormat::commaPeriod, "", std::nullopt, "10.00"},
        {NumberFormat::commaPeriod, "12a", std::nullopt, "10.00"},
        {NumberFormat::commaPeriod, "-5", std::nullopt, "10.00"},
        {NumberFormat::commaPeriod, "1e3", std::nullopt, "10.00"},
    };
    const struct {
        const char *name;
        const char *storedKey;
    } fields[] = {{"idle threshold", IdleTimeManager::idleModeTimeKey},
                  {"Pomodoro session", RunningTimeEntryManager::pomodoroTimerTimeKey},
                  {"Pomodoro break", RunningTimeEntryManager::pomodoroBreakTimeKey}};
    for (const auto &field : fields) {
        for (const auto &typed : cases) {
            SCOPED_TRACE(std::string(field.name) + " \"" + typed.text + "\" in " +
                         rawValue(typed.format).toStdString());
            // The format has to be set before the section is built, because the first text checked
            // below is already written in it.
            setNumberFormat(typed.format);
            idleManager().setInterval(10);
            idleManager().setEnabled(true);
            manager->setPomodoroTimerEnabled(true);
            manager->setPomodoroBreakEnabled(true);
            manager->setPomodoroTimerTime(10);
            manager->setPomodoroBreakTime(10);
            // The setters above may have stored the 10, so the key is removed after them. The
            // manager still holds 10, and a key found later can only come from the typed text.
            defaults->removeObject(key(field.storedKey));
            // Each round gets a fresh window, and the one of the round before is destroyed with
            // its widgets. The layout has to be renewed with it, since the old one belonged to the
            // old window.
            window = std::make_unique<QWidget>();
            layout = new QVBoxLayout(window.get());
            PreferencesMinutesField *minutes = nullptr;
            // The keys are C strings, so their characters are compared, not their addresses.
            if (qstrcmp(field.storedKey, IdleTimeManager::idleModeTimeKey) == 0) {
                minutes = makeIdleSection()->minutesField();
            } else {
                makePomodoroSection();
                minutes = qstrcmp(field.storedKey, RunningTimeEntryManager::pomodoroTimerTimeKey) == 0
                              ? pomodoroSection->sessionField()
                              : pomodoroSection->breakField();
            }
            EXPECT_EQ(minutes->text(),
                      typed.format == NumberFormat::periodComma || typed.format == NumberFormat::spaceComma ? "10,00"
                                                                                                            : "10.00");
            // handOver changes the text without ending the editing; the signal emitted further
            // down does that. This separates what happens during the typing from what happens at
            // its end.
            handOver(minutes, QString::fromLatin1(typed.text));
            EXPECT_FALSE(isStored(field.storedKey)) << "nothing is taken while the editing goes on";
            EXPECT_EQ(minutes->text(), typed.text) << "the typed text stays while the editing goes on";
            emit minutes->field()->editingFinished();
            // For a text that is not taken both sides are nullopt: the key removed above is still
            // absent.
            EXPECT_EQ(storedMinutes(field.storedKey), typed.stored);
            EXPECT_EQ(minutes->minutes(), typed.stored.value_or(10));
            EXPECT_EQ(minutes->text(), typed.shownAfterwards);
        }
    }
}

// The down arrow works only above 1, and it may land below: 1.5 goes to 0.5, where it stops. Two
// steps up then give 2.5. At exactly 1 it does nothing either. There is no upper bound, as 100000
// goes on to 100001.
TEST_F(MinutesSections, StepsGoUpWithoutLimitAndDownOnlyAboveOneMinute) {
    makeIdleSection();
    click(idleSection->switchRow());
    makePomodoroSection();
    click(pomodoroSection->timerRow());
    click(pomodoroSection->breakRow());
    // Each field is paired with a function that asks the manager anew, so that one loop can check
    // all three after every step.
    const struct {
        PreferencesMinutesField *field;
        std::function<double()> managed;
    } fields[] = {{idleSection->minutesField(), [this] { return idleManager().interval(); }},
                  {pomodoroSection->sessionField(), [this] { return manager->pomodoroTimerTime(); }},
                  {pomodoroSection->breakField(), [this] { return manager->pomodoroBreakTime(); }}};
    for (const auto &[field, managed] : fields) {
        handOver(field, QStringLiteral("1.5"));
        // The editing of "1.5" has not ended, so the step starts from the typed text and not from
        // the length held before.
        stepDown(field);
        EXPECT_EQ(managed(), 0.5);
        EXPECT_EQ(field->text(), "0.50");
        stepDown(field);
        EXPECT_EQ(managed(), 0.5) << "at 1 or less the down arrow does nothing";
        EXPECT_EQ(field->text(), "0.50");
        stepUp(field);
        stepUp(field);
        EXPECT_EQ(managed(), 2.5);
        handOver(field, QStringLiteral("1"));
        stepDown(field);
        // The manager held 2.5 before, so the 1 comes from the typed text, which is taken even
        // though the step itself is not.
        EXPECT_EQ(managed(), 1);
        handOver(field, QStringLiteral("100000"));
        stepUp(field);
        EXPECT_EQ(managed(), 100001);
        EXPECT_EQ(field->text(), "100,001.00");
    }
}

// Detection starts with the default of 10 minutes. After the change to 20, a pause of 11 minutes
// passes without a prompt, although it exceeds the old threshold; a pause of 21 minutes raises it.
TEST_F(MinutesSections, NewThresholdRestartsDetectionOfARunningEntry) {
    idleManager().setEnabled(true);
    manager->setRunning(TimeEntryTest::entry(QStringLiteral("e-running"), Clock::now().addSecs(-60), std::nullopt));
    // Without a running detection the checks below would say nothing about a restart.
    ASSERT_TRUE(idleManager().isTimerRunning());
    makeIdleSection();
    idle.setIdleTime(0);
    time.advance(1);
    typeKeys(idleSection->minutesField(), QStringLiteral("20"));
    EXPECT_EQ(idleManager().interval(), 20);
    EXPECT_EQ(idleSection->minutesField()->text(), "20.00");
    // Eleven minutes without input are no idle span any more.
    idle.setIdleTime(11 * 60);
    time.advance(11 * 60);
    EXPECT_FALSE(idleManager().shouldShowWindow());
    EXPECT_TRUE(idleManager().isTimerRunning());
    // The pause is set to its full length of 21 minutes, while the clock moves on by the 10 that
    // are missing after the 11 above.
    idle.setIdleTime(21 * 60);
    time.advance(10 * 60);
    EXPECT_TRUE(idleManager().shouldShowWindow());
}

// The break length needs both switches on, the session length and the break switch only the timer
// switch. Hiding a row leaves its setting alone, so turning the timer back on brings the break row
// back with its switch still on and both lengths as typed.
TEST_F(MinutesSections, PomodoroRowsFollowTheirSwitchesAndHiddenRowsKeepTheirValues) {
    makePomodoroSection();
    EXPECT_FALSE(isOn(pomodoroSection->timerRow()));
    EXPECT_FALSE(isShown(pomodoroSection->sessionRow()));
    EXPECT_FALSE(isShown(pomodoroSection->breakRow()));
    EXPECT_FALSE(isShown(pomodoroSection->breakSessionRow()));

    click(pomodoroSection->timerRow());
    EXPECT_EQ(defaults->value<bool>(key(RunningTimeEntryManager::pomodoroTimerEnabledKey)), true);
    // The 25.00 and 5.00 seen below are defaults as well; turning the timer on stores nothing but
    // its own switch.
    for (const char *untouched :
         {RunningTimeEntryManager::pomodoroTimerTimeKey, RunningTimeEntryManager::pomodoroBreakEnabledKey,
          RunningTimeEntryManager::pomodoroBreakTimeKey}) {
        EXPECT_FALSE(isStored(untouched)) << untouched;
    }
    EXPECT_TRUE(isShown(pomodoroSection->sessionRow()));
    EXPECT_EQ(pomodoroSection->sessionField()->text(), "25.00");
    EXPECT_TRUE(isShown(pomodoroSection->breakRow()));
    EXPECT_FALSE(isOn(pomodoroSection->breakRow()));
    EXPECT_FALSE(isShown(pomodoroSection->breakSessionRow()));
    click(pomodoroSection->breakRow());
    EXPECT_TRUE(manager->pomodoroBreakEnabled());
    EXPECT_TRUE(isShown(pomodoroSection->breakSessionRow()));
    EXPECT_EQ(pomodoroSection->breakField()->text(), "5.00");

    typeKeys(pomodoroSection->sessionField(), QStringLiteral("50"));
    typeKeys(pomodoroSection->breakField(), QStringLiteral("0.5"));
    EXPECT_EQ(manager->pomodoroTimerTime(), 50);
    EXPECT_EQ(manager->pomodoroBreakTime(), 0.5);

    click(pomodoroSection->timerRow());
    EXPECT_FALSE(manager->pomodoroTimerEnabled());
    EXPECT_TRUE(manager->pomodoroBreakEnabled()) << "hiding the break row leaves its switch";
    EXPECT_FALSE(isShown(pomodoroSection->sessionRow()));
    EXPECT_FALSE(isShown(pomodoroSection->breakRow()));
    EXPECT_FALSE(isShown(pomodoroSection->breakSessionRow()));
    click(pomodoroSection->timerRow());
    EXPECT_TRUE(isShown(pomodoroSection->breakSessionRow()));
    EXPECT_EQ(pomodoroSection->sessionField()->text(), "50.00");
    EXPECT_EQ(pomodoroSection->breakField()->text(), "0.50");
}

// The entry has run for 30 seconds when the session is cut to one minute, so nothing ends yet.
// Another 31 seconds make 61, past the new length, and the focus phase finishes with a single
// notice.
TEST_F(MinutesSections, RunningPomodoroFollowsANewSessionLengthFromTheNextTick) {
    makePomodoroSection();
    click(pomodoroSection->timerRow());
    manager->setRunning(TimeEntryTest::entry(QStringLiteral("e-running"), Clock::now(), std::nullopt));
    time.advance(30);
    handOver(pomodoroSection->sessionField(), QStringLiteral("1"));
    emit pomodoroSection->sessionField()->field()->editingFinished();
    // The clock has not moved since the change, and the change alone must not finish the phase.
    EXPECT_FALSE(manager->pomodoro());
    time.advance(31);
    EXPECT_EQ(manager->pomodoro(), RunningTimeEntryManager::PomodoroState::focusFinished);
    ASSERT_EQ(notices.added.size(), 1);
    EXPECT_EQ(notices.added.first().categoryIdentifier, QStringLiteral("POMODORO_EXPIRED"));
}

// Typing "10" key by key passes through "1": a running Pomodoro must not end on the way. The length counts once
// the editing ends, by Return or by the window closing while the field still has the keyboard.
TEST_F(MinutesSections, ATypedLengthCountsOnlyWhenTheEditingEnds) {
    makePomodoroSection();
    click(pomodoroSection->timerRow());
    click(pomodoroSection->breakRow());
    manager->setRunning(TimeEntryTest::entry(QStringLiteral("e-running"), Clock::now(), std::nullopt));
    time.advance(30);
    VersionedTextField *session = pomodoroSection->sessionField()->field();
    session->setFocus();
    // With the old text selected, the first key replaces it instead of adding to "25.00".
    session->selectAll();
    QTest::keyClick(session, Qt::Key_1);
    // This brings the entry to 61 seconds. Had the "1" been taken as a length of one minute, the
    // phase would be over now.
    time.advance(31);
    EXPECT_FALSE(manager->pomodoro()) << "\"1\" on the way to \"10\" ended the focus phase";
    QTest::keyClick(session, Qt::Key_0);
    // Even the complete "10" does not count yet; the default of 25 holds until Return.
    EXPECT_EQ(manager->pomodoroTimerTime(), 25);
    QTest::keyClick(session, Qt::Key_Return);
    EXPECT_EQ(manager->pomodoroTimerTime(), 10);

    VersionedTextField *breakLength = pomodoroSection->breakField()->field();
    breakLength->setFocus();
    breakLength->selectAll();
    QTest::keyClicks(breakLength, QStringLiteral("12"));
    EXPECT_EQ(manager->pomodoroBreakTime(), 5);
    // The field still has the focus and no Return was pressed, so closing the window is what ends
    // the editing and hands over the 12.
    window->close();
    EXPECT_EQ(manager->pomodoroBreakTime(), 12);
    EXPECT_EQ(storedMinutes(RunningTimeEntryManager::pomodoroBreakTimeKey), 12);
}
