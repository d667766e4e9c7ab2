#include "Services/RunningEntryFixture.h"
#include "Services/ScreenshotsManager.h"

#include "Networking/LogCapture.h"
#include "Platform/ScreenCapture.h"
#include "Storage/CoreDataDBAdapter.h"

#include <QFileInfo>
#include <QImageReader>
#include <QTemporaryDir>

using namespace hv;
using namespace hv::test;

namespace {

using Environment = ServerConfigurationManager::Environment;

// Screens of the test's own size; nothing listed when `screens` is none.
class FakeScreenCapture final : public ScreenCapture {
public:
    std::optional<QList<QImage>> captureScreens() override {
        ++captures;
        return screens;
    }
    bool isAvailable() const override { return available; }
    QString unavailableReason() const override { return QStringLiteral("the test says so"); }

    std::optional<QList<QImage>> screens;
    bool available = true;
    int captures = 0;
};

QImage screenOf(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    return image;
}

class Screenshots : public RunningEntryTest {
protected:
    void SetUp() override {
        RunningEntryTest::SetUp();
        ScreenCapture::setInstance(&capture);
        capture.screens = QList<QImage>{screenOf(2560, 1440), screenOf(1280, 1024)};
        setScreenshots(true, false);
        screenshots = std::make_unique<ScreenshotsManager>(*provider, Environment::dev);
        screenshots->setUpload([this](DataProvider &) -> QCoro::Task<> {
            uploads.append(Clock::now());
            co_return;
        });
    }

    void TearDown() override {
        // Every manager goes while the time still runs, so that the passes they started end.
        screenshots.reset();
        delete provider->findChild<ScreenshotsManager *>();
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        ScreenCapture::setInstance(nullptr);
        RunningEntryTest::TearDown();
    }

    void setScreenshots(bool enabled, bool highResolution) {
        Workspace workspace = provider->workspace();
        workspace.settings.screenshotsEnabled = enabled;
        workspace.settings.highResolutionScreenshots = highResolution;
        provider->setWorkspace(workspace);
    }

    // An entry held as the running one, without the manager's own connections.
    void holdEntry(const QString &id = QStringLiteral("e1")) {
        manager->setRunning(TimeEntryTest::entry(id, Clock::now(), std::nullopt));
    }

    QList<Screenshot> stored(const QString &entryId = QStringLiteral("e1")) {
        return provider->dbAdapter().getScreenshots(entryId);
    }

    FakeScreenCapture capture;
    std::unique_ptr<ScreenshotsManager> screenshots;
    QList<QDateTime> uploads;
};

} // namespace

TEST_F(Screenshots, DelayFollowsTheEnvironment) {
    ScreenshotsManager production(*provider, Environment::prod);
    double lowest = 1000;
    double highest = 0;
    for (int i = 0; i < 2000; ++i) {
        const double delay = production.nextScreenshotDelay();
        EXPECT_EQ(delay, std::floor(delay));
        lowest = std::min(lowest, delay);
        highest = std::max(highest, delay);
    }
    EXPECT_EQ(lowest, 180);
    EXPECT_EQ(highest, 419);
    for (const Environment environment : {Environment::dev, Environment::feat, Environment::stage}) {
        EXPECT_EQ(ScreenshotsManager(*provider, environment).nextScreenshotDelay(), 20.0);
    }
    EXPECT_EQ(production.compressionRate(), 0.5);
}

TEST_F(Screenshots, ArmingTwiceKeepsOneTimerAndEachPassArmsTheNext) {
    holdEntry();
    LogCapture log;
    screenshots->startTakingScreenshots();
    screenshots->startTakingScreenshots();
    EXPECT_EQ(log.messages().count(QStringLiteral("Next screenshot will be taken in: 20.0 seconds.")), 1);
    EXPECT_EQ(log.messages().count(QStringLiteral("Entered: startTakingScreenshots")), 2);
    time.advance(19.9);
    EXPECT_EQ(capture.captures, 0);
    time.advance(0.1);
    EXPECT_EQ(capture.captures, 1);
    time.advance(1);
    EXPECT_TRUE(screenshots->isArmed());
    time.advance(20);
    EXPECT_EQ(capture.captures, 2);
}

