#include "DeveloperTestSupport.h"

#include "Scenes/Developer/DeveloperGeneralView.h"
#include "Scenes/Developer/DeveloperLoggerView.h"
#include "Scenes/Developer/DeveloperNetworkView.h"
#include "Scenes/Developer/DeveloperView.h"
#include "Scenes/Developer/DeveloperWindowController.h"

#include "ExtensionsAndHelpers/Clock.h"
#include "ExtensionsAndHelpers/NotificationCenter.h"
#include "ExtensionsAndHelpers/NotificationNames.h"
#include "Networking/JWT.h"
#include "Networking/WebSocketManager.h"
#include "Scenes/Developer/SegmentedControl.h"
#include "Scenes/Shell/AppVersioning.h"
#include "Scenes/Shell/ShellTestSupport.h"

#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <gtest/gtest.h>

namespace hv::test {
namespace {

class DeveloperConsole : public DeveloperConsoleTest {
protected:
    // Runs even when a test stopped at a failed ASSERT, so a fixed time set through
    // Clock::setSource cannot leak into the next test.
    void TearDown() override {
        Clock::reset();
        DeveloperConsoleTest::TearDown();
    }

    // Null while no console window is open, so a test asserts on it before using the view.
    DeveloperView *console() const {
        DeveloperWindowController *window = consoleWindow();
        return window ? window->view() : nullptr;
    }
    // Matches the whole visible text exactly. A title that no button carries records a failure
    // naming it and yields null.
    QPushButton *button(const DeveloperGeneralView &view, const QString &title) const {
        for (QPushButton *candidate : view.buttons()) {
            if (candidate->text() == title) {
                return candidate;
            }
        }
        ADD_FAILURE() << title.toStdString();
        return nullptr;
    }
};

TEST(DeveloperConsoleTabs, AreTheirRawValuesInOrder) {
    QStringList raw;
    for (const DeveloperView::ConsoleTab tab : DeveloperView::allTabs) {
        raw.append(DeveloperView::rawValue(tab));
        // `raw.last()` is the value just appended, so each tab makes the round trip from tab to
        // text and back.
        EXPECT_EQ(DeveloperView::consoleTabFromRaw(raw.last()), tab);
    }
    EXPECT_EQ(raw, (QStringList{"General", "Network", "Logger"}));
    // The lookup is exact: a lower-case name, an empty one and one with a trailing space all give
    // no tab rather than a default.
    for (const char *other : {"network", "", "General "}) {
        EXPECT_EQ(DeveloperView::consoleTabFromRaw(QString::fromLatin1(other)), std::nullopt) << other;
    }
}

TEST_F(DeveloperConsole, OpensCentredOnGeneralOnlyInASessionAndIsReusedUntilClosed) {
    // On the sign-in screen the request to open is ignored: no window controller comes into being.
    controller->showAuth();
    controller->openDeveloperConsole();
    EXPECT_EQ(controller->developerWindowController(), nullptr);

    showFixtureSession();
    controller->openDeveloperConsole();
    BaseNSWindowController *first = controller->developerWindowController();
    ASSERT_NE(console(), nullptr);
    QWidget *window = first->window();
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->size(), DeveloperWindowController::contentSize);
    const QRect screen = window->screen()->availableGeometry();
    // The Manhattan length adds the horizontal and vertical offsets, so a window 25 pixels off one
    // way and 15 the other still passes, and 30 and 15 does not.
    EXPECT_LE((window->frameGeometry().center() - screen.center()).manhattanLength(), 40);
    EXPECT_EQ(console()->selectedTab(), DeveloperView::ConsoleTab::general);
    EXPECT_EQ(console()->tabPicker()->labels(), (QStringList{"General", "Network", "Logger"}));
    EXPECT_NE(qobject_cast<DeveloperGeneralView *>(console()->tabContent()), nullptr);

    // Open again: the same window, where the user moved it, on the tab the user chose.
    QTest::mouseClick(console()->tabPicker(), Qt::LeftButton, {}, console()->tabPicker()->segmentRect(2).center());
    EXPECT_EQ(console()->selectedTab(), DeveloperView::ConsoleTab::logger);
    // Moved off centre so that a second opening which centred the window again would show up in
    // the position check.
    window->move(window->pos() + QPoint(30, 20));
    // Read back after the move instead of computed, so the comparison holds even if the window
    // system placed the window slightly elsewhere.
    const QPoint moved = window->pos();
    controller->openDeveloperConsole();
    EXPECT_EQ(controller->developerWindowController(), first);
    EXPECT_EQ(window->pos(), moved);
    EXPECT_EQ(console()->selectedTab(), DeveloperView::ConsoleTab::logger);

