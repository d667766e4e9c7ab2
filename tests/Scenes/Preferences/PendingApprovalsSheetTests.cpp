#include "PreferencesAccountTestSupport.h"
#include "Scenes/AccessibleTreeSupport.h"

namespace hv::test {
namespace {

// The sheet on its own, over a window of the test, with its callbacks counted.
class PendingApprovalsSheet : public AccountTabTest {
protected:
    void TearDown() override {
        // Deleted before the base tears down, while the window and the provider it was built on
        // still exist. A parented widget leaves its parent's list of children when deleted, so the
        // window does not delete it again.
        delete view;
        AccountTabTest::TearDown();
    }

    PendingApprovalRequestsView *open() {
        auto *page = new QWidget();
        page->setFixedSize(500, 400);
        show(page);
        view = new PendingApprovalRequestsView(
            *provider, [this] { ++completions; }, [this] { ++cancels; }, window.get());
        view->open();
        waitUntilReady();
        return view;
    }
    void waitUntilReady() {
        // A timeout is recorded as a failure but does not end the test, so the checks after it
        // still run.
        EXPECT_TRUE(spinUntil([this] { return !view->isLoading(); }, 15000));
    }
    void type(const QString &text) { view->confirmationField()->setText(text); }

    PendingApprovalRequestsView *view = nullptr;
    int completions = 0;
    int cancels = 0;
};

// No request is pending here, and the completion callback only counts, so one open sheet can serve
// all eight rows, one after the other.
TEST_F(PendingApprovalsSheet, TheWordEnablesUnsubmitInAnyCaseButExactly) {
    open();
    const struct {
        const char *typed;
        bool enabled;
    } cases[] = {{"", false},          {"unsubmit", true},   {"UNSUBMIT", true},   {"Unsubmit", true},
                 {" unsubmit", false}, {"unsubmit ", false}, {"unsubmit.", false}, {"unsubmi", false}};
    for (const auto &row : cases) {
        type(QString::fromLatin1(row.typed));
        EXPECT_EQ(view->unsubmitButton()->isEnabled(), row.enabled) << '"' << row.typed << '"';
        // Return follows the same rule as the button.
        QTest::keyClick(view->confirmationField()->field(), Qt::Key_Return);
        // An accepted word has just started a withdrawal, and the button is disabled while one
        // runs. Without this wait the next row would read that state instead of its own.
        waitUntilReady();
    }
    // Rows two to four hold the accepted spellings, so three Returns send a withdrawal. The other
    // five send nothing: the empty text, the three with an extra character and the one cut short.
    EXPECT_EQ(to(withdrawPath).size(), 3);
    EXPECT_EQ(completions, 3);
    EXPECT_EQ(cancels, 0);
    EXPECT_TRUE(view->cancelButton()->isEnabled());
}

TEST_F(PendingApprovalsSheet, EveryControlHasANameAndItsRole) {
    installAccessibleInterfaces();
    pending("a1", "Acme Studio", "2024-03-04T00:00:00Z", "2024-03-08T00:00:00Z");
    open();
    EXPECT_EQ(accessibilityFaults(view->window()), QStringList());
}

TEST_F(PendingApprovalsSheet, PeriodsAreGroupedByWorkspaceNameInTheServicesOrder) {
    pending("a1", "Acme Studio", "2024-03-04T00:00:00Z", "2024-03-08T00:00:00Z");
    // Fractions of a second are in the times on purpose: both ways of writing a time have to be
    // read.
    pending("a2", "Field Team", "2024-03-11T00:00:00.000Z", "2024-03-15T00:00:00.000Z");
    pending("a3", "Acme Studio", "2024-03-18T00:00:00Z", "2024-03-22T00:00:00Z");
    const ScopedTimeZone utc("UTC");
    open();
    ASSERT_EQ(view->items().size(), 2);
    EXPECT_EQ(view->listedLines(), (QStringList{"Acme Studio", "04/03/2024 - 08/03/2024", "18/03/2024 - 22/03/2024",
                                                "Field Team", "11/03/2024 - 15/03/2024"}));
    // The zone changes after the load, and the same item then gives other days: midnight UTC on 4
    // March is 19:00 on 3 March five hours to the west. The days are therefore worked out when
    // formatted() is called, not when the list arrives.
    const ScopedTimeZone fiveHoursWest("America/Bogota");
    EXPECT_EQ(view->items().first().ranges.first().formatted(), "03/03/2024 - 07/03/2024");
}

TEST_F(PendingApprovalsSheet, WhileLoadingOrWithdrawingTheWordDoesNotEnableUnsubmit) {
    // The delays keep the loading and the withdrawing state alive long enough to be checked.
    // Answered at once, either could be over before the first look.
    service.on("GET", QStringLiteral("/api/v1/workspaces/w1/users/user-1/approval-requests/all-pending"),
               Answer::json(QJsonArray()).delayed(600));
    service.on("PATCH", QString::fromLatin1(withdrawPath), Answer::empty().delayed(600));
    view = new PendingApprovalRequestsView(
        *provider, [this] { ++completions; }, [this] { ++cancels; });
    view->open();
    ASSERT_TRUE(view->isLoading());
    type(QStringLiteral("unsubmit"));
    EXPECT_FALSE(view->unsubmitButton()->isEnabled());
    EXPECT_TRUE(view->loadingCover()->isLoading());
    waitUntilReady();
    EXPECT_TRUE(view->items().isEmpty());
    ASSERT_TRUE(view->unsubmitButton()->isEnabled()) << "an empty list still lets the requests go";
    view->unsubmitButton()->click();
    EXPECT_FALSE(view->unsubmitButton()->isEnabled());
    // Return during the running withdrawal must not start another one, which the single recorded
    // request below confirms.
    QTest::keyClick(view->confirmationField()->field(), Qt::Key_Return);
    waitUntilReady();
    EXPECT_EQ(to(withdrawPath).size(), 1);
    EXPECT_EQ(completions, 1);
}

TEST_F(PendingApprovalsSheet, FailuresAreShownAndTheSheetStaysAsItWas) {
    pending("a1", "Acme Studio", "2024-03-04T00:00:00Z", "2024-03-08T00:00:00Z");
    setReachable(false);
    open();
    waitForAlerts(1); // offline: the missing connection
    EXPECT_TRUE(view->items().isEmpty());
    EXPECT_FALSE(view->loadingCover()->isLoading());

    setReachable(true);
    service.on("PATCH", QString::fromLatin1(withdrawPath),
               Answer::error(500, std::nullopt, QStringLiteral("Withdrawal failed")));
    type(QStringLiteral("Unsubmit"));
    view->unsubmitButton()->click();
    waitUntilReady();
    waitForAlerts(2);
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(view->confirmationField()->text(), "Unsubmit");
    EXPECT_TRUE(view->isVisible());

    // With the refusal removed the service's normal answer is back, which marks the request as
    // withdrawn. The word is still in the field, so the second try needs no typing.
    service.remove("PATCH", QString::fromLatin1(withdrawPath));
    view->unsubmitButton()->click();
    waitUntilReady();
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(model.approvalRequests.first().value("status").toString(), "WITHDRAWN");
    view->cancelButton()->click();
    QTest::keyClick(view, Qt::Key_Escape);
    EXPECT_EQ(cancels, 2) << "Escape is Cancel";
    EXPECT_EQ(completions, 1);
}

} // namespace
} // namespace hv::test
