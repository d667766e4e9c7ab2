/*
 * Checks what the lifecycle handling does when the computer wakes, sleeps, powers off, locks or
 * unlocks. A test emits a signal of SessionEvents; the bridge turns it into a notification on one
 * of two centres, the handler receives it there and calls the fake session, which writes each call
 * into one list. Preferences, the running entry and the session's switches must be set before
 * send(), because the handling starts inside the emit. The clock stands still at lockedAt, so end
 * times can be compared exactly. Work that goes through a coroutine is given time by settle()
 * before the results are read.
 */
#include "Scenes/_Components/ControlsTestSupport.h"

#include "ExtensionsAndHelpers/Clock.h"
#include "ExtensionsAndHelpers/Extensions/View.h"
#include "ExtensionsAndHelpers/SystemNotificationBridge.h"
#include "Platform/DesktopAppearance.h"
#include "Platform/SessionEvents.h"
#include "Scenes/_Components/DeviceLifecycleHandlerModifier.h"
#include "support/CaseNames.h"

#include <QCoroSignal>

using hv::AppSharedData;
using hv::OfflineStatus;
using hv::TimeEntry;

namespace {

// The instant the clock returns in these tests, fixed in UTC so that the machine's time zone has
// no influence. It is the end expected of an entry stopped without the clock being moved on.
const QDateTime lockedAt = QDateTime(QDate(2026, 3, 2), QTime(12, 0), QTimeZone::utc());

// The bridge also needs a desktop appearance. This one states no preference, as these tests are
// about session events alone.
class NoAppearance final : public hv::DesktopAppearance {
public:
    ColorScheme colorScheme() const override { return ColorScheme::noPreference; }
};

// The session as the handling sees it, writing down each call in order.
class FakeSession : public QObject, public hv::DeviceLifecycleProvider {
    Q_OBJECT
public:
    QStringList calls;
    // What the handler sees as the running entry; empty means there is nothing to stop.
    std::optional<TimeEntry> running;
    // Matters for the lock: with screenshots off, a lock leaves the running entry alone even if
    // its preference says to stop.
    bool screenshots = true;
    // When false, a stopped entry goes straight to storeOffline() and no update is tried.
    bool reachable = true;
    // Makes checkRequiredFields() report an error, which turns the stop from an update into a
    // deletion followed by a local copy.
    bool missingField = false;
    bool updateFails = false;
    bool deleteFails = false;
    // Holds synchronize() at its wait until released() is emitted, so that a test can send further
    // events while a synchronisation is under way.
    bool holdSynchronization = false;
    struct Stored {
        TimeEntry entry;
        OfflineStatus status;
    };
    QList<Stored> stored;

    void reconnectChangeFeed() override { calls << "reconnect"; }
    void resumeAutotrackerAfterWake() override { calls << "resumeTracker"; }
    void pauseAutotrackerBeforeSleep() override { calls << "pauseTracker"; }
    void checkIdleTime() override { calls << "checkIdle"; }
    void registerActivity() override { calls << "registerActivity"; }
    std::optional<TimeEntry> runningEntry() const override { return running; }
    // The entry is really removed, so a second stopping event finds nothing to stop. The test that
    // locks and then sleeps depends on this.
    void clearRunning() override {
        calls << "clearRunning";
        running.reset();
    }
    bool screenshotsEnabled() const override { return screenshots; }
    bool isReachable() const override { return reachable; }

