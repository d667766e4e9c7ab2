/*
 * Synchronises on the user's request: the authentication is validated first, then the provider
 * synchronises, and the outcome is reported once both have ended or one has failed. The offline
 * question stands apart; synchronize() does not ask it itself. The work runs as a coroutine that
 * holds only weak pointers to the store and the provider, so either may go away while it waits.
 */
#include "Scenes/TimeTracker/Rows/TimeTrackerSyncStore.h"

#include "Data/DataProvider.h"
#include "ExtensionsAndHelpers/AlertService.h"
#include "ExtensionsAndHelpers/HourvaneError.h"
#include "ExtensionsAndHelpers/Launch.h"
#include "ExtensionsAndHelpers/Localization.h"
#include "ExtensionsAndHelpers/Logger.h"
#include "ExtensionsAndHelpers/NotificationCenter.h"
#include "ExtensionsAndHelpers/NotificationNames.h"
#include "Networking/ReachabilityManager.h"

#include <optional>

namespace hv {

TimeTrackerSyncStore::TimeTrackerSyncStore(DataProvider &provider, QObject *parent)
    : QObject(parent), m_provider(&provider) {}

bool TimeTrackerSyncStore::refusesWhileOffline() const {
    // A provider that is gone counts as no refusal; synchronize() then ends at its own first
    // check.
    if (!m_provider || m_provider->reachability().isReachable()) {
        return false;
    }
    AlertService::shared().show(localized("No internet connection"),
                                localized("Can't synchronize data while offline - please reconnect and try again"),
                                AlertService::Action::ok());
    return true;
}

void TimeTrackerSyncStore::synchronize() {
    launch(
        [self = QPointer(this), provider = m_provider]() -> QCoro::Task<> {
            if (!provider) {
                co_return;
            }
            std::optional<HourvaneError> failure;
            bool otherFailure = false;
            // An error from the validation skips the synchronisation. The handlers only record
            // what happened, and the reporting follows below.
            try {
                QCoro::Task<> validation = provider->validateAuthentication();
                co_await std::move(validation);
                // The provider may have been destroyed during the wait, so the pointer is tested
                // again before its next use.
                if (!provider) {
                    co_return;
                }
                QCoro::Task<> synchronization = provider->synchronize();
                co_await std::move(synchronization);
            } catch (const HourvaneError &error) {
                failure = error;
            } catch (...) {
                otherFailure = true;
            }
            if (failure) {
                Logger::log(QStringLiteral("TimeTrackerHeaderView: synchronize"), Logger::Level::error);
                Logger::log(*failure);
                AlertService::shared().show(*failure, localized("Something went wrong"), failure->message());
            }
            if (!otherFailure) {
                NotificationCenter::defaultCenter().post(NotificationName::refreshDataDueToResyncButtonClick);
            }
            // The pointer is cleared if the store was destroyed meanwhile; the alert and the
            // notification above do not need it.
            if (self) {
                emit self->finished();
            }
        },
        nullptr);
}

} // namespace hv
