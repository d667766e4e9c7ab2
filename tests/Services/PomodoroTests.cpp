#include "Scenes/RecordingAlerts.h"
#include "Services/RunningEntryFixture.h"

#include "ExtensionsAndHelpers/AlertService.h"

#include <QTranslator>

using namespace hv;
using namespace hv::test;

namespace {

// Body formats of the test's own, so that both arguments are seen.
class BodyFormats final : public QTranslator {
public:
    QString translate(const char *context, const char *sourceText, const char *, int) const override {
        if (qstrcmp(context, "Localizable") != 0 || !QByteArray(sourceText).startsWith("pomodoro_")) {
            return {};
        }
        return QString::fromLatin1(sourceText) + QStringLiteral(": %d minutes (%@)");
    }
    bool isEmpty() const override { return false; }
};

class Pomodoro : public RunningEntryTest {
protected:
    void SetUp() override {
        RunningEntryTest::SetUp();
        manager->setPomodoroTimerEnabled(true);
    }

    // Starts a working entry and stops it once its focus phase has passed, with breaks on.
    TimeEntry stopAfterFocus() {
        manager->setPomodoroBreakEnabled(true);
        await(manager->start(timerEntry()));
        time.advance(25 * 60 + 1);
        EXPECT_EQ(manager->pomodoro(), RunningTimeEntryManager::PomodoroState::focusFinished);
        return await(manager->stop());
    }
};

// A workspace that requires a "Cost centre" on every entry, with the alerts kept.
class PomodoroWithRequiredField : public Pomodoro {
protected:
    void SetUp() override {
        Pomodoro::SetUp();
        AlertService::shared().setPresenter(&alerts);
        setFeatures({QStringLiteral("CUSTOM_FIELDS")});
        costCentreId = requireField("Cost centre");
        manager->setPomodoroBreakEnabled(true);
    }
    void TearDown() override {
        spinFor(50);
        AlertService::shared().setPresenter(nullptr);
        Pomodoro::TearDown();
    }

    QString requireField(const char *name) {
        const QString id =
            model.addCustomField(QStringLiteral("w1"), QString::fromLatin1(name), true).value("id").toString();
        await(provider->fetchCustomFields());
        return id;
    }

    // The break that follows a focus entry with its cost centre filled in.
    TimeEntry breakAfterFocus() {
        TimeEntry focus = timerEntry();
        focus.customFields = {TimeEntryCustomField{costCentreId, CustomFieldSource::entry,
                                                   CustomFieldValue::string(QStringLiteral("CC-7"))}};
        await(manager->start(focus));
        time.advance(25 * 60 + 1);
        const TimeEntry pause = await(manager->stop());
        EXPECT_EQ(pause.customFields, focus.customFields);
        return pause;
    }

    ChosenButtonAlerts alerts;
    QString costCentreId;
};

} // namespace

TEST_F(PomodoroWithRequiredField, TheBreakCarriesTheFocusEntrysFieldsAndEndsItself) {
    const TimeEntry pause = breakAfterFocus();
    ASSERT_EQ(manager->pomodoro(), RunningTimeEntryManager::PomodoroState::break_);
    time.advance(5 * 60 + 1);
    ASSERT_TRUE(spinUntil([&] { return !manager->isRunning() && !manager->pomodoro(); }));
    ASSERT_TRUE(onService(pause.id));
    EXPECT_TRUE(onService(pause.id)->end.has_value());
    spinFor(50);
    EXPECT_TRUE(alerts.alerts.isEmpty());
}

// The notice says the break is over; a break whose end is refused must not run on unsaid.
TEST_F(PomodoroWithRequiredField, ARefusedBreakEndIsSaid) {
    const struct {
        const char *name;
        std::function<void(const TimeEntry &)> refuse;
        const char *message;
    } cases[] = {
        {"the service refuses",
         [this](const TimeEntry &pause) {
             service.on("PUT", QStringLiteral("/write/v1/workspaces/w1/timeEntries/%1/full").arg(pause.id),
                        Answer::error(400, 501, QStringLiteral("Entry is locked")));
         },
         "Entry is locked"},
        // Last: the field stays required.
        {"a field required during the break", [this](const TimeEntry &) { requireField("Client code"); },
         "Client code is required"},
    };
    for (const auto &row : cases) {
        SCOPED_TRACE(row.name);
        alerts.alerts.clear();
        const TimeEntry pause = breakAfterFocus();
        row.refuse(pause);
        time.advance(5 * 60 + 1);
        ASSERT_TRUE(spinUntil([&] { return !alerts.alerts.isEmpty(); }));
        spinFor(30);
        ASSERT_EQ(alerts.alerts.size(), 1);
        EXPECT_EQ(alerts.alerts.first().message, QString::fromLatin1(row.message));
        manager->clearRunning();
    }
}

