#include "Services/AutotrackerManager.h"

#include "Data/DataProvider.h"
#include "ExtensionsAndHelpers/Clock.h"
#include "ExtensionsAndHelpers/Extensions/DateArithmetic.h"
#include "ExtensionsAndHelpers/HelperFunctions.h"
#include "ExtensionsAndHelpers/Localization.h"
#include "ExtensionsAndHelpers/Logger.h"
#include "ExtensionsAndHelpers/NotificationCenter.h"
#include "ExtensionsAndHelpers/NotificationNames.h"
#include "ExtensionsAndHelpers/TaskTimer.h"
#include "Platform/ApplicationScripts.h"
#include "Platform/InputActivityMonitor.h"

#include <QCborMap>

namespace hv {

namespace {

QString key(const char *name) {
    return QString::fromLatin1(name);
}

// The stored map when every name and colour in it is a text; anything else counts as no map.
QHash<QString, QString> storedColors(const UserDefaults &defaults) {
    QHash<QString, QString> colors;
    const auto stored = defaults.dictionaryForKey(key(AutotrackerManager::dataColorsKey));
    if (!stored) {
        return colors;
    }
    for (auto it = stored->constBegin(); it != stored->constEnd(); ++it) {
        if (!it.key().isString() || !it.value().isString()) {
            return {};
        }
        colors.insert(it.key().toString(), it.value().toString());
    }
    return colors;
}

} // namespace

AutotrackerManager::AutotrackerManager(DataProvider *provider, UserDefaults &defaults, GlobalSettings::AppType appType)
    : m_provider(provider), m_defaults(defaults), m_appType(appType), m_scripts(&ApplicationScripts::instance()),
      m_inputActivity(&InputActivityMonitor::instance()), m_timeWhenLastActive(Clock::now()),
      m_autotrackerDataColors(storedColors(defaults)),
      m_minTrackerDetectionTime(60, key(minTrackerDetectionTimeKey), defaults),
      m_trackURLEnabled(false, key(trackURLEnabledKey), defaults),
      m_hideAddedItems(true, key(hideAddedItemsKey), defaults),
      m_timelineAutotrackerEnabled(defaults.optionalBool(key(timelineAutotrackerEnabledKey)).value_or(false)),
      m_groupViewHidden(defaults.boolForKey(key(groupViewHiddenKey)), key(groupViewHiddenKey), defaults),
      m_groupByDescription(defaults.boolForKey(key(groupByDescriptionKey)), key(groupByDescriptionKey), defaults) {}

AutotrackerManager::~AutotrackerManager() {
    if (m_timerForAutotracking) {
        m_timerForAutotracking->cancel();
    }
}

void AutotrackerManager::install(DataProvider &provider) {
    provider.services().makeAutotrackerManager = [](DataProvider &owner) {
        return std::make_shared<AutotrackerManager>(&owner);
    };
}

FrontWindowReader &AutotrackerManager::frontWindow() {
    if (!m_frontWindow) {
        m_frontWindow = &FrontWindowReader::instance();
    }
    return *m_frontWindow;
}

QString autotrackerUnavailableText() {
    return localized("This desktop session does not show Hourvane Desktop the windows of other applications, so "
                     "the Auto Tracker cannot record your activity here.");
}

bool AutotrackerManager::canSeeOtherWindows() const {
    return m_frontWindow ? m_frontWindow->isAvailable() : FrontWindowReader::sessionMayShowOtherWindows();
}

QDateTime AutotrackerManager::truncatedNow() {
    return withoutFractionalSeconds(Clock::now());
}

void AutotrackerManager::setTimelineAutotrackerEnabled(bool enabled) {
    m_timelineAutotrackerEnabled = enabled;
    if (!armRecording(enabled)) {
        return;
    }
    if (!enabled) {
        disableAutotracker();
    }
    m_defaults.setBool(enabled, key(timelineAutotrackerEnabledKey));
}

bool AutotrackerManager::armRecording(bool enabled) {
    if (m_appType == GlobalSettings::AppType::AppStore) {
        disableAutotracker();
        return false;
    }
    setIsIdleModeEnabledForAutotracker(enabled);
    NotificationCenter::defaultCenter().post(NotificationName::autotrackerToggled);
    if (enabled) {
        enableAutotracker();
    }
    return true;
}

void AutotrackerManager::setIsIdleModeEnabledForAutotracker(bool enabled) {
    m_isIdleModeEnabledForAutotracker = enabled;
    updateInputMonitors();
}

void AutotrackerManager::logMoment() {
    Logger::log(QStringLiteral("TEST: Datum: ") + Clock::now().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss +0000")),
                Logger::Level::info);
}

void AutotrackerManager::enableAutotracker() {
    if (!frontWindow().isAvailable()) {
        if (!std::exchange(m_unavailableReaderLogged, true)) {
            Logger::log(QStringLiteral("The automatic tracker stays off: it cannot see which window is in front (%1)")
                            .arg(frontWindow().unavailableReason()),
                        Logger::Level::warning);
        }
        return;
    }
    m_recordingStartedDate = truncatedNow();
    isAccessibilityTrusted(true);
    logMoment();
    Logger::log(QStringLiteral("Success: enableAutotracker"), Logger::Level::info);
    // One observer however often recording is enabled (a wake without a sleep before it, the switch set again):
    // a second one would record every activation twice.
    if (!m_activationObserver) {
        m_activationObserver = connect(&frontWindow(), &FrontWindowReader::applicationActivated, this,
                                       &AutotrackerManager::applicationDidActivate);
    }
}

void AutotrackerManager::disableAutotracker() {
    logMoment();
    Logger::log(QStringLiteral("Success: disableAutotracker"), Logger::Level::info);
    if (m_timerForAutotracking) {
        m_timerForAutotracking->cancel();
        m_timerForAutotracking.reset();
    }
    m_currentlyWorkingOnItem.reset();
    m_recordingStartedDate.reset();
    disconnect(m_activationObserver);
    m_activationObserver = {};
}

void AutotrackerManager::resumeAfterWake() {
    armRecording(m_timelineAutotrackerEnabled);
}

void AutotrackerManager::suspendForSleep() {
    if (m_appType == GlobalSettings::AppType::Standalone) {
        stopInputMonitors();
    }
    disableAutotracker();
}

void AutotrackerManager::applicationDidActivate(const RunningApplication &application) {
    // Observed on the next turn of the main loop, after the reader has finished with its event; not when
    // recording was disabled in between, which would start the sampling again.
    QMetaObject::invokeMethod(
        this,
        [this, application] {
            if (isObservingActivations()) {
                watch(application);
            }
        },
        Qt::QueuedConnection);
}

void AutotrackerManager::watch(const std::optional<RunningApplication> &application) {
    if (application) {
        const QString name = application->localizedName.value_or(QStringLiteral("Unknown name"));
        const QString bundleId = application->bundleIdentifier.value_or(QStringLiteral("Unknown bundleId"));
        const double sinceInput = double(m_timeWhenLastActive.msecsTo(Clock::now())) / 1000.0;
        collectWindowDetails(name, bundleId, application->icon, sinceInput < 10.0);
    }
    if (m_timerForAutotracking) {
        m_timerForAutotracking->cancel();
    }
    QPointer<AutotrackerManager> self(this);
    m_timerForAutotracking = timer(
        double(timeIntervalForAutotrackingConstant), true,
        [self, application] {
            if (self) {
                self->sample(application);
            }
        },
        this);
}

void AutotrackerManager::sample(const std::optional<RunningApplication> &application) {
    if (!application) {
        return;
    }
    collectWindowDetails(application->localizedName.value_or(QStringLiteral("Unknown name")),
                         application->bundleIdentifier.value_or(QStringLiteral("Unknown bundleId")), application->icon,
                         false);
}

void AutotrackerManager::updateInputMonitors() {
    if (m_appType == GlobalSettings::AppType::Standalone && m_isIdleModeEnabledForAutotracker) {
        startInputMonitors();
    } else {
        stopInputMonitors();
    }
}

void AutotrackerManager::startInputMonitors() {
    stopInputMonitors();
    m_inputMonitor = m_inputActivity->addMonitor([this] { inputActivityDetected(); });
}

void AutotrackerManager::stopInputMonitors() {
    m_inputMonitor.reset();
}

void AutotrackerManager::inputActivityDetected() {
    const QDateTime now = truncatedNow();
    const double silence = double(m_timeWhenLastActive.msecsTo(now)) / 1000.0;
    if (silence > minimumIdleTimeForDetection && m_currentlyWorkingOnItem) {
        m_currentlyWorkingOnItem->addIdleTime(silence);
    }
    m_timeWhenLastActive = now;
}

} // namespace hv
