#include "Services/IdleTimeManager.h"
#include "Services/RunningEntryFixture.h"

#include "Networking/LogCapture.h"
#include "Platform/IdleTime.h"
#include "Platform/InputActivityMonitor.h"

#include <QTest>

using namespace hv;
using namespace hv::test;

namespace {

struct PromptRequest {
    QString entryId;
    QDateTime idleStartDate;
    double idleDuration = 0;
};

class FakePrompt final : public IdleTimePrompt {
public:
    void showInFront() override { ++shown; }
    int shown = 0;
};

// A session whose idle time, input and idle prompt the test makes; idle detection is on with its 10 minutes.
class IdleDetection : public RunningEntryTest {
protected:
    void SetUp() override {
        RunningEntryTest::SetUp();
        IdleTime::setInstance(&idle);
        InputActivityMonitor::setInstance(&input);
        IdleTimePrompt::setFactory(
            [this](DataProvider &, const TimeEntry &entry, const QDateTime &idleStart, double duration) {
                prompts.append({entry.id, idleStart, duration});
                lastPrompt = new FakePrompt;
                return lastPrompt.data();
            });
        idleManager = &idleTimeManager(*provider);
    }

    void TearDown() override {
        RunningEntryTest::TearDown();
        IdleTimePrompt::setFactory({});
        InputActivityMonitor::setInstance(nullptr);
        IdleTime::setInstance(nullptr);
    }

    bool isWatching() const { return idleManager->areEventMonitorsInstalled() && idleManager->isTimerRunning(); }

    // An entry that runs on the service and here, started the given seconds ago.
    TimeEntry runEntry(qint64 startedSecondsAgo) {
        TimeEntry entry =
            TimeEntryTest::entry(QStringLiteral("e-running"), Clock::now().addSecs(-startedSecondsAgo), std::nullopt);
        addServiceEntry(entry);
        manager->setRunning(entry);
        return entry;
    }

    // Lets 601 seconds of silence pass over an entry started the given seconds before, so a span is found.
    void findIdleSpan(qint64 startedSecondsAgo = 60) {
        idleManager->setEnabled(true);
        runEntry(startedSecondsAgo);
        idle.setIdleTime(0);
        time.advance(1);
        idle.setIdleTime(601);
        ASSERT_EQ(input.promptMonitors(), 0);
        time.advance(600);
        ASSERT_TRUE(idleManager->shouldShowWindow());
        ASSERT_FALSE(idleManager->isTimerRunning());
        // The user's return is awaited: it must be heard at once, not within the monitor's second.
        ASSERT_EQ(input.monitors(), 1);
        ASSERT_EQ(input.promptMonitors(), 1);
    }

    // Input, and the prompt pass that it may start.
    void userReturns() {
        idle.setIdleTime(0);
        input.input();
    }

    ManualIdleTime idle;
    ManualInputActivityMonitor input;
    IdleTimeManager *idleManager = nullptr;
    QList<PromptRequest> prompts;
    QPointer<FakePrompt> lastPrompt;
};

} // namespace

TEST_F(IdleDetection, FreshInstallationIsOffWithTenMinutesAndWritesNothing) {
    runEntry(0);
    EXPECT_FALSE(idleManager->enabled());
    EXPECT_EQ(idleManager->interval(), 10.0);
    EXPECT_FALSE(defaults->object(QString::fromLatin1(IdleTimeManager::idleModeEnabledKey)));
    EXPECT_FALSE(defaults->object(QString::fromLatin1(IdleTimeManager::idleModeTimeKey)));
    EXPECT_FALSE(idleManager->areEventMonitorsInstalled());
    EXPECT_FALSE(idleManager->isTimerRunning());
    EXPECT_EQ(input.monitors(), 0);
}

TEST_F(IdleDetection, MonitoringFollowsTheSwitchAndTheRunningEntry) {
    idleManager->setEnabled(true);
    idleManager->setInterval(15);
    EXPECT_EQ(defaults->value<bool>(QString::fromLatin1(IdleTimeManager::idleModeEnabledKey)), true);
    EXPECT_EQ(defaults->value<double>(QString::fromLatin1(IdleTimeManager::idleModeTimeKey)), 15.0);
    EXPECT_FALSE(idleManager->areEventMonitorsInstalled()) << "nothing runs yet";

    runEntry(0);
    EXPECT_TRUE(isWatching());
    EXPECT_EQ(input.monitors(), 1);

    idleManager->setEnabled(false);
    EXPECT_FALSE(idleManager->areEventMonitorsInstalled());
    EXPECT_FALSE(idleManager->isTimerRunning());
    EXPECT_EQ(input.monitors(), 0);

    idleManager->setEnabled(true);
    EXPECT_TRUE(isWatching());
    manager->clearRunning();
    EXPECT_FALSE(idleManager->areEventMonitorsInstalled());
    EXPECT_FALSE(idleManager->isTimerRunning());

    // The next session's manager reads what was stored.
    provider = makeProvider(QStringLiteral("-next"));
    EXPECT_TRUE(idleTimeManager(*provider).enabled());
    EXPECT_EQ(idleTimeManager(*provider).interval(), 15.0);
}

