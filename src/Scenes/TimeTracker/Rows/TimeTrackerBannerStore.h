#pragma once

#include "Scenes/TimeTracker/Rows/TimeTrackerBannerView.h"

#include <QObject>
#include <QPointer>

#include <optional>

namespace hv {

class DataProvider;

// What the banner strip has to ask for: the application's update state, from the shell, and the service's
// acknowledgement of the screenshot notice. Each request runs to its end, also without the store; only the
// store's signals go with it. Main thread only.
class TimeTrackerBannerStore : public QObject {
    Q_OBJECT
public:
    using UpdateState = TimeTrackerBannerView::UpdateState;

    // The shell is not owned and may be null; it must outlive the update checks.
    TimeTrackerBannerStore(DataProvider &provider, TimeTrackerBannerView::Shell *shell, QObject *parent = nullptr);

    // Nothing without a shell.
    void checkForUpdate();
    // Nothing without a notice to mark.
    void markScreenshotNoticeRead();

signals:
    // Only when the check could be made: none when no update is needed, or none is known to have been neglected.
    void updateChecked(std::optional<UpdateState> state);
    // The service has the notice as read, and the session has forgotten it.
    void screenshotNoticeRead();

private:
    QPointer<DataProvider> m_provider;
    TimeTrackerBannerView::Shell *m_shell;
};

} // namespace hv
