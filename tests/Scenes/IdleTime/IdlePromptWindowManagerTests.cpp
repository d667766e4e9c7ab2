#include "TestPaths.h"
#include "support/DesktopSession.h"

#include <QDir>
#include <QImage>
#include <gtest/gtest.h>

namespace hv::test {
namespace {

// Under a window manager the prompt comes to the front in the middle of the screen, can be neither resized nor
// maximised, and stays when the window manager is asked to close it (its close button, its menu, Alt+F4); only the
// dismissal closes it. Over another program it leaves the keyboard where the user is typing; with one of the
// program's own windows in front it takes it.
TEST(IdlePromptWindowManager, ThePromptTakesTheKeyboardOnlyFromItsOwnProgramAndOnlyTheDismissalClosesIt) {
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
    const struct {
        const char *front;
        QStringList arguments;
        const char *expected;
        const char *picture;
    } cases[] = {
        {"another program",
         {QStringLiteral("prompt"), folder},
         "shown=1 active=0 keptByOther=1 resizable=0 maximisable=0 centred=1 closedByWindowManager=0 dismissed=1",
         "/IdlePrompt-window-manager.png"},
        {"its own program",
         {QStringLiteral("prompt"), folder, QStringLiteral("own")},
         "shown=1 active=1 keptByOther=0 resizable=0 maximisable=0 centred=1 closedByWindowManager=0 dismissed=1",
         "/IdlePrompt-window-manager-own.png"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.front);
        QProcess probe;
        probe.setProcessEnvironment(environment);
        probe.start(QStringLiteral(HV_IDLE_PROMPT_WINDOW_PROBE), c.arguments);
        ASSERT_TRUE(probe.waitForFinished(60000)) << probe.readAllStandardError().toStdString();
        EXPECT_EQ(probe.readAllStandardOutput().trimmed().toStdString(), c.expected)
            << probe.readAllStandardError().toStdString();
        EXPECT_FALSE(QImage(folder + QString::fromLatin1(c.picture)).isNull());
    }
    other.kill();
    other.waitForFinished();
}

} // namespace
} // namespace hv::test
