#include "Data/TimeEntryFixture.h"
#include "ExtensionsAndHelpers/Clock.h"
#include "ExtensionsAndHelpers/Extensions/FileManager.h"
#include "ExtensionsAndHelpers/TaskTimer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace hv::test {
namespace {

// The upload's pauses in virtual time: a run's sleeps end when the test moves the time on, so a pause is read
// back exactly, however slowly the machine answers.
class ScreenshotUpload : public TimeEntryTest {
protected:
    void SetUp() override {
        TimeEntryTest::SetUp();
        DataProviderTest::addServiceEntry(QStringLiteral("e-1"), -3600, std::nullopt);
        service.on("POST", uploadPath, StandInService::Route{[this](const RecordedRequest &) {
                       attempts.append(Clock::now());
                       return answers.isEmpty()
                                  ? Answer::json(QJsonObject{{QStringLiteral("id"), QStringLiteral("s")}}, 201)
                                  : answers.takeFirst();
                   }});
        // Waits the fixture armed are no sleep of a run.
        othersWaits = time.pendingWaits();
        // The folder lives as long as the process: images an earlier test left would stand in for missing ones.
        const QDir folder(screenshotsDirectory().value_or(home.path()));
        for (const QString &name : folder.entryList({QStringLiteral("SC_*.jpg")}, QDir::Files)) {
            QFile::remove(folder.filePath(name));
        }
    }

    // Runs the work to its end, moving the time on a second at a time whenever it sleeps; an upload on its way
    // waits for its answer, not for the time.
    void runToEnd(QCoro::Task<> work) {
        bool ended = false;
        QCoro::Task<> watched = [](QCoro::Task<> inner, bool &done) -> QCoro::Task<> {
            co_await std::move(inner);
            done = true;
        }(std::move(work), ended);
        while (!ended) {
            ASSERT_TRUE(spinUntil([&] { return ended || time.pendingWaits() > othersWaits; }));
            if (!ended) {
                time.advance(1);
            }
        }
    }

    // A capture of e-1 stored with its image file; without a ":" in its id it counts as uploaded.
    Screenshot stored(const QString &id, bool withFile = true, qint64 ageSeconds = 0) {
        // Only files of the screenshots folder are ever removed.
        const QString folder = screenshotsDirectory().value_or(home.path());
        EXPECT_TRUE(QDir().mkpath(folder));
        const QString file = folder + QStringLiteral("/SC_%1_1.jpg").arg(++serial);
        if (withFile) {
            QFile image(file);
            EXPECT_TRUE(image.open(QIODevice::WriteOnly));
            image.write("\xff\xd8\xff\xd9");
        }
        const Screenshot screenshot{id, QStringLiteral("e-1"), Clock::now().addSecs(-ageSeconds),
                                    QFileInfo(file).fileName(), QUrl::fromLocalFile(file)};
        provider->add(screenshot);
        return screenshot;
    }

    QStringList storedIds() { return idsOf(store().getScreenshots(QStringLiteral("e-1"))); }

    // The seconds between one attempt and the next, rounded down.
    QList<qint64> pauses() const {
        QList<qint64> seconds;
        for (qsizetype i = 1; i < attempts.size(); ++i) {
            seconds.append(attempts.at(i - 1).secsTo(attempts.at(i)));
        }
        return seconds;
    }

    static Answer failing() { return Answer::error(500, 500, QStringLiteral("Unavailable")); }

    const QString uploadPath = QStringLiteral("/screenshots/v1/workspaces/w1/time-entries/e-1/screenshots");
    VirtualTime time{QDateTime::currentDateTimeUtc()};
    std::size_t othersWaits = 0;
    QList<Answer> answers;
    QList<QDateTime> attempts;
    LogCapture log;
    int serial = 0;
};

TEST_F(ScreenshotUpload, FailuresAreCountedAcrossScreenshotsAndRetriedTenSecondsApartUntilTheRunGivesUp) {
    const Screenshot first = stored(QStringLiteral("10:00:00_first"));
    answers = {failing(), failing(), Answer::json(QJsonObject{{QStringLiteral("id"), QStringLiteral("s")}}, 201),
               failing(), failing(), failing(),
               failing()};

    runToEnd(provider->syncScreenshots());
    const QStringList afterFirst = storedIds();
    const Screenshot second = stored(QStringLiteral("10:00:01_second"));
    // The counter went back to 0 with the success; the second one fails three times more before the run ends.
    answers.prepend(failing());
    attempts.clear();
    log.clear();
    runToEnd(provider->syncScreenshots());

    EXPECT_TRUE(afterFirst.isEmpty());
    EXPECT_FALSE(QFile::exists(first.absoluteUrl.toLocalFile()));
    const QStringList errors = log.messages().filter(QStringLiteral("Screenshot error "));
    ASSERT_EQ(errors.size(), 4);
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(errors.at(i).endsWith(QStringLiteral(" - Attempt number ") + QString::number(i + 1)))
            << errors.at(i).toStdString();
    }
    EXPECT_TRUE(errors.last().endsWith(QStringLiteral(" - Upload aborted")));
    ASSERT_EQ(attempts.size(), 4);
    EXPECT_EQ(pauses(), (QList<qint64>{10, 10, 10}));
    EXPECT_EQ(provider->synchronizationConfig().screenshotErrorCounter, 0);
    EXPECT_EQ(storedIds(), QStringList{second.id});
}

TEST_F(ScreenshotUpload, AThrottledUploadPausesAMinuteWithoutCountingOrLogging) {
    const Screenshot screenshot = stored(QStringLiteral("10:00:00_first"));
    provider->synchronizationConfig().screenshotErrorCounter = 2;
    answers = {Answer::error(429, 429, QStringLiteral("Too many requests"))};

    runToEnd(provider->syncScreenshots());

    EXPECT_EQ(pauses(), QList<qint64>{60});
    EXPECT_TRUE(log.messages().filter(QStringLiteral("Screenshot error")).isEmpty());
    EXPECT_EQ(provider->synchronizationConfig().screenshotErrorCounter, 0);
    EXPECT_TRUE(storedIds().isEmpty());
}

TEST_F(ScreenshotUpload, OnlyPendingScreenshotsWithTheirImagesAndFromTheLastDayAreSent) {
    const Screenshot uploaded = stored(QStringLiteral("s-uploaded"));
    stored(QStringLiteral("10:00:00_nofile"), false);
    stored(QStringLiteral("10:00:01_old"), true, 86400 + 60);

    await(provider->syncScreenshots());

    EXPECT_TRUE(attempts.isEmpty());
    EXPECT_EQ(storedIds(), QStringList{uploaded.id});
    EXPECT_TRUE(log.messages().filter(QStringLiteral("Screenshot error")).isEmpty());
}

TEST_F(ScreenshotUpload, ATriggerDuringARunReturnsAtOnceAndTheRunTakesWhatWasStoredMeanwhile) {
    stored(QStringLiteral("10:00:00_first"));
    answers = {failing()};
    QCoro::Task<> run = provider->syncScreenshots();
    ASSERT_TRUE(spinUntil([&] { return attempts.size() == 1; }));

    await(provider->syncScreenshots());
    EXPECT_TRUE(provider->synchronizationConfig().syncingScreenshots);
    EXPECT_EQ(attempts.size(), 1);
    stored(QStringLiteral("10:00:01_second"));
    runToEnd(std::move(run));

    EXPECT_EQ(attempts.size(), 3);
    EXPECT_TRUE(storedIds().isEmpty());
    EXPECT_FALSE(provider->synchronizationConfig().syncingScreenshots);
}

} // namespace
} // namespace hv::test
