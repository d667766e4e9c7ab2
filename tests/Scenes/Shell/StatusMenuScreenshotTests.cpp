/*
 * Drives a TrayStatusItem through its setters and reads the result back from the tray icon, the
 * tool tip and the menu it was given. The first test runs once per theme and ends in a picture of
 * the icons and the open menu; the second takes one item through title changes with the menu
 * closed, open and closed again. Both give the item a menu that already holds the start/stop
 * action, and expect the item's own title action ahead of it.
 */
#include "Scenes/ScreenshotSupport.h"

#include "Scenes/Shell/TrayStatusItem.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QSystemTrayIcon>

namespace hv::test {
namespace {

// The parameter is true for the dark theme and false for the light one.
class StatusMenuScreenshot : public ::testing::TestWithParam<bool> {};

// The tray icon idle and running, and the status menu with the running timer as its first item.
TEST_P(StatusMenuScreenshot, ShowsTheTimerInTheMenusFirstItem) {
    setDarkTheme(GetParam());
    QWidget window;
    controlTheme::follow(&window);
    window.setAutoFillBackground(true);
    auto *layout = new QHBoxLayout(&window);
    layout->setContentsMargins(20, 20, 20, 20);

    QMenu menu;
    QAction *startStop = menu.addAction(QStringLiteral("Stop timer"));
    menu.addAction(QStringLiteral("Show Hourvane"));
    menu.addSeparator();
    menu.addAction(QStringLiteral("Quit"));
    controlTheme::follow(&menu);
    TrayStatusItem item(&menu, startStop);
    item.show();
    // Kept as a copy before the timer starts, since icon() gives the running picture afterwards
    // and the screenshot shows the two side by side.
    const QIcon idle = item.trayIcon()->icon();
    ASSERT_FALSE(idle.pixmap(32, 32).isNull());
    item.setTimerRunning(true);
    // The title comes with a leading space, which the tool tip and the menu item are expected to
    // drop: " 02:05 - Site" reads "02:05 - Site".
    item.setTitle({.text = QStringLiteral(" 02:05 - Site"), .length = 90});
    item.setStartStopEnabled(true);
    EXPECT_EQ(item.trayIcon()->toolTip(), QStringLiteral("02:05 - Site"));

    for (const QIcon &icon : {idle, item.trayIcon()->icon()}) {
        auto *label = new QLabel(&window);
        label->setPixmap(icon.pixmap(32, 32));
        layout->addWidget(label, 0, Qt::AlignTop);
    }
    layout->addStretch();
    window.resize(260, 200);
    window.show();
    // popup() returns at once, where exec() would block until the menu closes, so the checks and
    // the picture below see it open.
    menu.popup(window.mapToGlobal(QPoint(20, 70)));
    EXPECT_EQ(menu.actions().first()->text(), QStringLiteral("02:05 - Site"));
    EXPECT_FALSE(menu.actions().first()->isEnabled());
    saveScreenshot(&window, QStringLiteral("status-menu"), GetParam(), {&menu});
    menu.hide();
    setDarkTheme(false);
}

// The title changes every second while a timer runs; the menu's first item takes it as the menu opens and follows
// it while the menu is open, and the tool tip follows it all the while.
TEST(TrayStatusItemTitle, TheMenusFirstItemShowsTheLatestTitleWheneverTheMenuIsOpen) {
    QMenu menu;
    QAction *startStop = menu.addAction(QStringLiteral("Stop timer"));
    TrayStatusItem item(&menu, startStop);
    QAction *title = menu.actions().first();
    ASSERT_NE(title, startStop);
    // A hidden action reads as an empty string, so one comparison covers both the text and whether
    // the item is shown.
    const auto shown = [&] { return title->isVisible() ? title->text() : QString(); };

    item.setTitle({.text = QStringLiteral(" 00:00:01")});
    item.setTimerRunning(true);
    item.setTitle({.text = QStringLiteral(" 00:00:02")});
    // The icon is made only when shown, with the state the item kept until then.
    ASSERT_EQ(item.trayIcon(), nullptr);
    item.show();
    ASSERT_NE(item.trayIcon(), nullptr);
    EXPECT_EQ(item.trayIcon()->toolTip(), QStringLiteral("00:00:02"));
    EXPECT_EQ(item.trayIcon()->contextMenu(), &menu);
    QMenu idleMenu;
    // Never told of a running timer, this second item supplies the idle picture to compare with.
    TrayStatusItem idle(&idleMenu, nullptr);
    idle.show();
    EXPECT_NE(item.trayIcon()->icon().pixmap(32, 32).toImage(), idle.trayIcon()->icon().pixmap(32, 32).toImage())
        << "the running icon";
    EXPECT_TRUE(title->isVisible()) << "there before the menu first opens, which measures its items first";
    menu.popup(QPoint(10, 10));
    EXPECT_EQ(shown(), QStringLiteral("00:00:02")) << "the title set while the menu was closed";
    EXPECT_GE(menu.height(), menu.sizeHint().height()) << "the first opening is whole";
    item.setTitle({.text = QStringLiteral(" 00:00:03")});
    EXPECT_EQ(shown(), QStringLiteral("00:00:03")) << "a tick while the menu is open";
    menu.hide();
    item.setTitle({.text = QString()});
    EXPECT_EQ(item.trayIcon()->toolTip(), QApplication::applicationDisplayName());
    menu.popup(QPoint(10, 10));
    EXPECT_EQ(shown(), QString()) << "no timer: the item is hidden";
    // The menu is still open here, so the new title has to bring the hidden item back without a
    // reopening.
    item.setTitle({.text = QStringLiteral(" 00:00:01")});
    EXPECT_EQ(shown(), QStringLiteral("00:00:01"));
    menu.hide();
}

INSTANTIATE_TEST_SUITE_P(Themes, StatusMenuScreenshot, ::testing::Bool(),
                         [](const auto &info) { return info.param ? "Dark" : "Light"; });

} // namespace
} // namespace hv::test