TEST_F(Screenshots, TwoThumbnailScreensOfOnePass) {
    holdEntry();
    screenshots->startTakingScreenshots();
    time.advance(20);
    const QDateTime passStart = Clock::now();
    time.advance(2);
    const QList<Screenshot> rows = stored();
    ASSERT_EQ(rows.size(), 2);
    const QString second = QString::number(passStart.toSecsSinceEpoch());
    QStringList names{rows[0].name, rows[1].name};
    names.sort();
    EXPECT_EQ(names, (QStringList{"SC_" + second + "_1.jpg", "SC_" + second + "_2.jpg"}));
    for (const Screenshot &row : rows) {
        EXPECT_EQ(row.timestampGroup, passStart.toMSecsSinceEpoch());
        EXPECT_EQ(row.type, Screenshot::Kind::thumbnail);
        EXPECT_TRUE(row.id.contains(u':'));
        EXPECT_EQ(row.entryId, QStringLiteral("e1"));
        const QString path = row.absoluteUrl.toLocalFile();
        EXPECT_EQ(QFileInfo(path).absolutePath(), *ScreenshotsManager::screenshotsDirectory());
        EXPECT_EQ(QFileInfo(path).permissions(),
                  QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser | QFileDevice::WriteUser);
        QImageReader reader(path);
        EXPECT_EQ(reader.format(), QByteArray("jpeg"));
        EXPECT_EQ(reader.size(), row.name.endsWith(QStringLiteral("_1.jpg")) ? QSize(250, 140) : QSize(250, 200));
    }
    EXPECT_EQ(uploads, (QList<QDateTime>{passStart, passStart.addSecs(1)}));
}

TEST_F(Screenshots, HighResolutionKeepsTheScreensSize) {
    setScreenshots(true, true);
    holdEntry();
    screenshots->startTakingScreenshots();
    time.advance(20);
    const QList<Screenshot> rows = screenshots->takeScreenshots();
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0].type, Screenshot::Kind::highResolution);
    EXPECT_EQ(QImageReader(rows[0].absoluteUrl.toLocalFile()).size(), QSize(2560, 1440));
}

TEST_F(Screenshots, ThumbnailSizesAreTruncated) {
    EXPECT_EQ(ScreenshotsManager::thumbnail(screenOf(2560, 1440)).size(), QSize(250, 140));
    EXPECT_EQ(ScreenshotsManager::thumbnail(screenOf(1080, 1920)).size(), QSize(140, 250));
    EXPECT_EQ(ScreenshotsManager::thumbnail(screenOf(1920, 1080)).size(), QSize(250, 140));
    EXPECT_EQ(ScreenshotsManager::thumbnail(screenOf(100, 100)).size(), QSize(250, 250));
}

TEST_F(Screenshots, SwitchedOffInTheWorkspaceCancelsThePendingCapture) {
    screenshots.reset(); // the provider's own manager, with its connections
    holdEntry();
    screenshotManager(*provider).setUpload({});
    screenshotManager(*provider).startTakingScreenshots();
    ASSERT_TRUE(screenshotManager(*provider).isArmed());
    setScreenshots(false, false);
    EXPECT_FALSE(screenshotManager(*provider).isArmed());
    time.advance(60);
    EXPECT_EQ(capture.captures, 0);
    screenshotManager(*provider).startTakingScreenshots();
    EXPECT_FALSE(screenshotManager(*provider).isArmed());
    // A capture asks the setting again, whoever calls it.
    EXPECT_TRUE(screenshotManager(*provider).takeScreenshots().isEmpty());
    EXPECT_EQ(capture.captures, 0);
}

TEST_F(Screenshots, FollowsTheRunningEntry) {
    screenshots.reset();
    ScreenshotsManager &connected = screenshotManager(*provider);
    connected.setUpload({});
    holdEntry();
    EXPECT_TRUE(connected.isArmed());
    manager->clearRunning();
    EXPECT_FALSE(connected.isArmed());
    holdEntry();
    manager->clearRunning();
    connected.startTakingScreenshots();
    EXPECT_FALSE(connected.isArmed()) << "no entry runs";
    time.advance(60);
    EXPECT_EQ(capture.captures, 0);
}

TEST_F(Screenshots, PassWithoutARunningEntryCapturesNothingAndStops) {
    holdEntry();
    screenshots->startTakingScreenshots();
    manager->clearRunning(); // not connected to this manager: its timer still fires
    time.advance(20);
    EXPECT_EQ(capture.captures, 0);
    EXPECT_TRUE(uploads.isEmpty());
    EXPECT_FALSE(screenshots->isArmed());
}

TEST_F(Screenshots, UnreachableNetworkStoresButNeitherUploadsNorArmsAgain) {
    holdEntry();
    screenshots->startTakingScreenshots();
    setReachable(false);
    time.advance(25);
    EXPECT_EQ(stored().size(), 2);
    EXPECT_TRUE(uploads.isEmpty());
    EXPECT_FALSE(screenshots->isArmed());
    setReachable(true);
    holdEntry(QStringLiteral("e2"));
    screenshots->startTakingScreenshots();
    EXPECT_TRUE(screenshots->isArmed());
}

