#include "Data/DataProvider.h"

#include "Networking/NetworkManager.h"

namespace hv {

QCoro::Task<Survey> DataProvider::getShortSurvey() {
    requireReachable();
    const QString workspaceId = m_workspace.id;
    co_return co_await m_networkManager->getShortSurvey(workspaceId);
}

QCoro::Task<> DataProvider::submitShortSurvey(QString primaryGoal, QString teamSize, QString billingModel) {
    requireReachable();
    const QString workspaceId = m_workspace.id;
    co_await m_networkManager->sendShortSurvey(workspaceId, std::move(primaryGoal), std::move(teamSize),
                                               std::move(billingModel));
}

} // namespace hv
