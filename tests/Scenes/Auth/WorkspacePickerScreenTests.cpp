#include "ScreenTestSupport.h"

#include "Scenes/Auth/Screens/AuthButton.h"
#include "Scenes/Auth/Screens/AuthWorkspaceCell.h"
#include "Scenes/Auth/Screens/AuthWorkspacePickerView.h"

#include <QAccessible>
#include <QApplication>
#include <QLabel>

#include <functional>

namespace hv::test {
namespace {

using Workspace = Organization::Workspace;
using Status = Workspace::Status;

// Name and invitation id derive from the id, so "a" gives "Workspace a" and "i-a", and the
// expected strings in the tests rely on that. Equal arguments build equal values, which lets a
// test compare a reported workspace with a freshly built one.
Workspace workspace(const QString &id, Status status = Status::active, bool invited = false, bool sso = false,
                    const QString &region = "global") {
    Workspace w;
    w.id = id;
    w.name = "Workspace " + id;
    w.status = status;
    w.requireSSO = sso;
    w.region = region;
    if (invited) {
        w.invitation = Workspace::Invitation{
            .id = "i-" + id, .code = "c", .inviter = "boss@example.com", .notificationId = "n", .userId = "u"};
    }
    return w;
}

// The names a reader meets in the widget's accessible tree.
QStringList readNames(QWidget *widget) {
    QStringList names;
    // A std::function rather than auto, because the lambda has to call itself by name. The walk is
    // depth first, with a parent's name ahead of its children's.
    const std::function<void(QAccessibleInterface *)> walk = [&](QAccessibleInterface *node) {
        names.append(node->text(QAccessible::Name));
        for (int i = 0; i < node->childCount(); ++i) {
            if (QAccessibleInterface *child = node->child(i)) {
                walk(child);
            }
        }
    };
    walk(QAccessible::queryAccessibleInterface(widget));
    return names;
}

TEST(WorkspaceCell, TheRowTellsInvitationsSingleSignOnAndLocks) {
    // The last two rows fix the precedence: an invitation wins over both single sign-on and a
    // lock, so "f" and "g" show the inviter and no symbol. An unknown status counts as locked.
    const struct {
        const char *name;
        Workspace workspace;
        // nullopt means the cell has no detail label at all, which is not the same as a label with
        // empty text.
        std::optional<QString> detail;
        QString symbol; // empty: the invitation buttons instead
    } rows[] = {
        {"member", workspace("a"), std::nullopt, "chevron.right"},
        {"member, single sign-on", workspace("b", Status::active, false, true), "SSO Required", "chevron.right"},
        {"locked member", workspace("c", Status::locked), std::nullopt, "lock.fill"},
        {"access disabled", workspace("d", Status::accessDisabled), std::nullopt, "lock.fill"},
        {"unknown status", workspace("e", Status::unknown), std::nullopt, "lock.fill"},
        {"invited, single sign-on", workspace("f", Status::active, true, true), "Invited by boss@example.com", ""},
        {"invited, locked", workspace("g", Status::locked, true), "Invited by boss@example.com", ""},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        // Declared before the cell because both callbacks hold a reference to it, and made anew
        // per row so that clicks don't carry over.
        QList<QString> calls;
        AuthWorkspaceCell cell(
            row.workspace, [&calls](const auto &invitation) { calls.append("join " + invitation.id); },
            [&calls](const auto &invitation) { calls.append("decline " + invitation.id); });
        EXPECT_EQ(cell.nameLabel()->text(), row.workspace.name);
        EXPECT_EQ(cell.detailLabel() ? std::optional(cell.detailLabel()->text()) : std::nullopt, row.detail);
        EXPECT_EQ(cell.symbolShown(), row.symbol);
        // A reader hears the lock as a word.
        EXPECT_EQ(readNames(&cell).contains(QStringLiteral("Locked")), row.symbol == "lock.fill");
        EXPECT_EQ(cell.joinButton() != nullptr, row.symbol.isEmpty());
        if (cell.joinButton()) {
            // Decline is clicked before join so that the recorded order shows each button reaching
            // its own callback: row "f" must give "decline i-f", then "join i-f".
            QTest::mouseClick(cell.declineButton(), Qt::LeftButton);
            QTest::mouseClick(cell.joinButton(), Qt::LeftButton);
            EXPECT_EQ(calls, (QList<QString>{"decline i-" + row.workspace.id, "join i-" + row.workspace.id}));
        }
    }
}

class WorkspacePicker : public ScreenTest {
protected:
    AuthWorkspacePickerView *makePicker(QList<Organization> organizations, Token token = Token::access("access-1")) {
        picker = showScreen(new AuthWorkspacePickerView(
            provider(), "ann@example.com", std::move(organizations), std::move(token),
            [this](Workspace w) { selected.append(w); }, [this](QList<Organization> left) { declinedAll.append(left); },
            [this] { ++cancels; }));
        return picker;
    }