TEST_F(Pomodoro, SettingsAreStoredAtEachAssignmentAndReadByTheNextManager) {
    EXPECT_EQ(manager->pomodoroTimerTime(), 25.0);
    EXPECT_EQ(manager->pomodoroBreakTime(), 5.0);
    EXPECT_FALSE(manager->pomodoroBreakEnabled());
    manager->setPomodoroTimerTime(50.0);
    defaults->setObject(
        QCborValue(QStringLiteral("long")),
        QString::fromLatin1(RunningTimeEntryManager::pomodoroBreakTimeKey)); // another kind: the default
    EXPECT_EQ(defaults->value<double>(QString::fromLatin1(RunningTimeEntryManager::pomodoroTimerTimeKey)), 50.0);
    EXPECT_EQ(defaults->value<bool>(QString::fromLatin1(RunningTimeEntryManager::pomodoroTimerEnabledKey)), true);
    provider = makeProvider(QStringLiteral("-next"));
    RunningTimeEntryManager &next = runningTimeEntryManager(*provider);
    EXPECT_EQ(next.pomodoroTimerTime(), 50.0);
    EXPECT_EQ(next.pomodoroBreakTime(), 5.0);
    EXPECT_TRUE(next.pomodoroTimerEnabled());
}

// Nothing happens at exactly the focus time; the first tick past it ends the phase, once.
TEST_F(Pomodoro, FocusThresholdIsStrict) {
    BodyFormats formats;
    QCoreApplication::installTranslator(&formats);
    manager->setRunning(entry(QStringLiteral("e1"), Clock::now(), std::nullopt));
    time.advance(1500);
    EXPECT_FALSE(manager->pomodoro());
    EXPECT_TRUE(notices.added.isEmpty());
    time.advance(1);
    EXPECT_EQ(manager->pomodoro(), RunningTimeEntryManager::PomodoroState::focusFinished);
    ASSERT_EQ(notices.added.size(), 1);
    const UserNotificationRequest notice = notices.added.first();
    EXPECT_EQ(notice.identifier, QStringLiteral("PomodoroTimerFinished"));
    EXPECT_EQ(notice.categoryIdentifier, QStringLiteral("POMODORO_EXPIRED"));
    EXPECT_EQ(notice.title, QStringLiteral("Pomodoro timer"));
    EXPECT_EQ(notice.triggerDelay, 1.0);
    EXPECT_EQ(notice.body, QStringLiteral("pomodoro_timer_notification: 25 minutes (25)"));
    time.advance(600);
    EXPECT_EQ(notices.added.size(), 1);
    QCoreApplication::removeTranslator(&formats);
}

TEST_F(Pomodoro, PhaseStepCases) {
    struct Case {
        const char *name;
        bool enabled;
        TimeEntryType type;
        qint64 startedSecondsAgo;
        std::optional<RunningTimeEntryManager::PomodoroState> phase;
        qsizetype notices;
    };
    using State = RunningTimeEntryManager::PomodoroState;
    for (const Case &test : {Case{"off by default", false, TimeEntryType::regularEntry, 7200, std::nullopt, 0},
                             Case{"started long ago", true, TimeEntryType::regularEntry, 7200, State::focusFinished, 1},
                             Case{"a break entry", true, TimeEntryType::breakEntry, 7200, State::focusFinished, 0},
                             Case{"still in focus", true, TimeEntryType::regularEntry, 60, std::nullopt, 0}}) {
        SCOPED_TRACE(test.name);
        manager->clearRunning();
        notices.added.clear();
        manager->setPomodoroTimerEnabled(test.enabled);
        TimeEntry running = entry(QStringLiteral("e-") + QString::fromLatin1(test.name),
                                  Clock::now().addSecs(-test.startedSecondsAgo), std::nullopt);
        running.type = test.type;
        manager->setRunning(running);
        time.advance(1);
        EXPECT_EQ(manager->pomodoro(), test.phase);
        EXPECT_EQ(notices.added.size(), test.notices);
    }
}

// The stop at the end of the focus phase starts the break; past the break time the break notice replaces the focus
// notice and the break entry stops itself.
TEST_F(Pomodoro, BreakFollowsTheFocusPhaseAndEndsItself) {
    const TimeEntry pause = stopAfterFocus();
    ASSERT_TRUE(manager->isRunning());
    EXPECT_EQ(manager->entry()->id, pause.id);
    EXPECT_EQ(pause.description, QStringLiteral("Pomodoro break"));
    EXPECT_EQ(manager->pomodoro(), RunningTimeEntryManager::PomodoroState::break_);
    EXPECT_EQ(runningOnService(), 1);

    time.advance(300);
    EXPECT_EQ(manager->pomodoro(), RunningTimeEntryManager::PomodoroState::break_);
    const int refreshesBefore = refreshes;
    time.advance(1);
    ASSERT_EQ(notices.added.size(), 2);
    EXPECT_EQ(notices.added.last().categoryIdentifier, QStringLiteral("POMODORO_BREAK_EXPIRED"));
    EXPECT_EQ(notices.shown.size(), 1) << "both notices share one identifier";
    ASSERT_TRUE(spinUntil([&] { return !manager->isRunning() && !manager->pomodoro(); }));
    EXPECT_TRUE(onService(pause.id)->end.has_value());
    EXPECT_EQ(runningOnService(), 0);
    EXPECT_GT(refreshes, refreshesBefore);
    time.advance(600);
    EXPECT_EQ(notices.added.size(), 2);
}

