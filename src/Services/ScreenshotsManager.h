#pragma once

#include "ExtensionsAndHelpers/TaskHandle.h"
#include "Models/Screenshot.h"
#include "Networking/ServerConfigurationManager.h"

#include <QCoroTask>
#include <QImage>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <optional>

namespace hv {

class DataProvider;
class ScreenCapture;

// Screenshots of every screen while an entry runs and the workspace wants them: a one-shot timer, armed again
// at the end of each capture pass, takes the screens at random moments around the interval; each image becomes
// a JPEG file in the application's folder (readable by the user only) and a stored record for the upload. A
// pass that finds the network unreachable at one of its upload triggers ends without arming again; capture
// resumes when an entry next becomes the running one. Switching screenshots off in the workspace cancels a
// pending capture, and every capture asks the setting again first.
//
// Every time is read through Clock and the timer and sleeps run on the task timer. Main thread only.
class ScreenshotsManager : public QObject {
    Q_OBJECT
public:
    static constexpr const char *requestIdentifier = "HourvaneScreenshot";
    static constexpr const char *categoryIdentifier = "SCREENSHOT";
    static constexpr int thumbnailSide = 250;

    // Starts the upload of the stored screenshots and ends when it has.
    using Upload = std::function<QCoro::Task<>(DataProvider &provider)>;

    // A child of the provider, holding it weakly; use screenshotManager(provider). No timer yet.
    explicit ScreenshotsManager(DataProvider &provider, ServerConfigurationManager::Environment environment =
                                                            ServerConfigurationManager::environment());
    ~ScreenshotsManager() override;

    // The upload that each capture sets off; none sets off nothing.
    void setUpload(Upload upload) { m_upload = std::move(upload); }

    int interval() const { return m_interval; }
    int tolerance() const { return m_tolerance; }
    double compressionRate() const { return m_compressionRate; }
    bool isArmed() const { return m_screenshotTimer.has_value(); }
    // The current workspace's setting; false without the provider.
    bool screenshotsEnabled() const;

    // Arms the capture timer when it should run, and cancels it when it should not.
    void startTakingScreenshots();
    void stopTakingScreenshots();
    // Warns with a notice, once, when the workspace wants screenshots and the session lets none be taken.
    void checkScreenRecordingPermission();
    // Captures, stores and writes every screen; the records made.
    QList<Screenshot> takeScreenshots();
    // Seconds from the interval less the tolerance up to, not including, the interval plus the tolerance.
    double nextScreenshotDelay() const;
    // One pass: the capture, its upload triggers and the next arming.
    void captureAndUpload();
    bool hasScreenRecordingPermission() const;
    void showScreenRecordingWarning();

    // The folder of the image files, created (readable by the user only) when missing.
    static std::optional<QString> screenshotsDirectory();
    // The image with its longer side 250 pixels.
    static QImage thumbnail(const QImage &image);

private:
    QCoro::Task<> uploadAfterCapture(TaskHandle task);
    void cancelTimer();
    bool isEntryRunning() const;

    QPointer<DataProvider> m_provider;
    const int m_interval;
    const int m_tolerance;
    const double m_compressionRate = 0.5;
    std::optional<TaskHandle> m_screenshotTimer;
    Upload m_upload;
    mutable bool m_unavailableLogged = false;
    bool m_captureFailureLogged = false;
    bool m_warningShown = false;
};

// The provider's screenshots, made on first use; they follow the running-entry manager and the workspace's
// setting from then on.
ScreenshotsManager &screenshotManager(DataProvider &provider);

} // namespace hv
