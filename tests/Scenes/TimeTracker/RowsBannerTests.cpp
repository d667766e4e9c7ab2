#include "Scenes/Pickers/PickersTestSupport.h"

#include "Data/TimeEntryFixture.h"
#include "Scenes/TimeTracker/Rows/TimeTrackerBannerView.h"
#include "support/ScopedEnvironment.h"

#include <QLabel>
#include <QLayout>
#include <QToolButton>

namespace hv::test {
namespace {

using Banner = TimeTrackerBannerView;
using Important = TimeTrackerBannerView::ImportantNotification;

// Answers with whatever outcome and days hold at the moment of the call, so a test sets them and
// then asks for a check. calls grows in order, which lets tests read the latest action with
// last().
class FakeShell final : public Banner::Shell {
public:
    std::optional<AppUpdateType> outcome;
    std::optional<int> days;
    QStringList calls;

    QCoro::Task<std::optional<AppUpdateType>> checkForAppUpdate() override {
        calls << QStringLiteral("check");
        // Nothing is awaited, so the answer is there without a turn of the event loop. The tests
        // count on this when they read the notice right after checkForUpdate().
        co_return outcome;
    }
    std::optional<int> daysSinceUpdateNeglected() override { return days; }
    void updateNow() override { calls << QStringLiteral("updateNow"); }
    void openAccountPreferences() override { calls << QStringLiteral("account"); }
};

class RowsBanner : public TimeEntryTest {
protected:
    // Monitoring runs strictly inside the base fixture's life: started after its SetUp() and
    // stopped before its TearDown().
    void SetUp() override {
        TimeEntryTest::SetUp();
        setDarkTheme(false);
        reachability.startMonitoring();
    }
    void TearDown() override {
        reachability.stopMonitoring();
        TimeEntryTest::TearDown();
    }

    void setProfileZone(const char *zone) {
        // A copy is changed, so the provider learns of the new zone only through setUser().
        User user = provider->user();
        user.settings.timeZone = QString::fromLatin1(zone);
        provider->setUser(user);
    }
    void setAggregated() {
        Workspace workspace = provider->workspace();
        workspace.settings.timeViewMode = TimeViewMode::aggregatedTimeView;
        provider->setWorkspace(workspace);
    }
    // The two flags together give the state in which the tests expect the workspaceLockedOnRegion
    // notice.
    void lockWorkspace() {
        provider->setIsSpecificRegion(true);
        provider->setWasRegionalEverAllowed(false);
    }
    // The system reports the change; the monitor hands it on, on a later turn of the loop.
    void changeNetwork(bool reachable) {
        // Set before the change is reported, so that anyone who asks on hearing of it already
        // finds the new state.
        setReachable(reachable);
        monitor->change(reachable ? ConnectionKind::wifi : ConnectionKind::none);
        QCoreApplication::processEvents();
    }
    void makeAdmin() { provider->setUserRoles({UserRoleItem(UserRole::admin, QStringLiteral("w1"))}); }

    // Shown in a window, the strip's appearance done and its update check answered.
    std::unique_ptr<Banner> shown() {
        // The strip keeps a pointer to the shell. The shell is a member of the fixture and the
        // strip a local of the test, so the strip goes first.
        auto banner = std::make_unique<Banner>(*provider, &shell);
        banner->resize(360, 200);
        banner->show();
        // A loaded machine may take seconds for the first turns of the loop.
        EXPECT_TRUE(spinUntil([&] { return shell.calls.contains(QStringLiteral("check")); }, 10000))
            << "the strip asked for no update check";
        // The call is recorded before its answer is returned, so seeing "check" does not yet mean
        // the strip has dealt with the answer; this turn lets it.
        QCoreApplication::processEvents();
        return banner;
    }

    // Takes the first label with text from each banner as its title. A banner whose labels are all
    // empty adds nothing, so the list can be shorter than banners().
    static QStringList titles(const Banner &banner) {
        QStringList shown;
        for (const BannerView *view : banner.banners()) {
            for (const QLabel *label : view->findChildren<QLabel *>()) {
                if (!label->text().isEmpty()) {
                    shown << label->text();
                    break;
                }
            }
        }
        return shown;
    }