// A stop the service is slow to take: the break takes over at the instant the focus entry ended, not when the
// stop's requests were through.
TEST_F(Pomodoro, TheBreakStartsWhereASlowlyStoppedFocusEntryEnded) {
    manager->setPomodoroBreakEnabled(true);
    const TimeEntry focus = await(manager->start(timerEntry()));
    time.advance(25 * 60 + 1);
    hang("GET", QStringLiteral("/api/v1/workspaces/w1/timeEntries/user/user-1/full"));
    const QDateTime stoppedAt = Clock::now();

    const TimeEntry pause = await(manager->stop());

    ASSERT_GE(Clock::now(), stoppedAt.addSecs(60));
    EXPECT_EQ(pause.description, QStringLiteral("Pomodoro break"));
    EXPECT_EQ(storedEntry(focus.id)->end, stoppedAt);
    EXPECT_EQ(pause.start, stoppedAt);
    ASSERT_TRUE(manager->entry());
    EXPECT_EQ(manager->entry()->start, stoppedAt);
    EXPECT_EQ(storedEntry(pause.id)->start, stoppedAt);
}

// The break's own end, refused because the user stops at that moment, leaves the phase to the user's stop: until it
// is done the entry runs on as the break it is.
TEST_F(Pomodoro, ABreakEndRefusedWhileTheUserStopsKeepsTheBreakPhase) {
    const TimeEntry pause = stopAfterFocus();
    time.advance(300);
    service.on("PUT", QStringLiteral("/write/v1/workspaces/w1/timeEntries/%1/full").arg(pause.id),
               Answer::error(400, 501, QStringLiteral("Refused")).delayed(2000));
    QCoro::Task<TimeEntry> userStop = manager->stop();
    time.advance(1);
    EXPECT_TRUE(manager->isRunning());
    EXPECT_EQ(manager->pomodoro(), RunningTimeEntryManager::PomodoroState::breakFinished);

    failure(std::move(userStop));
    EXPECT_FALSE(manager->isRunning());
    EXPECT_FALSE(manager->pomodoro());
}

TEST_F(Pomodoro, NoBreakWhenBreaksAreOffOrTheStoppedEntryIsABreak) {
    await(manager->start(timerEntry()));
    time.advance(25 * 60 + 1);
    EXPECT_EQ(notices.added.size(), 1) << "the focus notice comes also with breaks off";
    await(manager->stop());
    EXPECT_FALSE(manager->isRunning());

    manager->setPomodoroBreakEnabled(true);
    TimeEntry pause = timerEntry(26 * 60);
    pause.type = TimeEntryType::breakEntry;
    manager->setRunning(await(provider->createTimeEntry(pause)));
    time.advance(1);
    EXPECT_EQ(manager->pomodoro(), RunningTimeEntryManager::PomodoroState::focusFinished);
    await(manager->stop());
    EXPECT_FALSE(manager->isRunning());
    EXPECT_EQ(runningOnService(), 0);
}

// A break that does not start leaves no break phase behind: the next working entry is not stopped after the break
// time.
TEST_F(Pomodoro, FailedBreakStartLeavesNoBreakPhase) {
    manager->setPomodoroBreakEnabled(true);
    const TimeEntry working = await(manager->start(timerEntry()));
    time.advance(25 * 60 + 1);
    service.on("POST", QStringLiteral("/write/v1/workspaces/w1/timeEntries/full"),
               Answer::error(400, 501, QStringLiteral("Refused")));
    EXPECT_EQ(failure(manager->stop()).kind(), HourvaneError::Kind::cantCreateObjectFromJSON);
    EXPECT_TRUE(onService(working.id)->end.has_value()) << "the stop itself is saved";
    EXPECT_FALSE(manager->isRunning());
    EXPECT_FALSE(manager->pomodoro());

    service.remove("POST", QStringLiteral("/write/v1/workspaces/w1/timeEntries/full"));
    const TimeEntry next = await(manager->start(timerEntry()));
    time.advance(10 * 60);
    EXPECT_TRUE(manager->isRunning());
    EXPECT_EQ(manager->entry()->id, next.id);
}

// A locked workspace turns the Pomodoro off after a synchronisation through the data provider's callbacks; the
// manager that already runs hears it and stores it.
TEST_F(Pomodoro, TheProvidersSwitchesTurnTheRunningManagersPomodoroOff) {
    manager->setPomodoroBreakEnabled(true);
    DataProvider::Services &services = provider->services();
    ASSERT_TRUE(services.disablePomodoroTimer && services.disablePomodoroBreak);
    services.disablePomodoroTimer();
    services.disablePomodoroBreak();
    EXPECT_FALSE(manager->pomodoroTimerEnabled());
    EXPECT_FALSE(manager->pomodoroBreakEnabled());
    EXPECT_EQ(provider->defaults().boolForKey(QString::fromLatin1(RunningTimeEntryManager::pomodoroTimerEnabledKey)),
              false);
}
