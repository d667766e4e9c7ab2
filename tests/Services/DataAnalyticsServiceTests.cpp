#include "Services/AnalyticsFixture.h"

#include "Platform/UsageAnalyticsCollector.h"

#include <QDir>
#include <QSet>

#include <sys/resource.h>

#include <csignal>

namespace hv::test {
namespace {

using Queue = AnalyticsTest;

QStringList eventsOf(const QJsonArray &records) {
    QStringList events;
    for (const QJsonValue &record : records) {
        events.append(record[QStringLiteral("event")].toString());
    }
    return events;
}

TEST_F(Queue, EventsSurviveARestartAndLeaveTheFileOnlyOnceTheServiceTookThem) {
    trackTimes(DataAnalyticsEvent::startTracker(), 2);
    trackTimes(DataAnalyticsEvent::stopTracker(), 1);
    EXPECT_TRUE(postedBatches().isEmpty());

    provider = makeProvider(QStringLiteral("-relaunch"));
    ASSERT_EQ(fileRecords().size(), 3);

    service.on("POST", QString::fromLatin1(uploadPath), Answer::error(500, 500, QStringLiteral("Unavailable")));
    recorder().sendEvents();
    ASSERT_TRUE(uploadEnds());
    EXPECT_EQ(postedBatches().size(), 1);
    EXPECT_EQ(fileRecords().size(), 3) << "a refused upload keeps the records";

    service.remove("POST", QString::fromLatin1(uploadPath));
    recorder().sendEvents();
    ASSERT_TRUE(uploadEnds());
    ASSERT_EQ(model.analyticsBatches.size(), 1);
    EXPECT_EQ(eventsOf(model.analyticsBatches.first()),
              (QStringList{QStringLiteral("Time Tracker > Start"), QStringLiteral("Time Tracker > Start"),
                           QStringLiteral("Time Tracker > Stop")}));
    EXPECT_TRUE(fileBytes().isEmpty());

    provider->track(DataAnalyticsEvent::startBreak());
    EXPECT_EQ(eventsOf(fileRecords()), QStringList{QStringLiteral("Break > Start")});
}

TEST_F(Queue, TheStoreThatLeavesMoreThanAHundredRecordsUploadsThemWhenTheNetworkAllows) {
    trackTimes(DataAnalyticsEvent::timelineHover(), 100);
    EXPECT_TRUE(postedBatches().isEmpty());

    setReachable(false);
    trackTimes(DataAnalyticsEvent::timelineHover(), 2);
    spinFor(50);
    EXPECT_TRUE(postedBatches().isEmpty());

    setReachable(true);
    trackTimes(DataAnalyticsEvent::timelineHover(), 1);
    ASSERT_TRUE(spinUntil([&] { return model.analyticsBatches.size() == 1; }));
    EXPECT_EQ(model.analyticsBatches.first().size(), 103);
    ASSERT_TRUE(uploadEnds());
    EXPECT_TRUE(fileBytes().isEmpty());
}

TEST_F(Queue, RecordsStoredDuringAnUploadStayAndNoRecordIsPostedTwice) {
    service.on("POST", QString::fromLatin1(uploadPath), Answer::empty(200).delayed(300));
    trackTimes(DataAnalyticsEvent::calendarNext(), 1);
    trackTimes(DataAnalyticsEvent::calendarToday(), 1);
    recorder().sendEvents();
    ASSERT_TRUE(recorder().isUploading());

    // The same event again, so its record equals one on its way, and one of another kind.
    provider->track(DataAnalyticsEvent::calendarNext());
    recorder().sendEvents();
    provider->track(DataAnalyticsEvent::calendarPrevious());
    ASSERT_TRUE(uploadEnds());

    ASSERT_EQ(postedBatches().size(), 1);
    EXPECT_EQ(eventsOf(postedBatches().first()),
              (QStringList{QStringLiteral("Calendar > Next"), QStringLiteral("Calendar > Today")}));
    EXPECT_EQ(eventsOf(fileRecords()),
              (QStringList{QStringLiteral("Calendar > Next"), QStringLiteral("Calendar > Previous")}));
}

TEST_F(Queue, RecordsOfAnotherUserAreNeverSentWithThisUsersToken) {
    trackTimes(DataAnalyticsEvent::startTracker(), 1);
    QJsonArray records = fileRecords();
    QJsonObject someoneElses = records.first().toObject();
    someoneElses.insert(QStringLiteral("userId"), QStringLiteral("user-2"));
    records.prepend(someoneElses);
    writeFile(QJsonDocument(records).toJson());

    recorder().sendEvents();
    ASSERT_TRUE(uploadEnds());
    ASSERT_EQ(model.analyticsBatches.size(), 1);
    ASSERT_EQ(model.analyticsBatches.first().size(), 1);
    EXPECT_EQ(model.analyticsBatches.first().first()[QStringLiteral("userId")], QStringLiteral("user-1"));
    EXPECT_EQ(fileRecords(), QJsonArray{someoneElses});

    // With nothing of this user's left, nothing is sent.
    recorder().sendEvents();
    spinFor(50);
    EXPECT_EQ(postedBatches().size(), 1);
}

TEST_F(Queue, AFileThatHoldsNoRecordsPostsNothingAndIsReplacedAtTheNextStore) {
    for (const QByteArray &content : {QByteArray(), QByteArray("<html>"), QByteArray("[1, 2]"),
                                      QByteArray(R"({"event": "x"})"), QByteArray("[{\"event\": ")}) {
        SCOPED_TRACE(content.constData());
        recorder();
        writeFile(content);
        recorder().sendEvents();
        EXPECT_FALSE(recorder().isUploading());

        provider->track(DataAnalyticsEvent::searchFilter());
        EXPECT_EQ(eventsOf(fileRecords()), QStringList{QStringLiteral("Autotracker > Search")});
    }
    EXPECT_TRUE(postedBatches().isEmpty());
}

TEST_F(Queue, AWriteThatCannotCompleteLeavesTheQueueAsItWas) {
    trackTimes(DataAnalyticsEvent::openAutotracker(), 2);
    const QByteArray before = fileBytes();

    // A disk that is full for this process: no file may grow past the queue's present size.
    struct rlimit saved {};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit full = saved;
    full.rlim_cur = rlim_t(before.size() + 16);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &full), 0);
    provider->track(DataAnalyticsEvent::openAutotracker());
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previousHandler);

    EXPECT_EQ(fileBytes(), before);
    provider->track(DataAnalyticsEvent::stopAutotracker());
    EXPECT_EQ(eventsOf(fileRecords()),
              (QStringList{QStringLiteral("Hourvane > Open Autotracker"), QStringLiteral("Hourvane > Open Autotracker"),
                           QStringLiteral("Autotracker > Stop")}));
}

