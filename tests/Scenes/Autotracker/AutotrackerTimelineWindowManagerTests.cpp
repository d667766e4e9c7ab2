#include "TestPaths.h"
#include "support/DesktopSession.h"

#include <QDir>
#include <gtest/gtest.h>

namespace hv::test {
namespace {

// With a real pointer on an X server with a window manager, the boxes hear one entry and one exit each, in the
// order the pointer moves, and the strip hears the pointer come in.
TEST(AutotrackerTimelineWindowManager, RealPointerMovesReachTheBoxesInOrder) {
    DesktopSession session;
    if (!session.start()) {
        GTEST_SKIP() << "Xvfb or openbox is not installed or did not start";
    }
    const QString folder = QStringLiteral(HV_SCREENSHOT_DIR);
    ASSERT_TRUE(QDir().mkpath(folder));
    const QProcessEnvironment environment = session.probeEnvironment();
    QProcess probe;
    probe.setProcessEnvironment(environment);
    probe.start(QStringLiteral(HV_TIMELINE_HOVER_PROBE), {folder});
    ASSERT_TRUE(probe.waitForFinished(60000)) << probe.readAllStandardError().toStdString();
    EXPECT_EQ(probe.readAllStandardOutput().trimmed().toStdString(),
              "active=1 strip=1 alphaInside=1.0 heard=enter:A,exit:A,enter:B,exit:B")
        << probe.readAllStandardError().toStdString();
}

} // namespace
} // namespace hv::test
