#include "TestPaths.h"
#include "support/DesktopSession.h"

#include <QDir>
#include <QImage>
#include <gtest/gtest.h>

namespace hv::test {
namespace {

// Under a window manager the prompt comes to the front over another program's window, in the middle of the screen,
// can be neither resized nor maximised, and stays when the window manager is asked to close it (its close button,
// its menu, Alt+F4); only the dismissal closes it.
TEST(IdlePromptWindowManager, ThePromptBecomesTheActiveWindowAndOnlyTheDismissalClosesIt) {
    DesktopSession session;
    if (!session.start()) {
        GTEST_SKIP() << "Xvfb or openbox is not installed or did not start";
    }
    const QString folder = QStringLiteral(HV_SCREENSHOT_DIR);
    ASSERT_TRUE(QDir().mkpath(folder));
    const QProcessEnvironment environment = session.probeEnvironment();
    QProcess other;
    other.setProcessEnvironment(environment);
    other.start(QStringLiteral(HV_IDLE_PROMPT_WINDOW_PROBE), {QStringLiteral("other")});
    ASSERT_TRUE(other.waitForStarted());
    QProcess probe;
    probe.setProcessEnvironment(environment);
    probe.start(QStringLiteral(HV_IDLE_PROMPT_WINDOW_PROBE), {QStringLiteral("prompt"), folder});
    ASSERT_TRUE(probe.waitForFinished(60000)) << probe.readAllStandardError().toStdString();
    other.kill();
    other.waitForFinished();
    EXPECT_EQ(probe.readAllStandardOutput().trimmed().toStdString(),
              "active=1 resizable=0 maximisable=0 centred=1 closedByWindowManager=0 dismissed=1")
        << probe.readAllStandardError().toStdString();
    EXPECT_FALSE(QImage(folder + QStringLiteral("/IdlePrompt-window-manager.png")).isNull());
}

} // namespace
} // namespace hv::test