TEST_F(Queue, WithoutAnApplicationFolderEveryStoreSaysSoAndTheProgramGoesOn) {
    const QByteArray dataHome = qgetenv("XDG_DATA_HOME");
    QFile blocker(home.filePath(QStringLiteral("not-a-folder")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    qputenv("XDG_DATA_HOME", (blocker.fileName() + QStringLiteral("/data")).toLocal8Bit());

    LogCapture log;
    trackTimes(DataAnalyticsEvent::startTracker(), 2);
    recorder().sendEvents();
    qputenv("XDG_DATA_HOME", dataHome);

    EXPECT_EQ(log.messages()
                  .filter(QStringLiteral("[Analytics] Creating analytics file handle failed. Won't do file logging."))
                  .size(),
              2);
    EXPECT_FALSE(recorder().isUploading());
    EXPECT_FALSE(QFile::exists(filePath()));
}

using Record = AnalyticsTest;

TEST_F(Record, HoldsTheEventTheSessionAndTheMachineButNotTheDescription) {
    Workspace workspace = provider->workspace();
    for (const auto status : {Membership::Status::active, Membership::Status::inactive, Membership::Status::pending,
                              Membership::Status::declined}) {
        workspace.memberships.append(Membership{QStringLiteral("someone"), status});
    }
    provider->setWorkspace(workspace);
    LogCapture log;

    trackTimes(DataAnalyticsEvent::startTracker(), 1);

    ASSERT_EQ(fileRecords().size(), 1);
    const QJsonObject record = fileRecords().first().toObject();
    const QStringList keys = record.keys();
    EXPECT_EQ(QSet<QString>(keys.begin(), keys.end()),
              (QSet<QString>{"moduleName", "featureName", "event", "platform", "workspaceId", "userId", "sessionId",
                             "osType", "osVersion", "appVersion", "networkType", "screenResolution", "wsUsers",
                             "wsUsersActivated", "wsUsersDeactivated", "wsUsersInvited"}));
    const QJsonObject fixed{{"moduleName", "Time Tracker"},
                            {"featureName", "Start The Tracker"},
                            {"event", "Time Tracker > Start"},
                            {"platform", "desktop"},
                            {"workspaceId", "w1"},
                            {"userId", "user-1"},
                            {"sessionId", provider->analyticsSessionId()},
                            {"osType", "macOS"},
                            {"wsUsers", 4},
                            {"wsUsersActivated", 1},
                            {"wsUsersDeactivated", 1},
                            {"wsUsersInvited", 1}};
    for (auto it = fixed.begin(); it != fixed.end(); ++it) {
        EXPECT_EQ(record.value(it.key()), it.value()) << it.key().toStdString();
    }
    EXPECT_TRUE(record.value(QStringLiteral("osVersion"))
                    .toString()
                    .contains(QRegularExpression(QStringLiteral("^\\d+\\.\\d+\\.\\d+$"))));
    EXPECT_TRUE(log.messages().contains(QStringLiteral("[Analytics] Start The Tracker")));
}

TEST(RecordMachineFields, FollowTheirRules) {
    using I = QNetworkInterface;
    EXPECT_EQ(DataAnalyticsService::networkType({I::Loopback, I::Ethernet, I::Wifi}), "Ethernet");
    EXPECT_EQ(DataAnalyticsService::networkType({I::Virtual, I::Wifi, I::Ethernet}), "Wi-Fi");
    EXPECT_EQ(DataAnalyticsService::networkType({I::Loopback, I::Virtual}), "Wi-Fi");
    EXPECT_EQ(DataAnalyticsService::networkType({}), "Wi-Fi");

    EXPECT_EQ(DataAnalyticsService::screenResolution(QSizeF(1512.0, 982.0)), "1512x982");
    EXPECT_EQ(DataAnalyticsService::screenResolution(QSizeF(1440.75, 900.5)), "1440x900");
    EXPECT_EQ(DataAnalyticsService::screenResolution(std::nullopt), "");

    EXPECT_EQ(DataAnalyticsService::osVersion("6.1.0-18-amd64"), "6.1.0");
    EXPECT_EQ(DataAnalyticsService::osVersion("5.15"), "5.15.0");
    EXPECT_EQ(DataAnalyticsService::osVersion("6.8.12+deb13"), "6.8.12");
    EXPECT_EQ(DataAnalyticsService::osVersion("unknown"), "0.0.0");
}

using Catalogue = AnalyticsTest;

TEST_F(Catalogue, EventsThatShareTheirTextsDifferInTheirPath) {
    EXPECT_EQ(DataAnalyticsEvent::openAutotracker().parameters.value("event"), "Hourvane > Open Autotracker");
    EXPECT_EQ(DataAnalyticsEvent::calendarSelectDate().description, "Calendar Select Date");
    EXPECT_EQ(DataAnalyticsEvent::calendarSelectDate().parameters.value("featureName"), "Calendar Select");

    const std::pair<DataAnalyticsEvent, DataAnalyticsEvent> twins[] = {
        {DataAnalyticsEvent::addSelected(), DataAnalyticsEvent::trackedItemAddSelected()},
        {DataAnalyticsEvent::deleteSelected(), DataAnalyticsEvent::trackedItemDeleteSelected()},
        {DataAnalyticsEvent::mergeSelected(), DataAnalyticsEvent::trackedItemMergeSelected()},
    };
    for (const auto &[table, item] : twins) {
        EXPECT_EQ(table.description, item.description);
        EXPECT_EQ(table.parameters.value("featureName"), item.parameters.value("featureName"));
        EXPECT_NE(table.parameters.value("event"), item.parameters.value("event"));
    }
}

TEST_F(Catalogue, AProjectCreatedOnlineIsCountedBeforeItsRequestAndOneCreatedOfflineNotAtAll) {
    recorder();
    setReachable(false);
    await(provider->create(provider->newProject(std::nullopt, "Offline", false, true, std::nullopt)));
    EXPECT_TRUE(fileBytes().isEmpty());

    setReachable(true);
    service.on("POST", QStringLiteral("/write/v1/workspaces/w1/projects"),
               Answer::error(400, 501, QStringLiteral("Refused")));
    failure(provider->create(provider->newProject(std::nullopt, "Online", false, true, std::nullopt)));
    EXPECT_EQ(eventsOf(fileRecords()), QStringList{QStringLiteral("Time Entry > Create New Project")});
}

using Collector = AnalyticsTest;

TEST_F(Collector, TheBootHandsItTheSessionsPropertiesThroughTheAnalyticsService) {
    recorder();
    await(provider->boot());

    const UsageAnalyticsCollector &collector = UsageAnalyticsCollector::shared();
    EXPECT_EQ(collector.userProperties().value("userID"), "user-1");
    EXPECT_EQ(collector.userProperties().value("workspaceID"), "w1");
    EXPECT_TRUE(collector.isCollectionEnabled());
}

} // namespace
} // namespace hv::test
