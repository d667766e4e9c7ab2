#include "TestPaths.h"
#include "support/PrivateBus.h"
#include "support/WestonSession.h"

#include <gtest/gtest.h>

#include <QProcess>

namespace hv::test {
namespace {

// Under a real Wayland compositor, on Qt's Wayland platform, with a session bus that offers no shortcut portal: the
// window shows, the shortcut section says why it records nothing and keeps its recorder off, and the Auto Tracker
// knows it cannot see other windows.
TEST(WaylandSession, TheProgramSaysWhatWaylandTakesAway) {
    WestonSession weston;
    if (!weston.start()) {
        GTEST_SKIP() << weston.error().toStdString();
    }
    PrivateBus bus;
    ASSERT_TRUE(bus.start()) << bus.error().toStdString();
    QProcessEnvironment environment = weston.clientEnvironment();
    environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), bus.address());
    QProcess probe;
    probe.setProcessEnvironment(environment);
    probe.start(QStringLiteral(HV_WAYLAND_SESSION_PROBE), QStringList());
    ASSERT_TRUE(probe.waitForFinished(90000)) << probe.readAllStandardError().toStdString();
    EXPECT_EQ(probe.readAllStandardOutput().trimmed(), "platform=wayland exposed=1 note=1 recorder=0 windows=0")
        << probe.readAllStandardError().toStdString();
}

} // namespace
} // namespace hv::test
