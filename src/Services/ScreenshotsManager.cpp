#include "Services/ScreenshotsManager.h"

#include "Data/DataProvider.h"
#include "ExtensionsAndHelpers/Clock.h"
#include "ExtensionsAndHelpers/Extensions/FileManager.h"
#include "ExtensionsAndHelpers/Launch.h"
#include "ExtensionsAndHelpers/Localization.h"
#include "ExtensionsAndHelpers/Logger.h"
#include "ExtensionsAndHelpers/OfflineId.h"
#include "ExtensionsAndHelpers/TaskTimer.h"
#include "Networking/ReachabilityManager.h"
#include "Platform/ScreenCapture.h"
#include "Platform/UserNotificationCenter.h"
#include "Services/NotificationDelivery.h"
#include "Services/RunningTimeEntryManager.h"
#include "Storage/CoreDataDBAdapter.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>

#include <algorithm>

namespace hv {

namespace {

using Environment = ServerConfigurationManager::Environment;

int intervalIn(Environment environment) {
    return environment == Environment::prod ? 300 : 20;
}

int toleranceIn(Environment environment) {
    return environment == Environment::prod ? 120 : 0;
}

} // namespace

ScreenshotsManager::ScreenshotsManager(DataProvider &provider, Environment environment)
    : QObject(&provider), m_provider(&provider), m_interval(intervalIn(environment)),
      m_tolerance(toleranceIn(environment)) {}

ScreenshotsManager::~ScreenshotsManager() {
    cancelTimer();
}

ScreenshotsManager &screenshotManager(DataProvider &provider) {
    auto *manager = provider.findChild<ScreenshotsManager *>(QString(), Qt::FindDirectChildrenOnly);
    if (!manager) {
        manager = new ScreenshotsManager(provider);
        manager->setUpload([](DataProvider &owner) { return owner.syncScreenshots(); });
        RunningTimeEntryManager &running = runningTimeEntryManager(provider);
        QObject::connect(&running, &RunningTimeEntryManager::startTakingScreenshots, manager,
                         &ScreenshotsManager::startTakingScreenshots);
        QObject::connect(&running, &RunningTimeEntryManager::stopTakingScreenshots, manager,
                         &ScreenshotsManager::stopTakingScreenshots);
        QObject::connect(&running, &RunningTimeEntryManager::checkScreenRecordingPermission, manager,
                         &ScreenshotsManager::checkScreenRecordingPermission);
        // A workspace that stops wanting screenshots gets no further capture.
        QObject::connect(&provider, &DataProvider::workspaceChanged, manager, [manager] {
            if (!manager->screenshotsEnabled()) {
                manager->stopTakingScreenshots();
            }
        });
    }
    return *manager;
}

bool ScreenshotsManager::screenshotsEnabled() const {
    return m_provider && m_provider->workspace().settings.screenshotsEnabled;
}

bool ScreenshotsManager::isEntryRunning() const {
    return m_provider && runningTimeEntryManager(*m_provider).isRunning();
}

void ScreenshotsManager::cancelTimer() {
    if (m_screenshotTimer) {
        m_screenshotTimer->cancel();
        m_screenshotTimer.reset();
    }
}

void ScreenshotsManager::startTakingScreenshots() {
    if (!m_provider) {
        return;
    }
    Logger::log(QStringLiteral("Entered: startTakingScreenshots"), Logger::Level::info);
    if (!screenshotsEnabled() || !isEntryRunning()) {
        cancelTimer();
        return;
    }
    if (m_screenshotTimer) {
        return;
    }
    const double delay = nextScreenshotDelay();
    Logger::log(QStringLiteral("Next screenshot will be taken in: %1 seconds.").arg(QString::number(delay, 'f', 1)),
                Logger::Level::info);
    m_screenshotTimer = timer(
        delay, false,
        [self = QPointer(this)] {
            if (self) {
                self->captureAndUpload();
            }
        },
        this);
}

void ScreenshotsManager::stopTakingScreenshots() {
    cancelTimer();
}

double ScreenshotsManager::nextScreenshotDelay() const {
    const int lower = m_interval - m_tolerance;
    const int span = 2 * m_tolerance;
    return double(lower + (span > 0 ? int(QRandomGenerator::global()->bounded(quint32(span))) : 0));
}

void ScreenshotsManager::captureAndUpload() {
    m_screenshotTimer.reset();
    launch([this](TaskHandle task) { return uploadAfterCapture(task); }, this);
}

// The triggers come 0, 1, 3, 6 ... seconds after the capture, one per image; the upload itself lets one run go
// at a time.
QCoro::Task<> ScreenshotsManager::uploadAfterCapture(TaskHandle task) {
    const QPointer<ScreenshotsManager> self(this);
    const QPointer<DataProvider> provider = m_provider;
    const qsizetype captured = takeScreenshots().size();
    for (qsizetype i = 0; i < captured; ++i) {
        try {
            QCoro::Task<> pause = sleep(double(i), task);
            co_await std::move(pause);
        } catch (const CancellationError &) {
        }
        if (!self || !provider) {
            co_return;
        }
        if (!provider->reachability().isReachable()) {
            co_return;
        }
        if (m_upload) {
            launch([upload = m_upload, provider]() -> QCoro::Task<> { return upload(*provider); }, provider);
        }
    }
    if (self) {
        startTakingScreenshots();
    }
}

QList<Screenshot> ScreenshotsManager::takeScreenshots() {
    if (!m_provider || !screenshotsEnabled()) {
        return {};
    }
    const std::optional<TimeEntry> entry = runningTimeEntryManager(*m_provider).entry();
    if (!entry) {
        return {};
    }
    ScreenCapture &capture = ScreenCapture::instance();
    if (!capture.isAvailable()) {
        // The session will not change its mind between passes: the log says it once, not at every interval.
        if (!std::exchange(m_captureFailureLogged, true)) {
            Logger::log(QStringLiteral("Fail: Couldn't take SS. Can't get ActiveDisplayList. Error: ") +
                            capture.unavailableReason(),
                        Logger::Level::error);
        }
        return {};
    }
    const std::optional<QList<QImage>> screens = capture.captureScreens();
    if (!screens) {
        Logger::log(QStringLiteral("Fail: Couldn't take SS. Can't get ActiveDisplayList. Error: ") +
                        capture.unavailableReason(),
                    Logger::Level::error);
        return {};
    }
    if (screens->isEmpty()) {
        return {};
    }
    const std::optional<QString> folder = screenshotsDirectory();
    if (!folder) {
        Logger::log(QStringLiteral("Fail: Couldn't take SS. The screenshots folder cannot be made."),
                    Logger::Level::error);
        return {};
    }
    const qint64 timestampGroup = Clock::now().toMSecsSinceEpoch();
    const bool highResolution = m_provider->workspace().settings.highResolutionScreenshots;
    QList<Screenshot> taken;
    for (qsizetype i = 0; i < screens->size(); ++i) {
        const QImage &screen = screens->at(i);
        if (screen.isNull()) {
            continue;
        }
        const QImage image = highResolution ? screen : thumbnail(screen);
        const QDateTime now = Clock::now();
        Screenshot screenshot;
        screenshot.id = generateOfflineId();
        screenshot.entryId = entry->id;
        screenshot.dateCreated = now;
        screenshot.name = QStringLiteral("SC_%1_%2.jpg").arg(now.toSecsSinceEpoch()).arg(i + 1);
        screenshot.absoluteUrl = QUrl::fromLocalFile(*folder + u'/' + screenshot.name);
        screenshot.type = highResolution ? Screenshot::Kind::highResolution : Screenshot::Kind::thumbnail;
        screenshot.timestampGroup = timestampGroup;
        taken.append(screenshot);
        m_provider->add(screenshot);
        if (!writeJpeg(image, int(m_compressionRate * 100), screenshot.absoluteUrl.toLocalFile())) {
            return {};
        }
    }
    return taken;
}

std::optional<QString> ScreenshotsManager::screenshotsDirectory() {
    const std::optional<QString> folder = hv::screenshotsDirectory();
    if (!folder || !QDir().mkpath(*folder)) {
        return std::nullopt;
    }
    QFile::setPermissions(*folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return folder;
}

// The longer side is set, not computed: in floating point 1920 × (250 / 1920) falls short of 250.
QImage ScreenshotsManager::thumbnail(const QImage &image) {
    const int longer = std::max(image.width(), image.height());
    const float scale = float(thumbnailSide) / float(longer);
    const auto side = [&](int length) { return length == longer ? thumbnailSide : int(float(length) * scale); };
    return image.scaled(side(image.width()), side(image.height()), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

void ScreenshotsManager::checkScreenRecordingPermission() {
    // Once for the session: a notice at every start of the timer would tell nothing new.
    if (!m_warningShown && screenshotsEnabled() && !hasScreenRecordingPermission()) {
        m_warningShown = true;
        showScreenRecordingWarning();
    }
}

bool ScreenshotsManager::hasScreenRecordingPermission() const {
    const ScreenCapture &capture = ScreenCapture::instance();
    if (capture.isAvailable()) {
        return true;
    }
    if (!std::exchange(m_unavailableLogged, true)) {
        Logger::log(QStringLiteral("Screenshots cannot be taken: %1").arg(capture.unavailableReason()),
                    Logger::Level::warning);
    }
    return false;
}

void ScreenshotsManager::showScreenRecordingWarning() {
    UserNotificationRequest request;
    request.identifier = QString::fromLatin1(requestIdentifier);
    request.title = localized("Can't take screenshots");
    request.body = localized("This desktop session lets no program take pictures of the screen in the background, "
                             "so no screenshots are taken while the timer runs.");
    request.categoryIdentifier = QString::fromLatin1(categoryIdentifier);
    request.playsSound = true;
    request.triggerDelay = 1.0;
    UserNotificationCenter::current().add(request, reportDeliveryError);
}

} // namespace hv
