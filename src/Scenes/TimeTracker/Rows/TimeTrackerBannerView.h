#pragma once

#include "Scenes/_Components/AppUpdateType.h"
#include "Scenes/_Components/BannerView.h"

#include <QCoroTask>
#include <QPointer>
#include <QWidget>

#include <optional>

class QVBoxLayout;

namespace hv {

class DataProvider;
class TimeTrackerBannerStore;

// The strip of notices under the timer bar, in this order: a lost connection, a locked workspace or a time-zone
// mismatch (one of them at a time); the screenshot-recording notice; a newer version of the application, graded
// by how long it has been neglected. It learns everything from the reachability monitor, the provider, four
// notifications and the shell's version check, which runs each time the strip comes on screen.
class TimeTrackerBannerView : public QWidget {
    Q_OBJECT
public:
    enum class ImportantNotification { noInternet, workspaceLockedOnRegion, timezoneMismatch };
    // The update's urgency, and the severity of an important notification.
    enum class UpdateState { normal, warning, error };

    // What the strip asks of the main window controller; without one, no version is checked and the buttons
    // that need it do nothing.
    class Shell {
    public:
        virtual ~Shell() = default;
        // No value when the check could not be made.
        virtual QCoro::Task<std::optional<AppUpdateType>> checkForAppUpdate() = 0;
        virtual std::optional<int> daysSinceUpdateNeglected() = 0;
        virtual void updateNow() = 0;
        virtual void openAccountPreferences() = 0;
    };

    static constexpr int spacing = 4;
    static constexpr int bottomSpace = 12;

    // The shell is not owned and may be null; it must outlive the strip's update checks.
    TimeTrackerBannerView(DataProvider &provider, Shell *shell = nullptr, QWidget *parent = nullptr);

    const std::optional<ImportantNotification> &importantNotification() const { return m_importantNotification; }
    const std::optional<QString> &screenshotMessage() const { return m_screenshotMessage; }
    const std::optional<UpdateState> &updateState() const { return m_updateState; }
    // The banners shown, in order.
    QList<BannerView *> banners() const;

    static BannerView::Level level(UpdateState state);
    static UpdateState severity(ImportantNotification notification);
    // 0 to 15 days: normal; 16 to 30: warning; anything else: error.
    static UpdateState updateStateForDays(int daysNeglected);
    // The locked workspace's text for an administrator or not.
    QString workspaceLockedTitle() const;

    // The rule for a change of reachability, and the check of the computer's zone against the profile's.
    void applyReachability(bool reachable);
    void checkTimeZone();
    // Dismisses the screenshot notice once the service has it as read.
    void dismissScreenshotNotice();
    // Shows the update notice the shell's version check asks for; a check that could not be made changes nothing.
    void checkForUpdate();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void setImportantNotification(std::optional<ImportantNotification> notification);
    void setScreenshotMessage(std::optional<QString> message);
    void setUpdateState(std::optional<UpdateState> state);
    void rebuild();

    QPointer<DataProvider> m_provider;
    Shell *m_shell;
    std::optional<ImportantNotification> m_importantNotification;
    std::optional<QString> m_screenshotMessage;
    std::optional<UpdateState> m_updateState;
    QVBoxLayout *m_stack = nullptr;
    QList<BannerView *> m_banners;
    TimeTrackerBannerStore *m_store;
};

} // namespace hv
