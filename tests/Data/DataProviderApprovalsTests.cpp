/*
 * Seeds a test service with pending approval requests and checks that the provider lists them,
 * withdraws them with one call, and refuses both operations offline. The expectations compare the
 * provider's results with the requests the service recorded, so the path, method and query of the
 * withdrawal are part of what is tested.
 */
#include "support/DataProviderFixture.h"

namespace hv::test {
namespace {

class Approvals : public DataProviderTest {
protected:
    static QJsonObject pending(const char *id) {
        return {{"id", id},
                {"workspaceName", "Acme Studio"},
                {"dateRange", QJsonObject{{"start", "2026-03-02T00:00:00Z"}, {"end", "2026-03-08T23:59:59Z"}}},
                {"userId", StandInService::userId},
                {"status", "PENDING"}};
    }
};

TEST_F(Approvals, ThePendingRequestsAreListedAndWithdrawnOnTheService) {
    EXPECT_TRUE(await(provider->fetchPendingApprovalRequests()).isEmpty());
    model.approvalRequests = {pending("a1"), pending("a2")};

    const QList<ApprovalInfo> listed = await(provider->fetchPendingApprovalRequests());
    ASSERT_EQ(listed.size(), 2);
    EXPECT_EQ(listed.first().id, QStringLiteral("a1"));
    EXPECT_EQ(listed.first().workspaceName, QStringLiteral("Acme Studio"));

    await(provider->withdrawAllApprovalRequests());
    const auto withdrawals =
        requestsTo(QStringLiteral("/write/v1/workspaces/w1/users/user-1/approval-requests/withdraw-all"));
    // Two requests were pending, yet one PATCH withdraws both; the provider does not send one per
    // request.
    ASSERT_EQ(withdrawals.size(), 1);
    EXPECT_EQ(withdrawals.first().method, QByteArray("PATCH"));
    EXPECT_EQ(withdrawals.first().query, QByteArray("sensitiveWorkspacesOnly=true"));
    EXPECT_TRUE(await(provider->fetchPendingApprovalRequests()).isEmpty());
}

TEST_F(Approvals, NeitherWorksOffline) {
    setReachable(false);
    EXPECT_EQ(failure(provider->fetchPendingApprovalRequests()).kind(), HourvaneError::Kind::noInternetConnection);
    EXPECT_EQ(failure(provider->withdrawAllApprovalRequests()).kind(), HourvaneError::Kind::noInternetConnection);
    // An empty record shows that the error comes from the reachability check before sending, not
    // from an attempt that failed.
    EXPECT_TRUE(service.requests().isEmpty());
}

} // namespace
} // namespace hv::test
