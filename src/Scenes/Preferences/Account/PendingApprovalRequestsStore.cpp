#include "Scenes/Preferences/Account/PendingApprovalRequestsStore.h"

#include "Data/DataProvider.h"
#include "ExtensionsAndHelpers/AlertService.h"
#include "ExtensionsAndHelpers/HourvaneError.h"
#include "ExtensionsAndHelpers/Launch.h"

#include <algorithm>

namespace hv {

namespace {

// The alert service keeps quiet about a request that the ended session cancelled.
void showRequestError(const HourvaneError &error) {
    AlertService::shared().show(error);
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

void PendingApprovalRequestsStore::loadItems() {
    setLoading(true);
    launch(
        [self = QPointer(this), provider = m_provider]() -> QCoro::Task<> {
            std::optional<QList<ApprovalInfo>> pending;
            try {
                if (provider) {
                    pending = co_await provider->fetchPendingApprovalRequests();
                }
            } catch (const HourvaneError &error) {
                if (self) {
                    showRequestError(error);
                }
            } catch (const std::exception &) {
            }
            if (!self) {
                co_return;
            }
            if (pending) {
                self->m_items = grouped(*pending);
                emit self->itemsChanged();
            }
            self->setLoading(false);
        },
        m_provider.data());
}

void PendingApprovalRequestsStore::withdrawAll() {
    if (m_loading) {
        return;
    }
    setLoading(true);
    launch(
        [self = QPointer(this), provider = m_provider]() -> QCoro::Task<> {
            bool withdrawn = false;
            try {
                if (provider) {
                    co_await provider->withdrawAllApprovalRequests();
                    withdrawn = true;
                }
            } catch (const HourvaneError &error) {
                if (self) {
                    showRequestError(error);
                }
            } catch (const std::exception &) {
            }
            if (!self) {
                co_return;
            }
            if (withdrawn) {
                emit self->withdrawn();
            }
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
