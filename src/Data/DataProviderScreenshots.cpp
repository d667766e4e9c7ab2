#include "Data/DataProvider.h"

#include "ExtensionsAndHelpers/Extensions/FileManager.h"

#include "ExtensionsAndHelpers/Logger.h"
#include "ExtensionsAndHelpers/TaskTimer.h"
#include "Networking/NetworkManager.h"
#include "Storage/CoreDataDBAdapter.h"

#include <QFile>

namespace hv {

namespace {

// Consecutive failures after which a run gives up until the next trigger, and the pauses of a run.
constexpr int maximumAttempts = 3;
constexpr TimeInterval retryPause = 10;
constexpr TimeInterval throttlePause = 60;

bool hasImageFile(const Screenshot &screenshot) {
    return screenshot.absoluteUrl.isLocalFile() && QFile::exists(screenshot.absoluteUrl.toLocalFile());
}

// Only files of the screenshots folder: the stored address is not trusted to point there.
bool deleteFile(const QUrl &url) {
    return isScreenshotFile(url) && QFile::remove(url.toLocalFile());
}

QString describe(const std::exception &error) {
    return QString::fromUtf8(error.what());
}

} // namespace

void DataProvider::add(const Screenshot &screenshot) {
    m_dbAdapter->add(screenshot);
}

QCoro::Task<> DataProvider::syncScreenshots() {
    deleteOldScreenshots();
    QCoro::Task<> upload = uploadScreenshotsUnlessRunning();
    co_await std::move(upload);
}

// Checked and set without a suspension in between, so two triggers on the main thread never both get through.
QCoro::Task<> DataProvider::uploadScreenshotsUnlessRunning() {
    if (m_synchronizationConfig.syncingScreenshots) {
        co_return;
    }
    m_synchronizationConfig.syncingScreenshots = true;
    const SessionGuard guard = SessionGuard::acrossSessions(this);
    QCoro::Task<> run = uploadScreenshots();
    co_await std::move(run);
    if (guard) {
        guard->m_synchronizationConfig.syncingScreenshots = false;
    }
}

// One screenshot at a time; a failure is tried again 10 s later, three times in a row at most, and a throttled
// upload pauses the run for a minute without counting. A failure of no known kind is counted too, and its
// screenshot is passed over for the rest of the run: tried again at once, it could fail again without a pause.
QCoro::Task<> DataProvider::uploadScreenshots() {
    const SessionGuard guard = SessionGuard::acrossSessions(this);
    int &errorCounter = m_synchronizationConfig.screenshotErrorCounter;
    QSet<QString> passedOver;
    while (guard) {
        const std::optional<Screenshot> screenshot = pendingScreenshot(passedOver);
        if (!screenshot) {
            co_return;
        }
        // Without its image the record could never be uploaded and would hold up every one behind it.
        if (!hasImageFile(*screenshot)) {
            Logger::log(QStringLiteral("Screenshot without its image file dropped: ") + screenshot->id,
                        Logger::Level::warning);
            m_dbAdapter->deleteScreenshot(screenshot->id);
            continue;
        }
        std::optional<HourvaneError> failure;
        try {
            QCoro::Task<> sending = upload(*screenshot);
            co_await std::move(sending);
        } catch (const HourvaneError &error) {
            failure = error;
        } catch (const std::exception &error) {
            failure = HourvaneError::unknown(describe(error));
            passedOver.insert(screenshot->id);
        }
        if (!guard) {
            co_return;
        }
        if (!failure) {
            deleteScreenshot(*screenshot);
            errorCounter = 0;
            continue;
        }
        if (failure->isServerError(HourvaneError::Server::tooManyRequests)) {
            errorCounter = 0;
            co_await sleep(throttlePause);
            continue;
        }
        if (++errorCounter > maximumAttempts) {
            errorCounter = 0;
            Logger::log(QStringLiteral("Screenshot error ") + describe(*failure) + QStringLiteral(" - Upload aborted"),
                        Logger::Level::error);
            co_return;
        }
        Logger::log(QStringLiteral("Screenshot error ") + describe(*failure) + QStringLiteral(" - Attempt number ") +
                        QString::number(errorCounter),
                    Logger::Level::error);
        co_await sleep(retryPause);
    }
}

QCoro::Task<> DataProvider::upload(Screenshot screenshot) {
    requireReachable();
    const QString workspaceId = m_workspace.id;
    QCoro::Task<ScreenshotResponse> sending = m_networkManager->uploadScreenshot(workspaceId, std::move(screenshot));
    co_await std::move(sending);
}

std::optional<Screenshot> DataProvider::pendingScreenshot(const QSet<QString> &passedOver) {
    return m_dbAdapter->getFirstPendingScreenshot(passedOver);
}

bool DataProvider::deleteScreenshot(const Screenshot &screenshot) {
    deleteFile(screenshot.absoluteUrl);
    return m_dbAdapter->deleteScreenshot(screenshot.id);
}

void DataProvider::deleteOldScreenshots() {
    m_dbAdapter->deleteScreenshotsOlderThanOneDay();
}

} // namespace hv
