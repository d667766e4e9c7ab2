/*
 * Runs the banners' two asynchronous jobs, the update check and marking the screenshot notice as
 * read, and reports their results by signals. Each job starts a coroutine that holds a guarded
 * pointer to the store and tests it after waiting, since the store may be destroyed meanwhile.
 */
#include "Scenes/TimeTracker/Rows/TimeTrackerBannerStore.h"

#include "Data/DataProvider.h"
#include "ExtensionsAndHelpers/Launch.h"

namespace hv {

TimeTrackerBannerStore::TimeTrackerBannerStore(DataProvider &provider, TimeTrackerBannerView::Shell *shell,
                                               QObject *parent)
    : QObject(parent), m_provider(&provider), m_shell(shell) {}

void TimeTrackerBannerStore::checkForUpdate() {
    if (!m_shell) {
        return;
    }
    launch(
        [self = QPointer(this), shell = m_shell]() -> QCoro::Task<> {
            QCoro::Task<std::optional<AppUpdateType>> check = shell->checkForAppUpdate();
            const std::optional<AppUpdateType> outcome = co_await std::move(check);
            // No outcome means no signal, so listeners keep what they had; an update that is not
            // needed does signal, with an empty state.
            if (!self || !outcome) {
                co_return;
            }
            if (*outcome == AppUpdateType::notNeeded) {
                emit self->updateChecked(std::nullopt);
                co_return;
            }
            const std::optional<int> days = shell->daysSinceUpdateNeglected();
            emit self->updateChecked(days ? std::optional(TimeTrackerBannerView::updateStateForDays(*days))
                                          : std::nullopt);
        },
        nullptr);
}

void TimeTrackerBannerStore::markScreenshotNoticeRead() {
    // The provider holds the notice's id; without a provider or an id there is nothing to mark.
    const std::optional<QString> id = m_provider ? m_provider->screenshotClearanceNotificationId() : std::nullopt;
    if (!id) {
        return;
    }
    launch(
        [self = QPointer(this), provider = m_provider, id = *id]() -> QCoro::Task<> {
            bool marked = false;
            try {
                QCoro::Task<> request = provider->markNotificationAsRead(id);
                co_await std::move(request);
                marked = true;
            } catch (...) {
                // The notice stays; offline or refused, there is nothing to tell the user.
            }
            if (!marked) {
                co_return;
            }
            // Reached only on success, so after a failure the id remains and a later call can try
            // again. It is cleared before the signal, so that listeners who ask the provider find
            // it gone.
            if (provider) {
                provider->setScreenshotClearanceNotificationId(std::nullopt);
            }
            if (self) {
                emit self->screenshotNoticeRead();
            }
        },
        nullptr);
}

} // namespace hv
