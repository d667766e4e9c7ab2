#pragma once

#include "Scenes/RecordingAlerts.h"
#include "support/DataProviderFixture.h"

#include "ExtensionsAndHelpers/AlertPresenter.h"
#include "ExtensionsAndHelpers/AlertService.h"
#include "Platform/UserNotificationCenter.h"
#include "Scenes/Auth/SignInHosts.h"
#include "Scenes/Shell/DockTile.h"
#include "Scenes/Shell/MainMenuItems.h"
#include "Scenes/Shell/MainWindowController.h"
#include "Scenes/Shell/StatusItem.h"
#include "Services/RemoteConfigService.h"

#include <QPointer>

#include <algorithm>

namespace hv::test {

// The main menu's session items as the controller last set them.
struct RecordingMenu final : MainMenuItems {
    DataProvider *provider = nullptr;
    bool newTimer = true, start = true, stopAndDiscard = true, account = true, feedback = true;
    bool preferencesHidden = false;

    void setProvider(DataProvider *p) override { provider = p; }
    void setTimerItemsEnabled(bool n, bool s, bool d) override {
        newTimer = n;
        start = s;
        stopAndDiscard = d;
    }
    void setAccountItemsEnabled(bool enabled) override { account = enabled; }
    void setFeedbackItemEnabled(bool enabled) override { feedback = enabled; }
    void setPreferencesItemHidden(bool hidden) override { preferencesHidden = hidden; }
    // The row of the menu-state table: every session item enabled and Preferences shown, or the opposite.
    bool sessionItemsOn() const { return start && stopAndDiscard && account && feedback && !preferencesHidden; }
    bool sessionItemsOff() const {
        return !newTimer && !start && !stopAndDiscard && !account && !feedback && preferencesHidden;
    }
};

struct RecordingStatusItem final : StatusItem {
    QList<StatusItemTitle> titles;
    std::optional<bool> running;
    std::optional<bool> startStopEnabled;

    void setTitle(const StatusItemTitle &title) override { titles.append(title); }
    void setTimerRunning(bool r) override { running = r; }
    void setStartStopEnabled(bool enabled) override { startStopEnabled = enabled; }
};

struct RecordingDockTile final : DockTile {
    QStringList images;
    QString imageName() const override { return images.isEmpty() ? QString() : images.last(); }
    void setImage(const QString &name) override { images.append(name); }
};

// The categories the application registered.
class RecordingCategories final : public UserNotificationCenter {
public:
    QList<QList<UserNotificationCategory>> registrations;
    void setNotificationCategories(const QList<UserNotificationCategory> &categories) override {
        registrations.append(categories);
    }
    void add(const UserNotificationRequest &, Completion completion) override {
        if (completion) {
            completion(std::nullopt);
        }
    }
};

// Lets the detached work of the controller run.
inline void settle(int milliseconds = 200) {
    spinFor(milliseconds);
}

// The sessions the followed controllers have shown, so that the end of a test can wait until each has been let
// go: a sign-out's revocation holds its session until the service has answered, and the controller's own work
// holds the shown one for its next step after the controller has gone. Nothing of theirs may run once the
// fixture's service and reachability monitor are gone.
class ShownSessions {
public:
    void follow(MainWindowController &controller) {
        if (m_controllers.contains(&controller)) {
            return;
        }
        m_controllers.append(&controller);
        const auto record = [this, &controller] {
            if (DataProvider *shown = controller.dataProvider()) {
                m_sessions.append(shown);
            }
        };
        record();
        QObject::connect(&controller, &MainWindowController::stateChanged, &m_receiver, record);
    }

    // Waits until the sessions let go have ended, ends what holds the controllers (a controller, or the
    // delegate that owns one), then waits for the rest.
    template <typename Owner> void endWith(std::unique_ptr<Owner> &owner) {
        EXPECT_TRUE(spinUntil([this] { return ended(true); })) << "a signed-out session outlived the test";
        owner.reset();
        EXPECT_TRUE(spinUntil([this] { return ended(false); })) << "a session outlived its controller";
        // What their ends posted (deferred deletions) goes before the fixture's recorders.
        spinFor(0);
    }

private:
    bool ended(bool butShown) const {
        return std::all_of(m_sessions.cbegin(), m_sessions.cend(), [&](const QPointer<DataProvider> &session) {
            return !session || (butShown && isShown(session));
        });
    }
    bool isShown(const DataProvider *session) const {
        return std::any_of(
            m_controllers.cbegin(), m_controllers.cend(),
            [session](const QPointer<MainWindowController> &c) { return c && c->dataProvider() == session; });
    }

    QObject m_receiver;
    QList<QPointer<MainWindowController>> m_controllers;
    QList<QPointer<DataProvider>> m_sessions;
};

// The stand-in service with the signed-in user in w1, a controller with recording menus, status item and
// icon, alerts answered without a person, and a signed-in result that the sign-in screens would hand over.
class ShellTest : public DataProviderTest {
protected:
    void SetUp() override {
        DataProviderTest::SetUp();
        SignInHosts::setConfiguredFrontendURL(service.frontendURL());
        AlertService::shared().setPresenter(&alerts);
        UserNotificationCenter::setCurrent(&notices);
        controller = std::make_unique<MainWindowController>(
            std::make_unique<RemoteConfigService>(service.frontendURL() + QStringLiteral("/remote-config.json")));
        controller->setMenuItems(&menu);
        controller->setStatusItem(&statusItem);
        controller->setDockTile(&dockTile);
        controller->setReachability(&reachability);
        sessions.follow(*controller);
    }

    void TearDown() override {
        sessions.endWith(controller);
        UserNotificationCenter::setCurrent(nullptr);
        AlertService::shared().setPresenter(nullptr);
        DataProviderTest::TearDown();
    }

    AuthCoordinator::Result signInResult(std::optional<QString> workspaceId = std::nullopt) {
        AuthResponse::Access access;
        access.token = accessToken;
        access.refreshToken = refreshToken;
        access.user = {QString::fromLatin1(StandInService::userId), QString::fromLatin1(StandInService::userName),
                       QString::fromLatin1(StandInService::userEmail)};
        auto client = std::make_shared<NetworkManager>(settingsFor(service));
        client->setReachability(&reachability);
        return {std::move(workspaceId), access, std::make_shared<AuthProvider>(client)};
    }

    // The fixture's own provider, as the session restore would show it.
    DataProvider &showFixtureSession() {
        controller->showMain(std::shared_ptr<DataProvider>(std::move(provider)));
        return *controller->dataProvider();
    }

    AnsweringAlerts alerts;
    RecordingCategories notices;
    RecordingMenu menu;
    RecordingStatusItem statusItem;
    RecordingDockTile dockTile;
    std::unique_ptr<MainWindowController> controller;
    ShownSessions sessions;
};

} // namespace hv::test
