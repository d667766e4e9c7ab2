/*
 * Draws the developer console in a run of states and saves each one as an image, once in the light
 * and once in the dark theme. The fixture sets the theme and fills the network log before it
 * builds the window, and the tests then switch tabs, choose rows or search between shots. Whatever
 * arrives later, such as prepared bodies or pending log lines, is waited for before the shot that
 * shows it.
 */
#include "Scenes/Developer/DeveloperLoggerView.h"
#include "Scenes/Developer/DeveloperNetworkItemView.h"
#include "Scenes/Developer/DeveloperNetworkView.h"
#include "Scenes/Developer/DeveloperView.h"
#include "Scenes/Developer/DeveloperWindowController.h"

#include "DeveloperTestSupport.h"
#include "Scenes/ScreenshotSupport.h"
#include "TestPaths.h"
#include "support/DataProviderFixture.h"

#include <QListView>
#include <QPainter>
#include <gtest/gtest.h>

namespace hv::test {
namespace {

// Fixed times and headers keep the exchanges the same from run to run, and minute sets one apart
// from the next.
Logger::NetworkItem exchange(const QString &method, const QString &path, qint64 status, int minute,
                             std::optional<QByteArray> request, QByteArray response) {
    Logger::NetworkItem item = networkItem("https://api.hourvane.test" + path, status, method);
    item.timestamp = QDateTime(QDate(2026, 12, 17), QTime(9, minute, 12), Qt::UTC);
    item.requestHeaders = {{"Accept", "application/json"},
                           {"Content-Type", "application/json"},
                           {"User-Agent", "desktop-macos/4.2.0"},
                           {"X-Auth-Token", "eyJhbGciOiJIUzI1NiJ9.eyJzdWIiOiJ1In0.c2ln"}};
    // The length is read from response here, before the move below takes the body away.
    item.responseHeaders = {{"Content-Type", "application/json"},
                            {"Content-Length", QString::number(response.size())},
                            {"Date", "Thu, 17 Dec 2026 09:00:00 GMT"}};
    item.requestData = std::move(request);
    item.responseData = std::move(response);
    return item;
}

class DeveloperScreenshots : public DataProviderTest, public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override {
        DataProviderTest::SetUp();
        setDarkTheme(GetParam());
        Logger::clearNetworkItems();
        // Listed newest first: row 0 is the tags request (404), row 1 the PUT (400) and row 2 the
        // projects request (200). The tests choose rows by these numbers.
        for (const Logger::NetworkItem &item : {
                 exchange(
                     "GET", "/api/v1/user", 200, 1, std::nullopt,
                     R"({"id":"user-1","email":"ada@example.test","name":"Ada","settings":{"timeFormat":"HOUR24"}})"),
                 exchange("POST", "/write/v1/auth/token/refresh", 200, 2, R"({"refreshToken":"opaque"})",
                          R"({"token":"opaque","refreshToken":"opaque"})"),
                 exchange("GET", "/api/v1/workspaces/w1/projects?page=1&page-size=50", 200, 3, std::nullopt,
                          R"([{"id":"p1","name":"Website","color":"#03A9F4"},{"id":"p2","name":"Mobile app"}])"),
                 exchange("PUT", "/write/v1/workspaces/w1/timeEntries/e1/full", 400, 4,
                          R"({"description":"Design review","projectId":"p1","tagIds":[]})",
                          R"({"message":"Project is archived","code":501})"),
                 exchange("GET", "/api/v1/workspaces/w1/tags?archived=false", 404, 5, std::nullopt,
                          R"({"message":"Not found","code":404})"),
             }) {
            Logger::logNetwork(item);
        }
        console = std::make_unique<DeveloperWindowController>(*provider);
        console->window()->show();
        QCoreApplication::processEvents();
    }
    // The console was built on the provider, so it goes before the base class tears down. The log
    // and the theme outlive a test and are put back for the ones that follow.
    void TearDown() override {
        console.reset();
        Logger::clearNetworkItems();
        setDarkTheme(false);
        DataProviderTest::TearDown();
    }