    FakeShell shell;
};

TEST_F(RowsBanner, TheThreeNoticesStackInTheirOrderWithSpaceBelow) {
    setReachable(false);
    shell.outcome = AppUpdateType::desirable;
    shell.days = 3;
    const auto banner = shown();
    // Posted after the other two notices are up, yet expected between them: the place depends on
    // the kind of notice, not on when it arrived.
    NotificationCenter::defaultCenter().post(
        NotificationName::showScreenRecordingConsentInformation, {},
        {{NotificationUserInfoKey::message, QStringLiteral("Screens are recorded")}});

    EXPECT_EQ(titles(*banner),
              QStringList({"No internet connection", "Screens are recorded", "New version is available"}));
    EXPECT_EQ(banner->layout()->spacing(), 4);
    EXPECT_EQ(banner->layout()->contentsMargins().bottom(), 12);

    // Each notice leaves by its own route: the hide notification, a check that finds no update
    // needed, and the network's return. With the last one gone the strip must take no height, so
    // its bottom margin drops from 12 to 0.
    NotificationCenter::defaultCenter().post(NotificationName::hideScreenRecordingConsentInformation);
    shell.outcome = AppUpdateType::notNeeded;
    banner->checkForUpdate();
    changeNetwork(true);
    EXPECT_TRUE(banner->banners().isEmpty());
    EXPECT_EQ(banner->layout()->contentsMargins().bottom(), 0);
    EXPECT_EQ(banner->sizeHint().height(), 0);
}

TEST_F(RowsBanner, OnlyTheOffsetsOfTheZonesDecideAMismatch) {
    // Fixes the system's zone, so the outcome does not depend on the machine running the test.
    const ScopedTimeZone zone("Europe/Berlin");
    const auto banner = shown();
    // Paris differs from Berlin in name but not in offset, so it is no mismatch, while New York is
    // hours behind. Berlin comes last to leave the strip empty for the check after the loop.
    const struct {
        const char *profile;
        bool mismatch;
    } cases[] = {{"Europe/Paris", false}, {"America/New_York", true}, {"Europe/Berlin", false}};
    for (const auto &c : cases) {
        setProfileZone(c.profile);
        NotificationCenter::defaultCenter().post(NotificationName::timeZoneChanged);
        EXPECT_EQ(banner->importantNotification() == Important::timezoneMismatch, c.mismatch) << c.profile;
    }
    ASSERT_EQ(titles(*banner), QStringList()) << "the last zone matched";

    setProfileZone("America/New_York");
    banner->checkTimeZone();
    ASSERT_EQ(banner->banners().size(), 1);
    EXPECT_EQ(banner->banners().first()->level(), BannerView::Level::warning);
    banner->banners().first()->button()->click();
    EXPECT_EQ(shell.calls.last(), "account");
}

TEST_F(RowsBanner, TheAggregatedViewAsksOnlyForUnsubmittedApprovals) {
    const ScopedTimeZone zone("Europe/Berlin");
    setAggregated();
    setProfileZone("America/New_York");
    const auto banner = shown();
    // The zones differ here, but in the aggregated view that alone brings no notice.
    EXPECT_FALSE(banner->importantNotification());

    setProfileZone("Europe/Berlin");
    // The zones agree now, so the notice can only come from the pending approvals. It uses the
    // same timezoneMismatch value, and setting the flag is enough to bring it up.
    provider->setUnsubmitedPendingApprovalsExist(true);
    EXPECT_EQ(banner->importantNotification(), Important::timezoneMismatch);
}

TEST_F(RowsBanner, OfflineOrLockedTheNoticeStaysWhateverTheZones) {
    const ScopedTimeZone zone("Europe/Berlin");
    setReachable(false);
    lockWorkspace();
    const auto banner = shown();
    // Written after the lost connection when the strip comes on screen.
    EXPECT_EQ(banner->importantNotification(), Important::workspaceLockedOnRegion);

    // The reported loss puts noInternet in place of the lock, and a zone check with differing
    // zones must not replace it in turn.
    changeNetwork(false);
    setProfileZone("America/New_York");
    banner->checkTimeZone();
    EXPECT_EQ(banner->importantNotification(), Important::noInternet);

    changeNetwork(true);
    EXPECT_FALSE(banner->importantNotification()) << "regained: cleared, and the lock stops the zone check";
    NotificationCenter::defaultCenter().post(NotificationName::trackingViewsShouldUpdate);
    EXPECT_EQ(banner->importantNotification(), Important::workspaceLockedOnRegion);
}

TEST_F(RowsBanner, TheLockedTextDependsOnTheRoleAndTheRegionalHistory) {
    lockWorkspace();
    const auto banner = shown();
    // No role has been set yet, so this is the text for someone who is not an admin; the regional
    // history makes no difference to it. For an admin it does, as the checks below show.
    EXPECT_EQ(titles(*banner), QStringList({"Workspace locked. Contact your admin for more information."}));
    provider->setWasRegionalEverAllowed(true);
    provider->setWorkspace(provider->workspace());
    EXPECT_EQ(banner->workspaceLockedTitle(), "Workspace locked. Contact your admin for more information.");

    makeAdmin();
    EXPECT_EQ(banner->workspaceLockedTitle(),
              "Workspace locked due to being hosted on regional server. Please upgrade or switch workspace.");
    provider->setWasRegionalEverAllowed(false);
    EXPECT_EQ(banner->workspaceLockedTitle(), "Your subscription has expired.");
}

TEST_F(RowsBanner, TheUpdateNoticeIsGradedByTheDaysItWasNeglected) {
    shell.outcome = AppUpdateType::critical;
    const auto banner = shown();
    // The cases sit on the edges of the grades: 0 to 15 days is info, 16 to 30 a warning, and from
    // 31 an error that cannot be closed. A negative count is graded as an error too.
    const struct {
        int days;
        BannerView::Level level;
        bool closable;
    } cases[] = {
        {0, BannerView::Level::info, true},     {15, BannerView::Level::info, true},
        {16, BannerView::Level::warning, true}, {30, BannerView::Level::warning, true},
        {31, BannerView::Level::error, false},  {-1, BannerView::Level::error, false},
    };
    for (const auto &c : cases) {
        shell.days = c.days;
        banner->checkForUpdate();
        // One banner each time: a new grade replaces the old notice instead of stacking on it.
        ASSERT_EQ(banner->banners().size(), 1) << c.days;
        const BannerView *notice = banner->banners().first();
        EXPECT_EQ(notice->level(), c.level) << c.days;
        EXPECT_EQ(notice->closeButton() != nullptr, c.closable) << c.days;
    }

    // The last case left an error without a close button. Two days bring back an info notice,
    // which has both buttons clicked below.
    shell.days = 2;
    banner->checkForUpdate();
    banner->banners().first()->button()->click();
    EXPECT_EQ(shell.calls.last(), "updateNow");
    banner->banners().first()->closeButton()->click();
    EXPECT_FALSE(banner->updateState());

    // No answer leaves the notice as it was; no days count as no notice.
    shell.days = 20;
    banner->checkForUpdate();
    shell.outcome.reset();
    banner->checkForUpdate();
    EXPECT_EQ(banner->updateState(), Banner::UpdateState::warning);
    shell.outcome = AppUpdateType::desirable;
    shell.days.reset();
    banner->checkForUpdate();
    EXPECT_FALSE(banner->updateState());
}

TEST_F(RowsBanner, TheScreenshotNoticeGoesOnlyOnceTheServiceHasItAsRead) {
    const auto banner = shown();
    const auto post = [] {
        NotificationCenter::defaultCenter().post(
            NotificationName::showScreenRecordingConsentInformation, {},
            {{NotificationUserInfoKey::message, QStringLiteral("Screens are recorded")}});
    };
    NotificationCenter::defaultCenter().post(NotificationName::showScreenRecordingConsentInformation);
    EXPECT_FALSE(banner->screenshotMessage()) << "no text, no notice";
    post();
    ASSERT_EQ(banner->banners().size(), 1);
    EXPECT_EQ(banner->banners().first()->level(), BannerView::Level::warning);

    // Nothing to mark as read: the notice stays.
    banner->banners().first()->closeButton()->click();
    // There is no event to wait for when nothing should happen, so the loop runs a while to let a
    // wrong removal show itself.
    spinFor(50);
    EXPECT_TRUE(banner->screenshotMessage());

    // The service does not know the notice: it stays too.
    provider->setScreenshotClearanceNotificationId(QStringLiteral("n-unknown"));
    // Counted beforehand so that the wait ends on a new request, not on one sent earlier. The
    // further 100 ms leave time for the reply to be handled.
    const qsizetype asked = service.requests().size();
    banner->dismissScreenshotNotice();
    ASSERT_TRUE(spinUntil([&] { return service.requests().size() > asked; }, 5000));
    spinFor(100);
    EXPECT_TRUE(banner->screenshotMessage());

    // Now the service holds a notice with the id the provider is about to name, so marking it as
    // read can succeed. Only then do both the message and the stored id go.
    model.notifications[QString::fromLatin1(StandInService::userId)].append(
        QJsonObject{{QStringLiteral("id"), QStringLiteral("n1")}});
    provider->setScreenshotClearanceNotificationId(QStringLiteral("n1"));
    banner->dismissScreenshotNotice();
    ASSERT_TRUE(spinUntil([&] { return !banner->screenshotMessage(); }, 5000));
    EXPECT_FALSE(provider->screenshotClearanceNotificationId());
}

} // namespace
} // namespace hv::test
