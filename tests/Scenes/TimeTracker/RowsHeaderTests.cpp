#include "Scenes/Pickers/PickersTestSupport.h"

#include "Data/TimeEntryFixture.h"
#include "ExtensionsAndHelpers/Localization.h"
#include "Scenes/TimeTracker/Rows/TimeTrackerHeaderButton.h"
#include "Scenes/TimeTracker/Rows/TimeTrackerHeaderView.h"
#include "Scenes/_Components/AccessibleControls.h"

#include <QAccessible>
#include <QEnterEvent>

namespace hv::test {
namespace {

using Env = ServerConfigurationManager::Environment;
using Header = TimeTrackerHeaderView;

class RowsHeader : public TimeEntryTest {
protected:
    void SetUp() override {
        TimeEntryTest::SetUp();
        setDarkTheme(false);
        AlertService::shared().setPresenter(&alerts);
        NotificationCenter::defaultCenter().addObserver(&observer, NotificationName::refreshDataDueToResyncButtonClick,
                                                        [this](const Notification &) { ++reloads; });
    }
    void TearDown() override {
        AlertService::shared().setPresenter(nullptr);
        TimeEntryTest::TearDown();
    }

    std::unique_ptr<Header> header(Header::Environment environment = {Env::prod, GlobalSettings::AppType::Standalone}) {
        auto made = std::make_unique<Header>(*provider, Binding<bool>::to(isCompact), Binding<bool>::to(isLoading),
                                             Header::Shell{.openDeveloperWindow = [this] { opened << "logs"; },
                                                           .openAutotrackerWindow = [this] { opened << "tracker"; },
                                                           .makeSettingsView = {}},
                                             environment);
        made->resize(360, Header::headerHeight);
        made->show();
        QCoreApplication::processEvents();
        return made;
    }

    static QStringList titles(const Header &view) {
        QStringList shown;
        for (const TimeTrackerHeaderButton *button : view.tools()) {
            shown << button->toolTip();
        }
        return shown;
    }

    void setScreenshots(bool enabled) {
        Workspace workspace = provider->workspace();
        workspace.settings.screenshotsEnabled = enabled;
        provider->setWorkspace(workspace);
    }

