#include "Services/AutotrackerTestSupport.h"

#include "ExtensionsAndHelpers/NotificationCenter.h"
#include "ExtensionsAndHelpers/NotificationNames.h"
#include "Networking/LogCapture.h"

#include <QCborMap>

namespace hv::test {

namespace {

const QStringList settingKeys{
    QStringLiteral("autotrackerMinTrackerDetectionTime"),
    QStringLiteral("autotrackerTrackURLEnabled"),
    QStringLiteral("autotrackerHideAddedItems"),
    QStringLiteral("timelineAutotrackerEnabled"),
    QStringLiteral("app.autotracker.grouping.hidden"),
    QStringLiteral("autotrackerGroupByDescriptionEnabled"),
    QStringLiteral("autotrackerDataColors"),
};

RunningApplication editor() {
    return {QStringLiteral("Editor"), QStringLiteral("org.example.Editor"), 41, std::nullopt};
}

RunningApplication browser() {
    return {QStringLiteral("Browser"), QStringLiteral("org.example.Browser"), 42, std::nullopt};
}

} // namespace

class AutotrackerLifecycleTest : public AutotrackerTest {
protected:
    void SetUp() override {
        AutotrackerTest::SetUp();
        NotificationCenter::defaultCenter().addObserver(&observer, NotificationName::autotrackerToggled,
                                                        [this](const Notification &) { ++toggles; });
        reader.setWindow(QStringLiteral("org.example.Editor"), ApplicationWindow{QStringLiteral("Notes"), {}});
        reader.setWindow(QStringLiteral("org.example.Browser"), ApplicationWindow{QStringLiteral("Start page"), {}});
    }

    // Lets the queued handling of activations run.
    static void turn() { spinFor(20); }