    window->close();
    // Lets the events that follow the close run. From here on `first` and `window` may point at
    // destroyed objects, so the test asks the controller afresh.
    settle(20);
    EXPECT_EQ(controller->developerWindowController(), nullptr);
    controller->openDeveloperConsole();
    ASSERT_NE(console(), nullptr);
    EXPECT_EQ(console()->selectedTab(), DeveloperView::ConsoleTab::general);
    EXPECT_TRUE(controller->developerWindowController()->window()->isVisible());
}

TEST_F(DeveloperConsole, AnotherTabIsBuiltAfreshEachTime) {
    DeveloperView view(*provider);
    view.setSelectedTab(DeveloperView::ConsoleTab::network);
    auto *network = qobject_cast<DeveloperNetworkView *>(view.tabContent());
    ASSERT_NE(network, nullptr);
    network->setSearch("kept only while shown");
    // A QPointer turns null when its widget is destroyed. No events are processed between the
    // switch and the check, so the old tab has to be gone by the time setSelectedTab returns.
    const QPointer<QWidget> previous(network);
    view.setSelectedTab(DeveloperView::ConsoleTab::general);
    EXPECT_TRUE(previous.isNull());
    view.setSelectedTab(DeveloperView::ConsoleTab::network);
    network = qobject_cast<DeveloperNetworkView *>(view.tabContent());
    ASSERT_NE(network, nullptr);
    // An empty search shows that nothing typed in the destroyed tab was carried over to the new
    // one.
    EXPECT_EQ(network->search(), "");
    view.setSelectedTab(DeveloperView::ConsoleTab::logger);
    EXPECT_NE(qobject_cast<DeveloperLoggerView *>(view.tabContent()), nullptr);
}

TEST_F(DeveloperConsole, TheNotificationButtonsPostEitherTextAndTheHide) {
    DeveloperGeneralView view(*provider);
    QStringList titles;
    for (const QPushButton *b : view.buttons()) {
        titles.append(b->text());
    }
    EXPECT_EQ(titles, (QStringList{"Show notification", "Hide notification", "Expire token",
                                   "Reset date for 'New version available' banner",
                                   "Set 'New version available' date to -18 days",
                                   "Set 'New version available' date to -38 days", "Reconnect websocket"}));
    QStringList shown;
    int hidden = 0;
    NotificationCenter &center = NotificationCenter::defaultCenter();
    // Declared after `shown` and `hidden`, which the callbacks write to, so it is destroyed before
    // them.
    QObject observer;
    center.addObserver(&observer, NotificationName::showScreenRecordingConsentInformation,
                       [&](const Notification &n) { shown.append(n.userInfo.value("message").toString()); });
    // A hide without user info counts 1 and one with it counts 100, so the final value of 1 proves
    // both a single post and an empty payload.
    center.addObserver(&observer, NotificationName::hideScreenRecordingConsentInformation,
                       [&](const Notification &n) { hidden += n.userInfo.isEmpty() ? 1 : 100; });
    const QSet<QString> texts{"Admin has disabled screenshot recording",
                              "Screenshot recording is enabled (you can review screenshots on the website)"};
    // Which of the two texts a click posts is not known beforehand, so the button is clicked until
    // both have been seen, 64 times at most. Comparing sets ignores repeats.
    for (int i = 0; i < 64 && QSet<QString>(shown.cbegin(), shown.cend()).size() < 2; ++i) {
        button(view, "Show notification")->click();
    }
    EXPECT_EQ(QSet<QString>(shown.cbegin(), shown.cend()), texts);
    button(view, "Hide notification")->click();
    EXPECT_EQ(hidden, 1);
}

TEST_F(DeveloperConsole, AnExpiredTokenIsUsedUntilTheClientRenewsItAndIsNeverStored) {
    const std::optional<JWT> token = JWT::decode(QString::fromLatin1(DeveloperGeneralView::expiredAccessToken));
    ASSERT_TRUE(token);
    EXPECT_EQ(token->header.value("alg").toString(), "RS256");
    EXPECT_TRUE(token->expired(QDateTime::currentDateTimeUtc()));
    EXPECT_EQ(QString::fromLatin1(DeveloperGeneralView::expiredAccessToken).split('.').size(), 3);

    DataProvider &session = showFixtureSession();
    // The good tokens are stored before the first click, so loading them afterwards tells whether
    // the button touched the stored copy or only the session in memory.
    await(AuthInfo::save(session.authInfo(), *defaults));
    DeveloperGeneralView view(session);
    // The second click starts from a token that is already the expired one and has to leave the
    // same state: a new access token, with the refresh token and user kept.
    for (int click = 0; click < 2; ++click) {
        button(view, "Expire token")->click();
        EXPECT_EQ(session.authInfo().accessToken, DeveloperGeneralView::expiredAccessToken);
        EXPECT_EQ(session.authInfo().refreshToken, refreshToken);
        EXPECT_EQ(session.authInfo().userId, StandInService::userId);
    }
    const AuthInfo::Loaded stored = await(AuthInfo::load(*defaults));
    ASSERT_TRUE(stored.authInfo);
    EXPECT_EQ(stored.authInfo->accessToken, accessToken);

    // An ordinary request is enough to recover: the client renews once, and the session then holds
    // the token the service issued last.
    service.on("GET", "/api/v1/user", Answer::json(QJsonObject{{"id", StandInService::userId}}));
    await(session.networkManager()->request(Endpoint{.path = "/user"}));
    EXPECT_EQ(service.refreshCount(), 1);
    EXPECT_EQ(session.authInfo().accessToken, service.lastIssuedAccessToken);
}

TEST_F(DeveloperConsole, TheBannerButtonsSetTheDateExactlyBackOrRemoveIt) {
    // This moment is half an hour after clocks in most of Europe go forward. Stepping back by
    // calendar days in such a zone would land an hour off, while the buttons have to subtract
    // whole days of 86,400 seconds.
    const QDateTime now = QDateTime(QDate(2026, 3, 29), QTime(1, 30, 15), Qt::UTC);
    Clock::setSource([now] { return now; });
    DeveloperGeneralView view(*provider);
    const QString key = UserDefaults::updateNeglectedDateKey;
    button(view, "Set 'New version available' date to -18 days")->click();
    // 18 × 86,400 = 1,555,200 seconds; the 38 days below are 3,283,200.
    EXPECT_EQ(UserDefaults::shared().codable<QDateTime>(key), now.addSecs(-1'555'200));
    button(view, "Set 'New version available' date to -38 days")->click();
    EXPECT_EQ(UserDefaults::shared().codable<QDateTime>(key), now.addSecs(-3'283'200));
    EXPECT_EQ(AppVersioning([] { return QString(); }).updateNeglectedDays(), 38);
    button(view, "Reset date for 'New version available' banner")->click();
    EXPECT_FALSE(UserDefaults::shared().object(key).has_value());
    // Resetting again with the key already gone has to be harmless and leave it absent.
    button(view, "Reset date for 'New version available' banner")->click();
    EXPECT_FALSE(UserDefaults::shared().object(key).has_value());
}

TEST_F(DeveloperConsole, ReconnectClosesTheFeedAndRegistersANewOne) {
    DeveloperGeneralView view(*provider);
    // Without a manager yet: it is made, and a connection follows.
    button(view, "Reconnect websocket")->click();
    ASSERT_TRUE(spinUntil([&] { return service.openFeedConnections().size() == 1; }));
    // Copied now, to be compared with the path of the connection that replaces this one.
    const QString firstPath = service.feedConnections().at(0)->path;

    button(view, "Reconnect websocket")->click();
    ASSERT_TRUE(spinUntil([&] { return service.feedConnections().at(0)->closeCode.has_value(); }));
    // 1000 is the WebSocket code for a normal closure, so the client ended the feed deliberately
    // instead of dropping it.
    EXPECT_EQ(service.feedConnections().at(0)->closeCode, 1000);
    // `feedConnections` still counts the closed connection, so a finished reconnect is two in all
    // with one open. Both are awaited together because the new one arrives some time after the
    // close.
    ASSERT_TRUE(
        spinUntil([&] { return service.feedConnections().size() == 2 && service.openFeedConnections().size() == 1; }));
    EXPECT_NE(service.feedConnections().at(1)->path, firstPath);
}

} // namespace
} // namespace hv::test