    AlertRecorder alerts;
    QObject observer;
    int reloads = 0;
    bool isCompact = false;
    bool isLoading = false;
    QStringList opened;
};

TEST_F(RowsHeader, TheToolsFollowTheServerTheBuildAndTheWorkspace) {
    const QStringList always{"Refresh all", "Mini timer", "Settings"};
    const struct {
        Env server;
        GlobalSettings::AppType appType;
        bool screenshots;
        QStringList leading;
    } cases[] = {
        {Env::prod, GlobalSettings::AppType::Standalone, false, {"Auto Tracker"}},
        {Env::dev, GlobalSettings::AppType::Standalone, true, {"Logs", "Auto Tracker", "Screenshots"}},
        {Env::stage, GlobalSettings::AppType::AppStore, false, {"Logs"}},
        {Env::prod, GlobalSettings::AppType::AppStore, false, {}},
    };
    for (const auto &c : cases) {
        setScreenshots(c.screenshots);
        const auto view = header({c.server, c.appType});
        EXPECT_EQ(titles(*view), c.leading + always);
        // However few tools lead, the three others keep to the trailing edge.
        EXPECT_EQ(view->tool("Settings")->geometry().right(), view->width() - 1);
    }
}

TEST_F(RowsHeader, TheScreenshotsIndicatorFollowsTheSettingAndTheRunningTimer) {
    std::optional<TimeEntry> running;
    provider->services().runningEntry = [&running] { return running; };
    const auto view = header();
    EXPECT_FALSE(view->tool("Screenshots"));
    setScreenshots(true);
    TimeTrackerHeaderButton *indicator = view->tool("Screenshots");
    ASSERT_TRUE(indicator);
    EXPECT_FALSE(indicator->hasAction());
    EXPECT_FALSE(indicator->badge());
    // A reader hears a picture by its name, which nothing presses.
    accessibility::installControls();
    QAccessibleInterface *reader = QAccessible::queryAccessibleInterface(indicator);
    ASSERT_NE(reader, nullptr);
    EXPECT_EQ(reader->role(), QAccessible::Graphic);
    EXPECT_EQ(reader->text(QAccessible::Name), localized("Screenshots"));
    ASSERT_NE(reader->actionInterface(), nullptr);
    EXPECT_EQ(reader->actionInterface()->actionNames(), QStringList());

    running = entry(QStringLiteral("e1"), QDateTime::currentDateTimeUtc(), std::nullopt);
    NotificationCenter::defaultCenter().post(NotificationName::updateScreenshotIndication);
    EXPECT_TRUE(view->tool("Screenshots")->badge());
    running.reset();
    NotificationCenter::defaultCenter().post(NotificationName::refreshUI);
    EXPECT_FALSE(view->tool("Screenshots")->badge());
    EXPECT_EQ(view->tool("Screenshots")->iconOpacity(), 0.5);
    provider->services().runningEntry = {};
}

TEST_F(RowsHeader, ALockedWorkspaceDisablesTheTracker) {
    provider->setIsSpecificRegion(true);
    provider->setWasRegionalEverAllowed(false);
    const auto view = header();
    EXPECT_FALSE(view->tool("Auto Tracker")->isEnabled());
    provider->setIsSpecificRegion(false);
    provider->setWorkspace(provider->workspace());
    ASSERT_TRUE(view->tool("Auto Tracker")->isEnabled());
    view->tool("Auto Tracker")->click();
    view->tool("Mini timer")->click();
    EXPECT_EQ(opened, QStringList({"tracker"}));
    EXPECT_TRUE(isCompact);
    view->tool("Mini timer")->click();
    EXPECT_FALSE(isCompact);
}

TEST_F(RowsHeader, OfflineARefreshOnlyExplainsWhy) {
    setReachable(false);
    const auto view = header();
    view->tool("Refresh all")->click();
    NotificationCenter::defaultCenter().post(NotificationName::SyncClicked);
    ASSERT_TRUE(spinUntil([&] { return alerts.alerts.size() == 2; }, 5000));
    EXPECT_EQ(alerts.alerts.first().title, "No internet connection");
    EXPECT_EQ(alerts.alerts.first().message, "Can't synchronize data while offline - please reconnect and try again");
    EXPECT_FALSE(isLoading);
    EXPECT_FALSE(view->tool("Refresh all")->isRotating());
    spinFor(50);
    EXPECT_EQ(reloads, 0);
    EXPECT_TRUE(service.requests().isEmpty());
}

TEST_F(RowsHeader, ARefreshSpinsUntilTheSynchronisationEndsAndAsksForAReload) {
    const auto view = header();
    view->tool("Refresh all")->click();
    EXPECT_TRUE(isLoading);
    EXPECT_TRUE(view->tool("Refresh all")->isRotating());
    ASSERT_TRUE(spinUntil([&] { return reloads == 1; }));
    EXPECT_FALSE(isLoading);
    EXPECT_FALSE(view->tool("Refresh all")->isRotating());
    EXPECT_TRUE(alerts.alerts.isEmpty());
}

TEST_F(RowsHeader, AFailedRefreshShowsTheErrorAndStillAsksForAReload) {
    service.on("GET", QStringLiteral("/api/v1/users/user-1"), Answer::error(500, 500, QStringLiteral("Unavailable")));
    const auto view = header();
    view->tool("Refresh all")->click();
    ASSERT_TRUE(spinUntil([&] { return reloads == 1 && !alerts.alerts.isEmpty(); }));
    EXPECT_FALSE(isLoading);
    EXPECT_EQ(alerts.alerts.first().title, "Something went wrong");
    EXPECT_EQ(alerts.alerts.first().message, "Unavailable");
}

TEST_F(RowsHeader, ASynchronisationStartedElsewhereSpinsTheRefreshIcon) {
    const auto view = header();
    NotificationCenter::defaultCenter().post(NotificationName::syncInProgress);
    EXPECT_TRUE(view->tool("Refresh all")->isRotating());
    spinFor(120);
    EXPECT_NE(view->tool("Refresh all")->angle(), 0);
    NotificationCenter::defaultCenter().post(NotificationName::syncFinished);
    EXPECT_FALSE(isLoading);
    EXPECT_EQ(view->tool("Refresh all")->angle(), 0);
}

TEST_F(RowsHeader, AButtonLightsUpUnderThePointerAndKeepsItsBadge) {
    TimeTrackerHeaderButton button("Auto Tracker", "time-tracker-autotracker", true, false, [] {});
    EXPECT_EQ(button.iconOpacity(), 0.5);
    QEnterEvent enter(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
    QApplication::sendEvent(&button, &enter);
    EXPECT_EQ(button.iconOpacity(), 1.0);
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&button, &leave);
    EXPECT_EQ(button.iconOpacity(), 0.5);
    EXPECT_TRUE(button.badge());

    TimeTrackerHeaderButton indicator("Screenshots", "time-tracker-screenshot");
    QApplication::sendEvent(&indicator, &enter);
    EXPECT_EQ(indicator.iconOpacity(), 0.5);
}

} // namespace
} // namespace hv::test
