/*
 * Covers declining invitations in the workspace picker. A decline is sent to the server first, and
 * the list changes once the server has agreed. When the last workspace is gone, the closure
 * receives the organisations that remain, so that the sign-in can go on to another step. A refusal
 * changes nothing and is shown as an alert.
 */
#include "StoreTestSupport.h"

#include "Scenes/Auth/Screens/AuthWorkspacePickerStore.h"

#include <QSignalSpy>

namespace hv::test {
namespace {

// The result depends on the id alone, so two calls with the same id compare equal. The tests rely
// on this: they pass a new copy to decline and compare the list with another.
Organization::Workspace invitedWorkspace(const QString &id) {
    Organization::Workspace workspace;
    workspace.id = id;
    workspace.name = "Workspace " + id;
    workspace.region = "global";
    workspace.invitation = Organization::Workspace::Invitation{
        .id = "i-" + id, .code = "c", .inviter = "x", .notificationId = "n", .userId = "user-1"};
    return workspace;
}

class WorkspacePickerStore : public StoreTest {
protected:
    std::unique_ptr<AuthWorkspacePickerStore> makeStore(QList<Organization::Workspace> workspaces) {
        // One organisation holds all the workspaces, and the token is that of an exchange sign-in,
        // which decides what becomes of the organisation once it is empty.
        return std::make_unique<AuthWorkspacePickerStore>(
            provider(), QList<Organization>{{.id = "o1", .name = "A", .workspaces = workspaces, .isAdmin = false}},
            Token::exchange("x-1"), [this](QList<Organization> left) { declinedAll.append(left); });
    }

    // A list of lists: the outer size tells how often the closure ran, the inner list what was
    // left at that moment.
    QList<QList<Organization>> declinedAll;
};

TEST_F(WorkspacePickerStore, ADeclineRemovesTheWorkspaceAndHandsOnOnceNoneIsLeft) {
    // The decline goes to the same kind of invitation call as an acceptance. A bare 200 without a
    // body is enough for it to succeed.
    service.on("PUT", "/write/v1/invitations/regions", Answer::empty(200), false);
    auto store = makeStore({invitedWorkspace("a"), invitedWorkspace("b")});
    QSignalSpy changes(store.get(), &AuthWorkspacePickerStore::organizationsChanged);
    store->decline(invitedWorkspace("a"));
    ASSERT_TRUE(idle(store->tasks()));
    // One signal for the removal, and the organisation stays because "b" is still in it. The
    // closure must wait, as there is still something to pick.
    EXPECT_EQ(changes.size(), 1);
    ASSERT_EQ(store->organizations().size(), 1);
    EXPECT_EQ(store->organizations().first().workspaces, QList<Organization::Workspace>{invitedWorkspace("b")});
    EXPECT_TRUE(declinedAll.isEmpty());

    store->decline(invitedWorkspace("b"));
    // The comparison below expects one call with no organisations: "o1" itself was removed and not
    // handed on empty.
    ASSERT_TRUE(idle(store->tasks()));
    // An exchange sign-in's emptied organisation goes with its last workspace.
    EXPECT_EQ(declinedAll, QList<QList<Organization>>{QList<Organization>{}});
}

TEST_F(WorkspacePickerStore, ARefusedDeclineIsShownAndKeepsTheWorkspace) {
    service.on("PUT", "/write/v1/invitations/regions", Answer::error(400, 400, "Refused"), false);
    auto store = makeStore({invitedWorkspace("a")});
    QSignalSpy changes(store.get(), &AuthWorkspacePickerStore::organizationsChanged);
    store->decline(invitedWorkspace("a"));
    ASSERT_TRUE(idle(store->tasks()));
    // The alert may come after the task has ended, so it is waited for before it is read.
    ASSERT_TRUE(waitUntil([this] { return !alerts.alerts.isEmpty(); }));
    EXPECT_EQ(alerts.alerts.first().message, "Refused");
    // No signal at all, so the workspace was not taken out and put back: the list was left alone
    // until the server's answer.
    EXPECT_EQ(changes.size(), 0);
    EXPECT_EQ(store->organizations().first().workspaces.size(), 1);
    EXPECT_TRUE(declinedAll.isEmpty());
}

} // namespace
} // namespace hv::test
