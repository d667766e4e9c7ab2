#include "Scenes/Preferences/Account/PendingApprovalRequestsStore.h"

#include "Data/DataProvider.h"
#include "ExtensionsAndHelpers/AlertService.h"
#include "ExtensionsAndHelpers/Attempt.h"
#include "ExtensionsAndHelpers/HourvaneError.h"
#include "ExtensionsAndHelpers/Launch.h"

#include <algorithm>

namespace hv {

namespace {

// Only the service's refusals are shown; the alert service keeps quiet about a request that the ended session
// cancelled.
void showRequestError(const AttemptFailure &ended) {
    if (const std::optional<HourvaneError> error = ended.error<HourvaneError>()) {
        AlertService::shared().show(*error);
    }
}

} // namespace

QList<PendingApprovalRequestsStore::ItemGroup>
PendingApprovalRequestsStore::grouped(const QList<ApprovalInfo> &requests) {
    QList<ItemGroup> groups;
    for (const ApprovalInfo &request : requests) {
        const auto group = std::find_if(groups.begin(), groups.end(), [&](const ItemGroup &candidate) {
            return candidate.name == request.workspaceName;
        });
        if (group != groups.end()) {
            group->ranges.append(request.dateRange);
        } else {
            groups.append({request.workspaceName, {request.dateRange}});
        }
    }
    return groups;
}

PendingApprovalRequestsStore::PendingApprovalRequestsStore(DataProvider &provider, QObject *parent)
    : QObject(parent), m_provider(&provider) {}

// launch() runs a body at once up to its first await, so each request starts while the provider is known to live;
// without one (the session has ended) nothing starts.
void PendingApprovalRequestsStore::loadItems() {
    if (!m_provider) {
        return;
    }
    setLoading(true);
    launch(
        [self = QPointer(this), provider = m_provider]() -> QCoro::Task<> {
            QCoro::Task<Attempt<QList<ApprovalInfo>>> fetching = attempt(provider->fetchPendingApprovalRequests());
            const Attempt<QList<ApprovalInfo>> fetched = co_await std::move(fetching);
            if (!self) {
                co_return;
            }
            showRequestError(fetched);
            if (fetched.value) {
                self->m_items = grouped(*fetched.value);
                emit self->itemsChanged();
            }
            self->setLoading(false);
        },
        m_provider.data());
}

void PendingApprovalRequestsStore::withdrawAll() {
    if (m_loading || !m_provider) {
        return;
    }
    setLoading(true);
    launch(
        [self = QPointer(this), provider = m_provider]() -> QCoro::Task<> {
            QCoro::Task<Attempt<void>> withdrawing = attempt(provider->withdrawAllApprovalRequests());
            const Attempt<void> withdrawn = co_await std::move(withdrawing);
            if (!self) {
                co_return;
            }
            showRequestError(withdrawn);
            if (withdrawn.succeeded()) {
                emit self->withdrawn();
            }
            // A reaction to the withdrawal may have closed the sheet and this store with it.
            if (self) {
                self->setLoading(false);
            }
        },
        m_provider.data());
}

void PendingApprovalRequestsStore::setLoading(bool loading) {
    m_loading = loading;
    emit loadingChanged();
}

} // namespace hv
