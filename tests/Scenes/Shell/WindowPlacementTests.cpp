#include "TestPaths.h"
#include "support/CoroutineTest.h"
#include "support/DesktopSession.h"

#include <QProcess>
#include <QStandardPaths>
#include <gtest/gtest.h>

namespace hv::test {
namespace {

// What the probe printed in the given mode, on a display of its own of 640 × 720 with a window manager.
std::string placementProbe(const char *mode) {
    DesktopSession session;
    if (!session.start()) {
        return "skip: Xvfb or openbox is not installed or did not start";
    }
    QProcess probe;
    probe.setProcessEnvironment(session.probeEnvironment());
    probe.start(QStringLiteral(HV_WINDOW_PLACEMENT_PROBE), {QString::fromLatin1(mode)});
    if (!probe.waitForFinished(90000)) {
        return "did not finish: " + probe.readAllStandardError().toStdString();
    }
    const std::string output = probe.readAllStandardOutput().trimmed().toStdString();
    return output.empty() ? "no answer: " + probe.readAllStandardError().toStdString() : output;
}

// The editor beside the last row of a window low on the screen, growing once shown; a date popover under a field
// at the screen's bottom; the settings sheet beside its button at the screen's top: each within the screen, the
// date popover turned to the field's other side.
TEST(WindowPlacement, PopoversAndTheEditorStayWithinTheScreen) {
    const std::string output = placementProbe("placement");
    if (output.starts_with("skip: ")) {
        GTEST_SKIP() << output;
    }
    EXPECT_EQ(output, "editor=1 date=1 sheet=1");
}

// The main window without a taskbar entry is left out of the task bar and the pager, also once shown again; kept on
// top, it stays below the program's other windows, which it covers again once it is no longer kept on top.
TEST(WindowPlacement, TheMainWindowsTaskbarAndStackingHints) {
    if (QStandardPaths::findExecutable(QStringLiteral("xprop")).isEmpty()) {
        GTEST_SKIP() << "xprop is not installed";
    }
    const std::string output = placementProbe("stacking");
    if (output.starts_with("skip: ")) {
        GTEST_SKIP() << output;
    }
    EXPECT_EQ(output, "skipped=1 skippedAgain=1 back=1 above=1 aboveAgain=1 released=1");
}

} // namespace
} // namespace hv::test
