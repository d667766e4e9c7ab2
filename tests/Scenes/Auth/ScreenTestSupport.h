#pragma once

#include "ExtensionsAndHelpers/AlertService.h"
#include "ExtensionsAndHelpers/TaskTimer.h"
#include "Networking/NetworkManager.h"
#include "Platform/BrowserAuthenticationSession.h"
#include "Scenes/Auth/AuthCoordinator.h"
#include "Scenes/Auth/Screens/ScreenTasks.h"
#include "Scenes/Auth/SignInHosts.h"
#include "Scenes/RecordingAlerts.h"
#include "StoreTestSupport.h"

#include "Scenes/_Components/ControlsTestSupport.h"
#include "stand-in/StandInService.h"
#include "support/MainLoopWaits.h"

#include <QApplication>
#include <QDesktopServices>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <QUrlQuery>
#include <QVBoxLayout>
#include <QWidget>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace hv::test {

// Where the system would open a sign-in page: the page answers at once with its code, through the application's
// scheme, as the service's front end sends it on; or, told not to answer, it stays open as a user's browser
// would while the user has not finished there.
class AnsweringBrowser : public QObject {
    Q_OBJECT
public:
    AnsweringBrowser() { QDesktopServices::setUrlHandler(QStringLiteral("https"), this, "open"); }
    ~AnsweringBrowser() override { QDesktopServices::unsetUrlHandler(QStringLiteral("https")); }
    QList<QUrl> opened;
    QString code = QStringLiteral("idp-code");
    bool answers = true;

public slots:
    void open(const QUrl &url) {
        opened.append(url);
        if (!answers) {
            return;
        }
        // Like the provider, the answer carries the attempt's state back as it was sent.
        const QString state = QUrlQuery(url).queryItemValue(QStringLiteral("state"), QUrl::FullyEncoded);
        QTimer::singleShot(0, this, [this, state] {
            SystemBrowserAuthenticationSession::deliver(
                QUrl(QStringLiteral("com.norvo.hourvane://oauth?code=") + code + QStringLiteral("&state=") + state));
        });
    }
};

// The stand-in as the configured front end, with its signed-in user, alerts answered without a person, and a
// window to show screens in.
class ScreenTest : public ::testing::Test {
protected:
    ScreenTest() {
        SignInHosts::setConfiguredFrontendURL(service.frontendURL());
        AlertService::shared().setPresenter(&alerts);
        service.account.addUser(StandInService::userId, StandInService::userName, StandInService::userEmail);
        window = std::make_unique<QWidget>();
        window->resize(400, 600);
        // The main window's title, which the sign-in screens' window carries.
        window->setWindowTitle(QStringLiteral("Hourvane"));
        layout = new QVBoxLayout(window.get());
        layout->setContentsMargins(0, 0, 0, 0);
    }
    ~ScreenTest() override {
        window.reset();
        settleScreens(20);
        AlertService::shared().setPresenter(nullptr);
    }

    std::shared_ptr<AuthProvider> provider() const {
        return std::make_shared<AuthProvider>(std::make_shared<NetworkManager>(settingsOf(service)));
    }

    // Shows the screen in the window, which becomes the active one.
    template <typename Screen> Screen *showScreen(Screen *screen) {
        layout->addWidget(screen);
        window->show();
        window->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(window.get()));
        QCoreApplication::processEvents();
        return screen;
    }

    // Waits until the screen's tasks have ended.
    static bool idle(const ScreenTasks *tasks) {
        return waitUntil([tasks] { return !tasks->isLoading(); });
    }

    QStringList paths() const {
        QStringList result;
        for (const RecordedRequest &request : service.requests()) {
            result.append(QString::fromLatin1(request.method) + u' ' + request.path);
        }
        return result;
    }

    StandInService service;
    AnsweringAlerts alerts;
    std::unique_ptr<QWidget> window;
    QVBoxLayout *layout = nullptr;
};

} // namespace hv::test