    // Ends in an error every time, whether held or not. Every expected "startTimerClicked" after
    // "synchronize" therefore also shows that a failed synchronisation does not keep the timer
    // from starting. The co_await makes this function a coroutine, so the error reaches whoever
    // awaits the task and is not thrown at the call itself.
    QCoro::Task<> synchronize() override {
        calls << "synchronize";
        if (holdSynchronization) {
            co_await qCoro(this, &FakeSession::released);
        }
        throw hv::HourvaneError(hv::HourvaneError::Kind::somethingWentWrong);
    }
    std::optional<hv::HourvaneError> checkRequiredFields(const TimeEntry &) const override {
        if (missingField) {
            return hv::HourvaneError(hv::HourvaneError::Kind::noEntryDescriptionEntered);
        }
        return std::nullopt;
    }
    QCoro::Task<TimeEntry> updateTimeEntry(TimeEntry entry) override {
        // Written down before the possible failure, so a refused update still shows in the list as
        // an attempt. The deletion below does the same.
        calls << "update";
        if (updateFails) {
            throw hv::HourvaneError(hv::HourvaneError::Kind::somethingWentWrong);
        }
        co_return entry;
    }
    QCoro::Task<> deleteTimeEntry(TimeEntry) override {
        calls << "delete";
        if (deleteFails) {
            throw hv::HourvaneError(hv::HourvaneError::Kind::somethingWentWrong);
        }
        co_return;
    }
    // Keeps the status beside the entry, since the status tells whether the entry is to be created
    // or updated later.
    void storeOffline(const TimeEntry &entry, OfflineStatus status) override {
        calls << "store";
        stored.append({entry, status});
    }

signals:
    // Emitted by the test to let a held synchronize() go on. The class needs moc for this signal,
    // and as it lives in a .cpp file, the generated .moc is included at the end.
    void released();
};

enum class Event { wake, sleep, powerOff, unlock, lock };

// Everything is off by default, so a test names just the preferences it turns on, and {} turns all
// of them off.
struct Preferences {
    bool stopWhenLock = false;
    bool stopWhenSleep = false;
    bool stopWhenPowerOff = false;
    bool startOnWakeUp = false;
    bool startOnUnlock = false;
};

// The session's events from the system's side: through the bridge onto the centres the main screen observes.
class DeviceLifecycleTest : public hv::test::ControlsTest {
protected:
    void SetUp() override {
        ControlsTest::SetUp();
        hv::Clock::setSource([] { return lockedAt; });
        // The bridge stands between the signals and the two centres; the handler below is given
        // the same two centres and learns of the events through them.
        bridge = std::make_unique<hv::SystemNotificationBridge>(events, appearance, distributed, workspace);
        session = std::make_shared<FakeSession>();
        handler = new hv::DeviceLifecycleHandlerModifier(window.get(), session, workspace, distributed);
        // These two notices are written into the same list as the session's calls, so a test can
        // check where they fall among them. They are tied to the window and end with it.
        hv::onReceive(window.get(), hv::NotificationName::startTimerClicked,
                      [this](const hv::Notification &) { session->calls << "startTimerClicked"; });
        hv::onReceive(window.get(), hv::NotificationName::refreshUI,
                      [this](const hv::Notification &) { session->calls << "refreshUI"; });
    }
    // The preferences and the clock are global and outlive the fixture, so both are put back here;
    // otherwise the next test would start with the settings of this one.
    void TearDown() override {
        setPreferences({});
        hv::Clock::reset();
        ControlsTest::TearDown();
    }

    // Writes all five values each time, so nothing from an earlier call remains.
    static void setPreferences(const Preferences &p) {
        AppSharedData::setShouldStopTimerWhenLock(p.stopWhenLock);
        AppSharedData::setShouldStopTimerWhenSleep(p.stopWhenSleep);
        AppSharedData::setShouldStopTimerWhenPowerOff(p.stopWhenPowerOff);
        AppSharedData::setShouldStartTimerOnWakeUp(p.startOnWakeUp);
        AppSharedData::setShouldStartTimerOnUnlock(p.startOnUnlock);
    }

    // The signal is emitted directly, so the handling has already run up to its first wait when
    // this returns. Tests rely on that when they send two events in a row.
    void send(Event event) {
        switch (event) {
        case Event::wake:
            emit events.didWake();
            break;
        case Event::sleep:
            emit events.willSleep();
            break;
        case Event::powerOff:
            emit events.willPowerOff();
            break;
        case Event::unlock:
            emit events.screenUnlocked();
            break;
        case Event::lock:
            emit events.screenLocked();
            break;
        }
    }