// The entry's age and the idle time must both exceed the threshold, strictly.
TEST_F(IdleDetection, ThresholdsAreStrict) {
    struct Case {
        qint64 age;
        double idleTime;
        bool found;
    };
    // A found span stays flagged until a young entry's check clears it, so the found case comes last.
    for (const Case &c : {Case{600, 601, false}, Case{601, 600, false}, Case{900, 10, false}, Case{601, 601, true}}) {
        SCOPED_TRACE(testing::Message() << "age " << c.age << ", idle " << c.idleTime);
        idleManager->setEnabled(true);
        runEntry(c.age - 1);
        idle.setIdleTime(c.idleTime);
        time.advance(1); // the first check, a second after the start
        EXPECT_EQ(idleManager->shouldShowWindow(), c.found);
        EXPECT_EQ(idleManager->isTimerRunning(), !c.found);
        EXPECT_TRUE(idleManager->areEventMonitorsInstalled()) << "the monitors wait for the user's return";
        manager->clearRunning();
    }
}

// Asked every second, an idle time the session never tells is logged once, with its reason.
TEST_F(IdleDetection, UnavailableIdleTimeIsNoIdlenessAndIsLoggedOnce) {
    idleManager->setEnabled(true);
    runEntry(3600);
    LogCapture log;
    idle.setIdleTime(4000);
    idle.setAvailable(false);
    time.advance(5);
    EXPECT_FALSE(idleManager->shouldShowWindow());
    EXPECT_TRUE(idleManager->isTimerRunning());
    const QStringList lines = log.messages().filter("Idle time cannot be detected");
    ASSERT_EQ(lines.size(), 1) << log.messages().join(u'\n').toStdString();
    EXPECT_TRUE(lines.first().contains("set by the test")) << lines.first().toStdString();
}

TEST_F(IdleDetection, InputWithinHalfASecondCountsOnce) {
    idleManager->setEnabled(true);
    runEntry(0);
    time.advance(2);
    input.input();
    const QDateTime accepted = idleManager->lastActivity();
    EXPECT_EQ(accepted, Clock::now());
    time.advance(0.3);
    input.input();
    EXPECT_EQ(idleManager->lastActivity(), accepted);
    time.advance(0.3);
    input.input();
    EXPECT_EQ(idleManager->lastActivity(), Clock::now());
}

TEST_F(IdleDetection, ReturnAfterAnIdleSpanReloadsAndOpensThePromptOnce) {
    findIdleSpan();
    const QDateTime idleStart = idleManager->lastActivity();
    time.advance(30);
    userReturns();
    ASSERT_TRUE(QTest::qWaitFor([this] { return !prompts.isEmpty(); }, 5000));
    ASSERT_EQ(prompts.size(), 1);
    EXPECT_EQ(prompts[0].entryId, QStringLiteral("e-running"));
    EXPECT_EQ(prompts[0].idleStartDate, idleStart);
    EXPECT_DOUBLE_EQ(prompts[0].idleDuration, 631.0);
    EXPECT_EQ(lastPrompt->shown, 1);
    EXPECT_EQ(idleManager->windowController(), lastPrompt.data());
    EXPECT_FALSE(idleManager->shouldShowWindow());

    // While it is open, input only keeps the check stopped.
    for (int i = 0; i < 3; ++i) {
        time.advance(1);
        input.input();
    }
    EXPECT_FALSE(idleManager->isTimerRunning());
    idleManager->showIdleWindow(*manager->entry(), idleStart, 1);
    EXPECT_EQ(prompts.size(), 1) << "never a second prompt";

    // Closing it and keeping the idle time watches again.
    idleManager->clearWindowController();
    idleManager->startMonitoring();
    EXPECT_TRUE(isWatching());
    EXPECT_EQ(idleManager->windowController(), nullptr);
    EXPECT_EQ(input.promptMonitors(), 0);
}

TEST_F(IdleDetection, EntryStartedElsewhereDuringTheSpanGetsNoPrompt) {
    findIdleSpan();
    // Another device stopped the entry and started one after the span began.
    service.model().timeEntries.entries.clear();
    TimeEntry later = TimeEntryTest::entry(QStringLiteral("e-later"), Clock::now().addSecs(-10), std::nullopt);
    addServiceEntry(later);
    userReturns();
    ASSERT_TRUE(QTest::qWaitFor([this] { return idleManager->isTimerRunning(); }, 5000));
    EXPECT_TRUE(prompts.isEmpty());
    EXPECT_EQ(manager->entry()->id, QStringLiteral("e-later"));
}

TEST_F(IdleDetection, UnreachableNetworkDropsTheSpanUntilTheNextInput) {
    findIdleSpan();
    setReachable(false);
    userReturns();
    QTest::qWait(50);
    EXPECT_TRUE(prompts.isEmpty());
    EXPECT_FALSE(idleManager->isTimerRunning());
    EXPECT_FALSE(idleManager->shouldShowWindow());
    time.advance(1);
    input.input();
    EXPECT_TRUE(isWatching());
}

TEST_F(IdleDetection, ApplicationStoreEditionWatchesNothing) {
    idleManager->setEnabled(true);
    runEntry(3600);
    IdleTimeManager edition(*provider, GlobalSettings::AppType::AppStore);
    edition.setEnabled(true);
    edition.startMonitoring();
    EXPECT_FALSE(edition.areEventMonitorsInstalled());
    EXPECT_FALSE(edition.isTimerRunning());
}

// A synchronisation that finds the workspace locked switches idle detection off through the provider.
TEST_F(IdleDetection, TheProvidersLockSwitchTurnsItOff) {
    idleManager->setEnabled(true);
    ASSERT_TRUE(provider->services().disableIdleDetection);
    provider->services().disableIdleDetection();
    EXPECT_FALSE(idleManager->enabled());
}