TEST_F(Screenshots, FailuresOfACaptureAreLoggedOrSkippedAndThePassArmsAgain) {
    holdEntry();
    LogCapture log;
    capture.screens.reset();
    EXPECT_TRUE(screenshots->takeScreenshots().isEmpty());
    EXPECT_TRUE(
        log.contains(QStringLiteral("Fail: Couldn't take SS. Can't get ActiveDisplayList. Error: the test says so")));
    capture.screens = QList<QImage>{QImage(), screenOf(640, 480)};
    const QList<Screenshot> rows = screenshots->takeScreenshots();
    ASSERT_EQ(rows.size(), 1) << "a screen without an image is skipped";
    EXPECT_TRUE(rows[0].name.endsWith(QStringLiteral("_2.jpg")));

    capture.screens.reset();
    screenshots->startTakingScreenshots();
    time.advance(21);
    EXPECT_TRUE(uploads.isEmpty());
    EXPECT_TRUE(screenshots->isArmed());
}

TEST_F(Screenshots, MissingPermissionIsToldWhenTheWorkspaceWantsScreenshots) {
    screenshots->checkScreenRecordingPermission();
    EXPECT_TRUE(notices.added.isEmpty());
    capture.available = false;
    setScreenshots(false, false);
    screenshots->checkScreenRecordingPermission();
    EXPECT_TRUE(notices.added.isEmpty());
    setScreenshots(true, false);
    screenshots->checkScreenRecordingPermission();
    ASSERT_EQ(notices.added.size(), 1);
    const UserNotificationRequest &notice = notices.added.first();
    EXPECT_EQ(notice.identifier, QStringLiteral("HourvaneScreenshot"));
    EXPECT_EQ(notice.title, QStringLiteral("Can't take screenshots"));
    EXPECT_EQ(notice.categoryIdentifier, QStringLiteral("SCREENSHOT"));
    EXPECT_EQ(notice.triggerDelay, 1.0);
    EXPECT_FALSE(notice.body.contains(QStringLiteral("System Preferences"))) << notice.body.toStdString();

    screenshots->checkScreenRecordingPermission();
    EXPECT_EQ(notices.added.size(), 1) << "the notice is shown once, not at every start of the timer";
}

// The session refuses every pass alike: the failure is logged once, and no capture is tried.
TEST_F(Screenshots, ASessionThatRefusesCaptureIsLoggedOnceAcrossPasses) {
    holdEntry();
    capture.available = false;
    LogCapture log;
    screenshots->startTakingScreenshots();
    time.advance(65);
    EXPECT_EQ(capture.captures, 0);
    EXPECT_EQ(log.messages().filter(QStringLiteral("Fail: Couldn't take SS")).size(), 1)
        << log.messages().join(u'\n').toStdString();
    EXPECT_TRUE(screenshots->isArmed());
}

// A record that names a file outside the screenshots folder (a tampered store) never removes it.
TEST_F(Screenshots, DeletingRemovesOnlyFilesOfTheScreenshotsFolder) {
    holdEntry();
    const QList<Screenshot> taken = screenshots->takeScreenshots();
    ASSERT_EQ(taken.size(), 2);
    QTemporaryDir elsewhere;
    const QString outside = elsewhere.filePath(QStringLiteral("notes.txt"));
    const QString nested = *ScreenshotsManager::screenshotsDirectory() + QStringLiteral("/Analytics/analytics.json");
    for (const QString &path : {outside, nested}) {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        Screenshot foreign = taken.first();
        foreign.id = QStringLiteral("10:00:00_") + QFileInfo(path).baseName();
        foreign.absoluteUrl = QUrl::fromLocalFile(path);
        provider->dbAdapter().add(foreign);
    }
    EXPECT_TRUE(provider->deleteScreenshots(QStringLiteral("e1")));
    EXPECT_TRUE(stored().isEmpty());
    for (const Screenshot &own : taken) {
        EXPECT_FALSE(QFile::exists(own.absoluteUrl.toLocalFile()));
    }
    EXPECT_TRUE(QFile::exists(outside));
    EXPECT_TRUE(QFile::exists(nested));

    Screenshot foreign = taken.first();
    foreign.absoluteUrl = QUrl::fromLocalFile(outside);
    provider->dbAdapter().add(foreign);
    EXPECT_TRUE(provider->dbAdapter().deleteAllScreenshots());
    EXPECT_TRUE(QFile::exists(outside));
}