    // Looks the cell up afresh on each call, since declining changes the rows. Gives nullptr when
    // no row has the id.
    AuthWorkspaceCell *cell(const QString &id) const {
        for (AuthWorkspaceCell *c : picker->cells()) {
            if (c->workspace().id == id) {
                return c;
            }
        }
        return nullptr;
    }

    // Sorted, so comparisons cover which rows are present and not the order they appear in.
    QStringList shownIds() const {
        QStringList ids;
        for (const AuthWorkspaceCell *c : picker->cells()) {
            ids.append(c->workspace().id);
        }
        ids.sort();
        return ids;
    }

    AuthWorkspacePickerView *picker = nullptr;
    QList<Workspace> selected;
    // One entry per call of the callback. An empty outer list means it was not called, while an
    // outer list holding an empty list means it was called with no organisation left.
    QList<QList<Organization>> declinedAll;
    int cancels = 0;
};

TEST_F(WorkspacePicker, OnlyActiveMemberRowsChooseTheirWorkspaceAndJoinChoosesTheInvitation) {
    makePicker(
        {{.id = "o1", .name = "Acme", .workspaces = {workspace("a"), workspace("b", Status::locked)}, .isAdmin = false},
         {.id = "o2", .name = "Empty", .workspaces = {}, .isAdmin = true},
         {.id = "o3", .name = "Guests", .workspaces = {workspace("c", Status::active, true)}, .isAdmin = false}});
    EXPECT_EQ(shownIds(), (QStringList{"a", "b", "c"}));
    // Keeps the loop below from passing merely because no label was found.
    EXPECT_TRUE(picker->findChildren<QLabel *>().size() > 0);
    for (const QLabel *label : picker->findChildren<QLabel *>()) {
        EXPECT_NE(label->text(), "Empty");
    }
    // rowOf gives a widget only for a workspace that can be chosen by its row; the locked "b" and
    // the invited "c" are shown but have none.
    ASSERT_NE(picker->rowOf(cell("a")), nullptr);
    EXPECT_EQ(picker->rowOf(cell("b")), nullptr);
    EXPECT_EQ(picker->rowOf(cell("c")), nullptr);
    QTest::mouseClick(picker->rowOf(cell("a")), Qt::LeftButton);
    QTest::mouseClick(cell("c")->joinButton(), Qt::LeftButton);
    ASSERT_EQ(selected.size(), 2);
    EXPECT_EQ(selected[0].id, "a");
    EXPECT_EQ(selected[1], workspace("c", Status::active, true));
    // Choosing and joining are only reported through the callback; the picker itself sends
    // nothing.
    EXPECT_TRUE(service.requests().isEmpty());
}

// The picker opens with the keyboard on its first row, which wears a ring; Up and Down walk the rows that choose
// and the invitations' "Join", past a locked row; Return and Space choose.
TEST_F(WorkspacePicker, TheKeyboardStartsOnTheFirstRowAndUpDownAndReturnChoose) {
    makePicker(
        {{.id = "o1",
          .name = "Acme",
          .workspaces = {workspace("a"), workspace("b", Status::locked), workspace("d")},
          .isAdmin = false},
         {.id = "o3", .name = "Guests", .workspaces = {workspace("c", Status::active, true)}, .isAdmin = false}});
    QWidget *first = picker->rowOf(cell("a"));
    ASSERT_TRUE(waitUntil([&] { return first->hasFocus(); }));
    const QImage ringed = first->grab().toImage();
    // Keys go to whichever widget has the focus, so each press starts where the previous one left
    // the keyboard.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    EXPECT_TRUE(picker->rowOf(cell("d"))->hasFocus()) << "past the locked row";
    EXPECT_NE(first->grab().toImage(), ringed) << "the ring goes with the keyboard";
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    EXPECT_TRUE(cell("c")->joinButton()->hasFocus());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    EXPECT_TRUE(cell("c")->joinButton()->hasFocus()) << "the last stays";
    // From "Join" of "c", Up reaches "d" and Return chooses it; Up skips the locked "b" to "a" and
    // Space chooses that; two Downs lead back to "c", where Space presses "Join". Hence d, a, c.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    ASSERT_EQ(selected.size(), 3);
    EXPECT_EQ(selected[0].id, "d");
    EXPECT_EQ(selected[1].id, "a");
    EXPECT_EQ(selected[2].id, "c");
    // Back from the step it led to, the picker gives the keyboard to the row that led there.
    picker->hide();
    picker->show();
    EXPECT_TRUE(waitUntil([&] { return cell("c")->joinButton()->hasFocus(); }));
}

TEST(WorkspacePickerList, ADeclinedWorkspaceLeavesItsOrganisationUnlessTheSignInIsAnExchange) {
    const QList<Organization> organizations{
        {.id = "o1", .name = "A", .workspaces = {workspace("a"), workspace("b")}, .isAdmin = false},
        {.id = "o2", .name = "B", .workspaces = {workspace("c")}, .isAdmin = true}};
    const auto afterAccess = AuthWorkspacePickerView::removing(organizations, "c", Token::Kind::access);
    // With an access token the emptied organisation stays in the list and keeps its admin flag.
    ASSERT_EQ(afterAccess.size(), 2);
    EXPECT_TRUE(afterAccess[1].workspaces.isEmpty());
    EXPECT_TRUE(afterAccess[1].isAdmin);
    // With an exchange token the emptied "o2" is dropped, while "o1" keeps both its workspaces.
    const auto afterExchange = AuthWorkspacePickerView::removing(organizations, "c", Token::Kind::exchange);
    ASSERT_EQ(afterExchange.size(), 1);
    EXPECT_EQ(afterExchange[0].workspaces.size(), 2);
    // An exchange drops only organisations that end up empty: "o1" loses "a" but stays because of
    // "b".
    EXPECT_EQ(AuthWorkspacePickerView::removing(organizations, "a", Token::Kind::exchange)[0].workspaces,
              QList<Workspace>{workspace("b")});
}

TEST_F(WorkspacePicker, DeclineAsksFirstThenRemovesTheRowAndHandsOnWhenNoneIsLeft) {
    service.on("PUT", "/write/v1/invitations/regions", Answer::empty(200), false);
    makePicker({{.id = "o1",
                 .name = "A",
                 .workspaces = {workspace("a", Status::active, true), workspace("b", Status::active, true)},
                 .isAdmin = false}},
               Token::exchange("x-1"));
    // The answer is the title of the button to press, so it must be set before the click that
    // raises the alert.
    alerts.answer = "Cancel";
    QTest::mouseClick(cell("a")->declineButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([this] { return !alerts.alerts.isEmpty(); }));
    settleScreens();
    EXPECT_EQ(alerts.alerts.first().title, "Decline invitation?");
    EXPECT_EQ(alerts.alerts.first().message,
              "To get invited to Workspace a again, you’ll need to contact the workspace admin.");
    EXPECT_EQ(alerts.alerts.first().buttonTitles, (QStringList{"Cancel", "Decline"}));
    EXPECT_TRUE(service.requests().isEmpty());

    alerts.answer = "Decline";
    QTest::mouseClick(cell("a")->declineButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([this] { return service.requests().size() == 1; }));
    // The request's arrival does not mean its reply has been handled; the row goes only after
    // that, so the picker's tasks must finish first.
    ASSERT_TRUE(idle(picker->tasks()));
    EXPECT_EQ(shownIds(), QStringList{"b"});
    EXPECT_TRUE(declinedAll.isEmpty());
    const QJsonObject body = service.requests().first().jsonBody();
    EXPECT_EQ(body.value("workspaceId").toString(), "a");
    EXPECT_EQ(body.value("status").toString(), "2");
    EXPECT_EQ(body.value("limboTokenRequest").toObject().value("exchangeToken").toString(), "x-1");

    QTest::mouseClick(cell("b")->declineButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([this] { return !declinedAll.isEmpty(); }));
    // Removing "b" empties "o1", and the exchange token then drops the organisation too, so the
    // callback receives an empty list.
    EXPECT_EQ(declinedAll.first(), QList<Organization>{});
}

// A regional invitation is declined at the workspace's own server with a maker-account token of the global one.
TEST_F(WorkspacePicker, ARegionalDeclineGoesThroughTheExchange) {
    // A second service, apart from the fixture's, so that the two request logs tell which server
    // was called.
    StandInService regional;
    regional.on("PUT", "/write/v1/invitations/regions", Answer::empty(200), false);
    Workspace invited = workspace("r", Status::active, true, false, "EU");
    invited.url = regional.frontendURL();
    service.on("POST", "/write/v1/vuro/exchange-native", Answer::error(400, 400, "No exchange"), false);
    makePicker({{.id = "o1", .name = "A", .workspaces = {invited}, .isAdmin = false}});
    alerts.answer = "Decline";
    QTest::mouseClick(cell("r")->declineButton(), Qt::LeftButton);
    // The first alert is the confirmation and the second reports the failed exchange.
    ASSERT_TRUE(waitUntil([this] { return alerts.alerts.size() == 2; }));
    EXPECT_EQ(alerts.alerts[1].message, "No exchange");
    // A failed exchange stops the decline before it reaches the regional server; the row stays and
    // loading ends, so the user can try again.
    EXPECT_TRUE(regional.requestsTo("/write/v1/invitations/regions").isEmpty());
    EXPECT_EQ(shownIds(), QStringList{"r"});
    EXPECT_FALSE(picker->tasks()->isLoading());

    service.on("POST", "/write/v1/vuro/exchange-native", Answer::json(QJsonObject{{"vuroExchangeToken", "vuro-1"}}),
               false);
    QTest::mouseClick(cell("r")->declineButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([this] { return !declinedAll.isEmpty(); }));
    const auto declines = regional.requestsTo("/write/v1/invitations/regions");
    // One request over both attempts, sent by the second, and it carries the token the exchange
    // returned.
    ASSERT_EQ(declines.size(), 1);
    EXPECT_EQ(declines.first().jsonBody().value("limboTokenRequest").toObject().value("vuroExchangeToken").toString(),
              "vuro-1");
    // The picker was built with an access token, so "o1" is handed on without workspaces. The
    // callback fires once no workspace is left, even if an organisation remains.
    ASSERT_EQ(declinedAll.first().size(), 1);
    EXPECT_TRUE(declinedAll.first().first().workspaces.isEmpty());
}

} // namespace
} // namespace hv::test