    QObject observer;
    int toggles = 0;
};

TEST_F(AutotrackerLifecycleTest, AFreshInstallationStartsWithTheDefaultsAndWritesNothing) {
    const AutotrackerManager &tracker = make();
    EXPECT_FALSE(tracker.timelineAutotrackerEnabled());
    EXPECT_FALSE(tracker.autotrackerTrackURLEnabled());
    EXPECT_TRUE(tracker.autotrackerHideAddedItems());
    EXPECT_EQ(tracker.autotrackerMinTrackerDetectionTime(), 60);
    EXPECT_FALSE(tracker.groupByDescription());
    EXPECT_FALSE(tracker.isGroupViewHidden());
    EXPECT_TRUE(tracker.autotrackerDataColors().isEmpty());
    EXPECT_TRUE(tracker.shouldWatchLastFromDB());
    EXPECT_EQ(tracker.timeWhenLastActiveForAutotracker(), now);
    EXPECT_FALSE(tracker.isObservingActivations());
    EXPECT_FALSE(tracker.areInputMonitorsRunning());
    for (const QString &key : settingKeys) {
        EXPECT_FALSE(defaults->object(key).has_value()) << key.toStdString();
    }
    EXPECT_EQ(toggles, 0);
}

TEST_F(AutotrackerLifecycleTest, StoredSettingsOfTheWrongKindReadAsTheirDefaults) {
    struct Case {
        QCborValue minimum, trackURL, hideAdded, recording, groupHidden, groupByDescription, colors;
        qint64 expectedMinimum;
        bool expectedTrackURL, expectedHideAdded, expectedRecording, expectedGroupHidden, expectedGroupByDescription;
        QHash<QString, QString> expectedColors;
    };
    const QCborMap colors{{QStringLiteral("Editor"), QStringLiteral("#C62828")}};
    const QCborMap mixedColors{{QStringLiteral("Editor"), QStringLiteral("#C62828")}, {QStringLiteral("Mail"), 7}};
    const Case cases[] = {
        {120,
         true,
         false,
         true,
         true,
         true,
         colors,
         120,
         true,
         false,
         true,
         true,
         true,
         {{QStringLiteral("Editor"), QStringLiteral("#C62828")}}},
        // The grouping pair reads as the defaults read Booleans ("YES" is true); the others take their kind only.
        {QStringLiteral("120"),
         QStringLiteral("YES"),
         0,
         QStringLiteral("YES"),
         QStringLiteral("YES"),
         QStringLiteral("yes"),
         mixedColors,
         60,
         false,
         true,
         false,
         true,
         true,
         {}},
    };
    for (const Case &c : cases) {
        const QList<QCborValue> values{c.minimum,     c.trackURL,           c.hideAdded, c.recording,
                                       c.groupHidden, c.groupByDescription, c.colors};
        for (qsizetype i = 0; i < settingKeys.size(); ++i) {
            defaults->setObject(values[i], settingKeys[i]);
        }
        const AutotrackerManager &tracker = make();
        EXPECT_EQ(tracker.autotrackerMinTrackerDetectionTime(), c.expectedMinimum);
        EXPECT_EQ(tracker.autotrackerTrackURLEnabled(), c.expectedTrackURL);
        EXPECT_EQ(tracker.autotrackerHideAddedItems(), c.expectedHideAdded);
        EXPECT_EQ(tracker.timelineAutotrackerEnabled(), c.expectedRecording);
        EXPECT_EQ(tracker.isGroupViewHidden(), c.expectedGroupHidden);
        EXPECT_EQ(tracker.groupByDescription(), c.expectedGroupByDescription);
        EXPECT_EQ(tracker.autotrackerDataColors(), c.expectedColors);
        // Reading alone neither starts recording nor writes anything back.
        EXPECT_FALSE(tracker.isObservingActivations());
        EXPECT_EQ(defaults->object(settingKeys[0]), values[0]);
    }
}

TEST_F(AutotrackerLifecycleTest, EveryAssignmentOfASettingIsWrittenAtOnce) {
    AutotrackerManager &tracker = make();
    tracker.setAutotrackerMinTrackerDetectionTime(60);
    tracker.setAutotrackerTrackURLEnabled(false);
    tracker.setAutotrackerHideAddedItems(true);
    tracker.setIsGroupViewHidden(false);
    tracker.setGroupByDescription(true);
    EXPECT_EQ(defaults->optionalInt(settingKeys[0]), 60);
    EXPECT_EQ(defaults->optionalBool(settingKeys[1]), false);
    EXPECT_EQ(defaults->optionalBool(settingKeys[2]), true);
    EXPECT_EQ(defaults->optionalBool(settingKeys[4]), false);
    EXPECT_EQ(defaults->optionalBool(settingKeys[5]), true);
    // The colours stay in memory.
    observe(QStringLiteral("Editor"));
    EXPECT_FALSE(defaults->object(settingKeys[6]).has_value());
    // Assigning the switch its own value runs all its effects again.
    tracker.setTimelineAutotrackerEnabled(false);
    EXPECT_EQ(toggles, 1);
    EXPECT_EQ(defaults->optionalBool(settingKeys[3]), false);
    EXPECT_FALSE(tracker.currentlyWorkingOnItem().has_value());
}

TEST_F(AutotrackerLifecycleTest, TurningTheSwitchOnArmsTheTrackerWithoutRecording) {
    now = now.addMSecs(700);
    AutotrackerManager &tracker = make();
    tracker.setTimelineAutotrackerEnabled(true);
    EXPECT_TRUE(tracker.isIdleModeEnabledForAutotracker());
    EXPECT_TRUE(tracker.areInputMonitorsRunning());
    EXPECT_EQ(input.monitors(), 1);
    EXPECT_EQ(toggles, 1);
    EXPECT_TRUE(tracker.isObservingActivations());
    EXPECT_EQ(tracker.autotrackerRecordingStartedDate(), withoutFractionalSeconds(now));
    EXPECT_EQ(defaults->optionalBool(settingKeys[3]), true);
    EXPECT_EQ(trust.prompts(), 1);
    // The application already in front is not observed: recording waits for the next activation.
    turn();
    EXPECT_TRUE(reader.requests().isEmpty());
    EXPECT_FALSE(tracker.currentlyWorkingOnItem().has_value());
    EXPECT_FALSE(tracker.isSampling());

    reader.activate(editor());
    turn();
    EXPECT_EQ(reader.requests(), QStringList{QStringLiteral("org.example.Editor")});
    ASSERT_TRUE(tracker.currentlyWorkingOnItem().has_value());
    EXPECT_EQ(tracker.currentlyWorkingOnItem()->name, "Editor");
    EXPECT_EQ(tracker.currentlyWorkingOnItem()->itemDescription, "Notes");
    EXPECT_TRUE(tracker.isSampling());
}

TEST_F(AutotrackerLifecycleTest, EnablingAgainKeepsOneObserverAndDisablingRemovesEverything) {
    AutotrackerManager &tracker = make();
    tracker.setTimelineAutotrackerEnabled(true);
    tracker.setTimelineAutotrackerEnabled(true);
    tracker.resumeAfterWake();
    tracker.enableAutotracker();
    EXPECT_EQ(input.monitors(), 1);
    reader.activate(editor());
    turn();
    // One observation for one activation.
    EXPECT_EQ(reader.requests().size(), 1);

    toggles = 0;
    tracker.setTimelineAutotrackerEnabled(false);
    EXPECT_EQ(toggles, 1);
    EXPECT_FALSE(tracker.isObservingActivations());
    EXPECT_FALSE(tracker.isSampling());
    EXPECT_FALSE(tracker.areInputMonitorsRunning());
    EXPECT_EQ(input.monitors(), 0);
    EXPECT_FALSE(tracker.currentlyWorkingOnItem().has_value());
    EXPECT_FALSE(tracker.autotrackerRecordingStartedDate().has_value());
    EXPECT_EQ(defaults->optionalBool(settingKeys[3]), false);
    reader.activate(browser());
    turn();
    EXPECT_EQ(reader.requests().size(), 1);
}

TEST_F(AutotrackerLifecycleTest, AnActivationStillQueuedWhenRecordingStopsIsDropped) {
    AutotrackerManager &tracker = make();
    tracker.setTimelineAutotrackerEnabled(true);
    reader.activate(editor());
    tracker.suspendForSleep();
    turn();
    EXPECT_TRUE(reader.requests().isEmpty());
    EXPECT_FALSE(tracker.isSampling());
    EXPECT_FALSE(tracker.currentlyWorkingOnItem().has_value());
}

TEST_F(AutotrackerLifecycleTest, TheApplicationOfTheLastActivationIsSampledEveryInterval) {
    setSleepScale(0.004); // 5 seconds become 20 ms
    AutotrackerManager &tracker = make();
    tracker.setTimelineAutotrackerEnabled(true);
    reader.activate(editor());
    ASSERT_TRUE(spinUntil([&] { return reader.requests().size() >= 4; }));
    EXPECT_EQ(reader.requests().count(QStringLiteral("org.example.Editor")), reader.requests().size());

    reader.activate(browser());
    ASSERT_TRUE(spinUntil([&] { return reader.requests().contains(QStringLiteral("org.example.Browser")); }));
    const qsizetype switched = reader.requests().indexOf(QStringLiteral("org.example.Browser"));
    ASSERT_TRUE(spinUntil([&] { return reader.requests().size() >= switched + 4; }));
    EXPECT_FALSE(reader.requests().mid(switched).contains(QStringLiteral("org.example.Editor")));

    // An activation without an application observes nothing, and its samples do nothing either.
    tracker.watch(std::nullopt);
    const qsizetype before = reader.requests().size();
    spinFor(100);
    EXPECT_TRUE(tracker.isSampling());
    EXPECT_EQ(reader.requests().size(), before);
}

TEST_F(AutotrackerLifecycleTest, AnApplicationWithoutNameOrIdentifierIsObservedUnderStandIns) {
    AutotrackerManager &tracker = make();
    tracker.watch(RunningApplication{});
    EXPECT_EQ(reader.requests(), QStringList{QStringLiteral("Unknown bundleId")});
    ASSERT_TRUE(tracker.currentlyWorkingOnItem().has_value());
    EXPECT_EQ(tracker.currentlyWorkingOnItem()->name, "Unknown name");
}

TEST_F(AutotrackerLifecycleTest, AnActivationSoonAfterInputCountsAsUserInteraction) {
    struct Case {
        double secondsAfterInput;
        bool interaction;
    };
    for (const Case c : {Case{9.9, true}, Case{10.0, false}}) {
        AutotrackerManager &tracker = make();
        tracker.watch(editor()); // the item in progress
        const QDateTime input = now;
        advance(c.secondsAfterInput);
        // The same item again: only the interaction moves the time of the last input.
        tracker.watch(editor());
        EXPECT_EQ(tracker.timeWhenLastActiveForAutotracker(),
                  c.interaction ? withoutFractionalSeconds(now) : withoutFractionalSeconds(input))
            << c.secondsAfterInput;
    }
}

TEST_F(AutotrackerLifecycleTest, InputAfterALongSilenceIsIdleTimeOfTheItemInProgress) {
    struct Case {
        double silence;
        double idleTime;
    };
    // Both ends of a silence are whole seconds: 30.9 seconds count as 30.
    for (const Case c : {Case{45.6, 45}, Case{30.0, 0}, Case{30.9, 0}}) {
        now = withoutFractionalSeconds(now);
        AutotrackerManager &tracker = make();
        tracker.setTimelineAutotrackerEnabled(true);
        tracker.watch(editor());
        advance(c.silence);
        input.input();
        EXPECT_DOUBLE_EQ(tracker.currentlyWorkingOnItem()->idleTime, c.idleTime) << c.silence;
        EXPECT_EQ(tracker.timeWhenLastActiveForAutotracker(), withoutFractionalSeconds(now));
    }
}

TEST_F(AutotrackerLifecycleTest, TheApplicationStoreEditionNeverRecords) {
    AutotrackerManager &tracker = make(GlobalSettings::AppType::AppStore);
    tracker.setTimelineAutotrackerEnabled(true);
    tracker.resumeAfterWake();
    EXPECT_FALSE(tracker.isObservingActivations());
    EXPECT_FALSE(tracker.areInputMonitorsRunning());
    EXPECT_FALSE(defaults->object(settingKeys[3]).has_value());
    EXPECT_EQ(toggles, 0);
    tracker.setIsIdleModeEnabledForAutotracker(true);
    EXPECT_EQ(input.monitors(), 0);
}

TEST_F(AutotrackerLifecycleTest, SleepStopsRecordingAndTheNextWakeStartsItWithoutWriting) {
    AutotrackerManager &tracker = make();
    tracker.setTimelineAutotrackerEnabled(true);
    tracker.suspendForSleep();
    EXPECT_FALSE(tracker.isObservingActivations());
    EXPECT_FALSE(tracker.areInputMonitorsRunning());
    EXPECT_TRUE(tracker.timelineAutotrackerEnabled());

    defaults->removeObject(settingKeys[3]);
    toggles = 0;
    tracker.resumeAfterWake();
    EXPECT_TRUE(tracker.isObservingActivations());
    EXPECT_TRUE(tracker.areInputMonitorsRunning());
    EXPECT_EQ(toggles, 1);
    EXPECT_FALSE(defaults->object(settingKeys[3]).has_value());

    // With the switch off, a wake neither records nor watches input.
    tracker.setTimelineAutotrackerEnabled(false);
    tracker.resumeAfterWake();
    EXPECT_FALSE(tracker.isObservingActivations());
    EXPECT_FALSE(tracker.areInputMonitorsRunning());
}

TEST_F(AutotrackerLifecycleTest, ASessionThatShowsNoOtherWindowsStaysOffAndSaysSoOnce) {
    reader.setAvailable(false);
    LogCapture log;
    AutotrackerManager &tracker = make();
    tracker.setTimelineAutotrackerEnabled(true);
    tracker.resumeAfterWake();
    EXPECT_FALSE(tracker.isObservingActivations());
    EXPECT_FALSE(tracker.autotrackerRecordingStartedDate().has_value());
    EXPECT_EQ(log.messages().filter(QStringLiteral("cannot see which window is in front (set by the test)")).size(), 1);
}

TEST_F(AutotrackerLifecycleTest, TheProviderMakesItsTrackerOnceOnFirstUse) {
    EXPECT_EQ(provider->autotrackerManager(), nullptr);
    AutotrackerManager::install(*provider);
    AutotrackerManager *const tracker = provider->autotrackerManager();
    ASSERT_NE(tracker, nullptr);
    EXPECT_EQ(provider->autotrackerManager(), tracker);
    // It works on the provider's own store.
    storedItem(QStringLiteral("Editor"), berlin(2026, 6, 20, 9, 0), berlin(2026, 6, 20, 9, 30));
    EXPECT_EQ(tracker->items(now, QString(), true).size(), 1);
    // Dropping the provider ends its tracker with it, sampling and all.
    tracker->setTimelineAutotrackerEnabled(true);
    tracker->watch(editor());
    provider.reset();
    spinFor(20);
}

} // namespace hv::test
