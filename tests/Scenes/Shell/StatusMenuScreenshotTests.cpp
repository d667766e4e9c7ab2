#include "Scenes/ScreenshotSupport.h"

#include "Scenes/Shell/TrayStatusItem.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QSystemTrayIcon>

namespace hv::test {
namespace {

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
    const QIcon idle = item.trayIcon().icon();
    ASSERT_FALSE(idle.pixmap(32, 32).isNull());
    item.setTimerRunning(true);
    item.setTitle({.text = QStringLiteral(" 02:05 - Site"), .length = 90});
    item.setStartStopEnabled(true);
    EXPECT_EQ(item.trayIcon().toolTip(), QStringLiteral("02:05 - Site"));
    EXPECT_EQ(menu.actions().first()->text(), QStringLiteral("02:05 - Site"));
    EXPECT_FALSE(menu.actions().first()->isEnabled());

    for (const QIcon &icon : {idle, item.trayIcon().icon()}) {
        auto *label = new QLabel(&window);
        label->setPixmap(icon.pixmap(32, 32));
        layout->addWidget(label, 0, Qt::AlignTop);
    }
    layout->addStretch();
    window.resize(260, 200);
    window.show();
    menu.popup(window.mapToGlobal(QPoint(20, 70)));
    saveScreenshot(&window, QStringLiteral("status-menu"), GetParam(), {&menu});
    menu.hide();
    setDarkTheme(false);
}

INSTANTIATE_TEST_SUITE_P(Themes, StatusMenuScreenshot, ::testing::Bool(),
                         [](const auto &info) { return info.param ? "Dark" : "Light"; });

} // namespace
} // namespace hv::test
