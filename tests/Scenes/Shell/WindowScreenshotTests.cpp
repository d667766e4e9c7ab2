#include "TestPaths.h"
#include "support/CoroutineTest.h"
#include "support/DesktopSession.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <gtest/gtest.h>

#include <unistd.h>

namespace hv::test {
namespace {

// The pictures of the main window under a window manager, and that compact mode floats it over the others as a strip
// 48 points high, frame included, where the frame stood, as the X server has it, and gives the window back as high
// and where it was when it is left, three times over; the window
// asks the window manager for no resize handle along its bottom edge, before compact mode and after it.
TEST(WindowScreenshots, TheMainWindowUnderAWindowManager) {
    DesktopSession session;
    if (!session.start()) {
        GTEST_SKIP() << "Xvfb or openbox is not installed or did not start";
    }
    const QString folder = QStringLiteral(HV_SCREENSHOT_DIR);
    ASSERT_TRUE(QDir().mkpath(folder));
    QProcess probe;
    const QProcessEnvironment environment = session.probeEnvironment();
    probe.setProcessEnvironment(environment);
    probe.start(QStringLiteral(HV_SHELL_WINDOW_PROBE), {folder});
    ASSERT_TRUE(probe.waitForFinished(180000)) << probe.readAllStandardError().toStdString();
    EXPECT_EQ(probe.readAllStandardOutput().trimmed().toStdString(),
              "saved=1 above=1 aboveAfter=0 compact=1 left=1 noHandle=1")
        << probe.readAllStandardError().toStdString();
    for (const char *name : {"window-splash", "window-signed-out", "window-menus-open", "window-menus-open-dark",
                             "window-compact-1", "window-compact-3"}) {
        EXPECT_FALSE(QImage(folder + u'/' + QString::fromLatin1(name) + QStringLiteral(".png")).isNull()) << name;
    }
}

// Under a window manager a popup closes as soon as another window of the program takes the keyboard; the panel
// kind that the settings sheet uses stays open beside the preferences window, and a press outside it closes it.
TEST(WindowScreenshots, APanelPopoverStaysOpenBesideAnotherWindow) {
    DesktopSession session;
    if (!session.start()) {
        GTEST_SKIP() << "Xvfb or openbox is not installed or did not start";
    }
    QProcess probe;
    probe.setProcessEnvironment(session.probeEnvironment());
    probe.start(QStringLiteral(HV_SHELL_WINDOW_PROBE), {QStringLiteral("popover")});
    ASSERT_TRUE(probe.waitForFinished(180000)) << probe.readAllStandardError().toStdString();
    EXPECT_EQ(probe.readAllStandardOutput().trimmed().toStdString(), "popupStayed=0 panelStayed=1 panelClosedByPress=1")
        << probe.readAllStandardError().toStdString();
}

} // namespace
} // namespace hv::test