    DeveloperView &view() { return *console->view(); }
    void save(const QString &name) { saveScreenshot(console->window(), "developer-" + name, GetParam()); }
    // Selects the tab first, because tabContent() gives the content of the selected tab and the
    // cast would yield null for another one.
    DeveloperNetworkView &network() {
        view().setSelectedTab(DeveloperView::ConsoleTab::network);
        return *qobject_cast<DeveloperNetworkView *>(view().tabContent());
    }

    std::unique_ptr<DeveloperWindowController> console;
};

TEST_P(DeveloperScreenshots, GeneralAndLogger) {
    save("general");
    for (const char *line : {"Booting the session", "Loaded 24 time entries", "Change feed connected"}) {
        Logger::log(QString::fromLatin1(line), Logger::Level::info);
    }
    Logger::log("Sync failed: The request timed out.", Logger::Level::error);
    // Lets the logger finish with all four lines before the tab is drawn.
    Logger::waitForPendingWork();
    view().setSelectedTab(DeveloperView::ConsoleTab::logger);
    save("logger");
    qobject_cast<DeveloperLoggerView *>(view().tabContent())->setSearch("e");
    save("logger-search");
}

TEST_P(DeveloperScreenshots, NetworkListAndDetail) {
    DeveloperNetworkView &list = network();
    save("network-nothing-chosen");
    list.list()->setCurrentIndex(list.list()->model()->index(2, 0));
    // There is no detail until a row is chosen, hence the null check; the bodies may be ready
    // later still, and a shot taken before that would lack them.
    ASSERT_TRUE(spinUntil([&] { return list.detail() && list.detail()->isPrepared(); }));
    save("network-response");
    // The PUT has a request body to show on the request tab, and its path contains "workspaces",
    // so the search leaves it listed together with rows 0 and 2.
    list.list()->setCurrentIndex(list.list()->model()->index(1, 0));
    ASSERT_TRUE(spinUntil([&] { return list.detail()->isPrepared(); }));
    list.detail()->setTab(DeveloperNetworkItemView::ConsoleTab::request);
    list.setSearch("workspaces");
    save("network-request-search");
}

TEST_P(DeveloperScreenshots, EmptyStoreAndExportLoading) {
    Logger::clearNetworkItems();
    DeveloperNetworkView &empty = network();
    save("network-empty");
    // The cover as it stands while the text is built, drawn before the loop can end the export.
    SavePanelAnswer cancel(std::nullopt);
    bool finished = false;
    QObject::connect(&empty, &DeveloperNetworkView::exportFinished, [&] { finished = true; });
    QImage image;
    QObject::connect(&empty, &DeveloperNetworkView::isLoadingChanged, [&](bool loading) {
        if (loading) {
            // The image has the window's logical size, so the grab from a scaled display is drawn
            // down to one pixel per unit. The fill shows through wherever the grab is transparent.
            image = QImage(console->window()->size(), QImage::Format_ARGB32_Premultiplied);
            image.fill(controlTheme::windowBackground());
            QPainter painter(&image);
            painter.drawPixmap(0, 0, console->window()->grab());
        }
    });
    empty.exportItem(std::nullopt);
    ASSERT_TRUE(spinUntil([&] { return finished; }));
    ASSERT_FALSE(image.isNull());
    // Saved from the kept image: by now the export has ended and the window no longer shows the
    // cover.
    ASSERT_TRUE(image.save(QStringLiteral(HV_SCREENSHOT_DIR) + "/developer-network-loading" +
                           (GetParam() ? "-dark.png" : "-light.png")));
}

// The parameter becomes the last part of the test's name, as in GeneralAndLogger/Dark.
INSTANTIATE_TEST_SUITE_P(Themes, DeveloperScreenshots, ::testing::Values(false, true),
                         [](const auto &info) { return info.param ? "Dark" : "Light"; });

} // namespace
} // namespace hv::test