    // Lets the launched work run to its end.
    void settle() {
        // The flag covers the synchronisation after a wake or an unlock. Stopping an entry is not
        // covered by it, so the loop runs a little longer for that work.
        hv::test::spinUntil([this] { return !handler->wakeNoteReceivedAndInSyncInProgress(); });
        hv::test::spinFor(20);
    }

    // The start is counted back from lockedAt: one hour gives 11:00 on the same day, and 1200
    // hours gives an entry past the limit of 999.
    static TimeEntry runningEntry(const QString &id, qint64 hoursAgo = 1) {
        TimeEntry entry;
        entry.id = id;
        entry.start = lockedAt.addSecs(-hoursAgo * 3600);
        return entry;
    }

    // Members are destroyed in reverse order, so the bridge goes before the events, the appearance
    // and the centres it was built with. Keep it declared after them.
    hv::SessionEvents events;
    NoAppearance appearance;
    hv::NotificationCenter distributed;
    hv::NotificationCenter workspace;
    std::unique_ptr<hv::SystemNotificationBridge> bridge;
    std::shared_ptr<FakeSession> session;
    hv::DeviceLifecycleHandlerModifier *handler = nullptr;
};

struct EventCase {
    const char *name;
    Event event;
    Preferences preferences;
    bool running;
    bool screenshots;
    QStringList calls;
};

// GoogleTest finds this by the type's namespace and prints the case by its name; without it a
// failure would show the raw bytes of the structure.
void PrintTo(const EventCase &row, std::ostream *os) {
    *os << row.name;
}

class DeviceLifecycleTableTest : public DeviceLifecycleTest, public ::testing::WithParamInterface<EventCase> {};

// Compares the whole list, so an extra call or a changed order fails the row just as a missing
// call does.
TEST_P(DeviceLifecycleTableTest, EachEventDoesWhatItsPreferenceSays) {
    const EventCase &row = GetParam();
    setPreferences(row.preferences);
    session->screenshots = row.screenshots;
    if (row.running) {
        session->running = runningEntry("5f0c1");
    }
    send(row.event);
    settle();
    EXPECT_EQ(session->calls, row.calls) << row.name;
}

// An unlock runs these three whatever its preference says; a wake does so when its start
// preference is on. The start of the timer is a separate step after them.
const QStringList startSequence{"checkIdle", "registerActivity", "synchronize"};
// The entry is cleared first and sent afterwards, so it no longer counts as running while the
// service is being asked.
const QStringList stopOnline{"clearRunning", "update", "refreshUI"};

// Rows come in pairs that differ in one condition, so a failure points to the condition that was
// missed. For example, a wake with the start preference on ends with "startTimerClicked", but the
// same wake with an entry already running stops after "synchronize".
INSTANTIATE_TEST_SUITE_P(
    Table, DeviceLifecycleTableTest,
    ::testing::Values(
        EventCase{"wake, start preference off", Event::wake, {}, false, true, {"reconnect", "resumeTracker"}},
        EventCase{"wake, start preference on",
                  Event::wake,
                  {.startOnWakeUp = true},
                  false,
                  true,
                  QStringList{"reconnect", "resumeTracker"} + startSequence + QStringList{"startTimerClicked"}},
        EventCase{"wake, start preference on, an entry runs",
                  Event::wake,
                  {.startOnWakeUp = true},
                  true,
                  true,
                  QStringList{"reconnect", "resumeTracker"} + startSequence},
        EventCase{
            "unlock, start preference off", Event::unlock, {}, false, true, QStringList{"reconnect"} + startSequence},
        EventCase{"unlock, start preference on",
                  Event::unlock,
                  {.startOnUnlock = true},
                  false,
                  true,
                  QStringList{"reconnect"} + startSequence + QStringList{"startTimerClicked"}},
        EventCase{"sleep, stop preference off", Event::sleep, {}, true, true, {"pauseTracker"}},
        EventCase{"sleep, stop preference on",
                  Event::sleep,
                  {.stopWhenSleep = true},
                  true,
                  true,
                  QStringList{"pauseTracker"} + stopOnline},
        EventCase{"sleep, nothing runs", Event::sleep, {.stopWhenSleep = true}, false, true, {"pauseTracker"}},
        EventCase{"power off, stop preference on", Event::powerOff, {.stopWhenPowerOff = true}, true, true, stopOnline},
        EventCase{"power off, stop preference off", Event::powerOff, {}, true, true, {}},
        EventCase{"lock, stop preference on", Event::lock, {.stopWhenLock = true}, true, true, stopOnline},
        EventCase{"lock, no screenshots in the workspace", Event::lock, {.stopWhenLock = true}, true, false, {}},
        EventCase{"lock, stop preference off", Event::lock, {}, true, true, {}}),
    [](const auto &info) { return hv::test::caseName(info.param.name, info.index); });

TEST_F(DeviceLifecycleTest, AnUnlockDuringTheWakesSynchronisationIsDropped) {
    // The two start preferences differ on purpose: a "startTimerClicked" at the end can then come
    // from the wake alone.
    setPreferences({.startOnWakeUp = true, .startOnUnlock = false});
    session->holdSynchronization = true;
    send(Event::wake);
    // Arrives while the wake's synchronisation is held, so all it adds to the list is its own
    // "reconnect".
    send(Event::unlock);
    EXPECT_TRUE(handler->wakeNoteReceivedAndInSyncInProgress());
    emit session->released();
    settle();
    // One synchronisation and one idle evaluation; the start follows the wake's preference.
    EXPECT_EQ(session->calls, QStringList({"reconnect", "resumeTracker", "checkIdle", "registerActivity", "synchronize",
                                           "reconnect", "startTimerClicked"}));
    session->calls.clear();
    // A later unlock runs the full sequence again, which shows that the progress flag was cleared
    // although the first synchronisation failed. No timer starts, as the unlock's preference is
    // off.
    session->holdSynchronization = false;
    send(Event::unlock);
    settle();
    EXPECT_EQ(session->calls, QStringList({"reconnect", "checkIdle", "registerActivity", "synchronize"}));
}

TEST_F(DeviceLifecycleTest, LockThenSleepStopsTheEntryOnceWithTheLockTimeAsItsEnd) {
    setPreferences({.stopWhenLock = true, .stopWhenSleep = true});
    session->running = runningEntry("5f0c1");
    session->reachable = false;
    send(Event::lock);
    // Moves the clock ten minutes on. Had the sleep stopped the entry again or changed its end,
    // the stored end would be 12:10 and not 12:00.
    hv::Clock::setSource([] { return lockedAt.addSecs(600); });
    send(Event::sleep);
    settle();
    ASSERT_EQ(session->stored.size(), 1);
    EXPECT_EQ(session->stored[0].entry.end, lockedAt);
    EXPECT_EQ(session->calls.count("clearRunning"), 1);
}

// Pairs an identifier with the status it must be stored under. The first case has the form of a
// local identifier, so the entry has to be created later; the second is one the service knows, so
// it is updated.
struct OfflineCase {
    const char *id;
    OfflineStatus status;
};

void PrintTo(const OfflineCase &row, std::ostream *os) {
    *os << row.id;
}

class DeviceLifecycleOfflineTest : public DeviceLifecycleTest, public ::testing::WithParamInterface<OfflineCase> {};

TEST_P(DeviceLifecycleOfflineTest, OfflineTheStoppedEntryIsKeptForTheNextSynchronisation) {
    setPreferences({.stopWhenLock = true});
    session->running = runningEntry(GetParam().id);
    session->reachable = false;
    send(Event::lock);
    // No settle() before this check: offline there is no answer to wait for, and the entry is
    // stored by the time send() returns.
    EXPECT_EQ(session->calls, QStringList({"clearRunning", "store", "refreshUI"}));
    ASSERT_EQ(session->stored.size(), 1);
    EXPECT_EQ(session->stored[0].entry.id, GetParam().id);
    EXPECT_EQ(session->stored[0].status, GetParam().status);
    EXPECT_EQ(session->stored[0].entry.end, lockedAt);
}

INSTANTIATE_TEST_SUITE_P(Ids, DeviceLifecycleOfflineTest,
                         ::testing::Values(OfflineCase{"11:58:02_ab3Xy", OfflineStatus::create},
                                           OfflineCase{"5f0c1", OfflineStatus::update}),
                         [](const auto &info) { return hv::test::caseName(info.param.id, info.index); });

TEST_F(DeviceLifecycleTest, AStopThatTheServiceRefusesIsKeptLocallyWithItsEnd) {
    setPreferences({.stopWhenSleep = true});
    session->running = runningEntry("5f0c1");
    session->updateFails = true;
    send(Event::sleep);
    settle();
    // The update is tried first, and its failure leads to the store. The entry keeps its
    // identifier and waits as an update, so the end time is not lost.
    EXPECT_EQ(session->calls, QStringList({"pauseTracker", "clearRunning", "update", "store", "refreshUI"}));
    ASSERT_EQ(session->stored.size(), 1);
    EXPECT_EQ(session->stored[0].entry.id, "5f0c1");
    EXPECT_EQ(session->stored[0].entry.end, lockedAt);
    EXPECT_EQ(session->stored[0].status, OfflineStatus::update);
}

TEST_F(DeviceLifecycleTest, AnEntryLackingARequiredFieldIsDeletedAndKeptAsANewLocalEntry) {
    setPreferences({.stopWhenLock = true});
    session->running = runningEntry("5f0c1");
    session->missingField = true;
    send(Event::lock);
    settle();
    EXPECT_EQ(session->calls, QStringList({"clearRunning", "delete", "store", "refreshUI"}));
    ASSERT_EQ(session->stored.size(), 1);
    // The deletion succeeded, so the old identifier no longer stands for anything at the service.
    // The copy gets a local one and is stored as an entry to create.
    EXPECT_TRUE(session->stored[0].entry.hasLocalId());
    EXPECT_EQ(session->stored[0].status, OfflineStatus::create);
    EXPECT_EQ(session->stored[0].entry.end, lockedAt);
}

TEST_F(DeviceLifecycleTest, AFailedDeletionKeepsTheEntryUnderItsOwnIdentifierSoNoSecondEntryAppears) {
    setPreferences({.stopWhenLock = true});
    session->running = runningEntry("5f0c1");
    session->missingField = true;
    session->deleteFails = true;
    send(Event::lock);
    settle();
    ASSERT_EQ(session->stored.size(), 1);
    // The service still has the entry, as its deletion failed. Storing a copy to create would lead
    // to two entries after the next synchronisation, so the old identifier stays and the status is
    // an update.
    EXPECT_EQ(session->stored[0].entry.id, "5f0c1");
    EXPECT_EQ(session->stored[0].status, OfflineStatus::update);
    EXPECT_EQ(session->stored[0].entry.end, lockedAt);
}

TEST_F(DeviceLifecycleTest, AnEntryOfMoreThan999HoursEndsAt999Hours) {
    setPreferences({.stopWhenPowerOff = true});
    session->running = runningEntry("5f0c1", 1200);
    session->reachable = false;
    send(Event::powerOff);
    ASSERT_EQ(session->stored.size(), 1);
    // The entry started 1200 hours before lockedAt, so its end lies 999 hours after the start,
    // which is 201 hours before the clock's time.
    EXPECT_EQ(session->stored[0].entry.end, session->stored[0].entry.start.addSecs(999 * 3600));
}

TEST_F(DeviceLifecycleTest, NothingHappensOnceTheMainScreenIsGone) {
    // Both preferences are on and an entry runs, so either event would leave calls in the list if
    // anything were still listening.
    setPreferences({.stopWhenLock = true, .startOnUnlock = true});
    session->running = runningEntry("5f0c1");
    window.reset();
    send(Event::lock);
    send(Event::unlock);
    // settle() would ask the handler, which must not be touched after the window is gone, so the
    // loop is simply run for a while.
    hv::test::spinFor(20);
    EXPECT_TRUE(session->calls.isEmpty());
}

} // namespace

#include "DeviceLifecycleTests.moc"
