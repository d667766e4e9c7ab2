#include "TestPaths.h"

#include <QDir>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Without NetworkManager on the system bus the monitor runs on GLib's backend, which follows the routes of the
// namespace it runs in: one of the test's own, never a real interface.
TEST(SystemNetworkMonitor, WithoutNetworkManagerTheGlibBackendRunsAndSeesTheRouteGo) {
    const QString plugin =
        QLibraryInfo::path(QLibraryInfo::PluginsPath) + QStringLiteral("/networkinformation/libqglib.so");
    if (!QFileInfo::exists(plugin)) {
        GTEST_SKIP() << "Qt's GLib network information plugin is not installed";
    }
    if (QStandardPaths::findExecutable(QStringLiteral("unshare")).isEmpty() ||
        QStandardPaths::findExecutable(QStringLiteral("ip")).isEmpty()) {
        GTEST_SKIP() << "unshare or ip is missing";
    }
    const QTemporaryDir folder;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // A system bus that does not exist: NetworkManager cannot be there.
    environment.insert(QStringLiteral("DBUS_SYSTEM_BUS_ADDRESS"),
                       QStringLiteral("unix:path=") + folder.filePath(QStringLiteral("no-bus")));
    QProcess probe;
    probe.setProcessEnvironment(environment);
    probe.start(QStringLiteral("unshare"), {QStringLiteral("-rn"), QStringLiteral(HV_NETWORK_MONITOR_PROBE)});
    ASSERT_TRUE(probe.waitForFinished(60000));
    const QString output = QString::fromUtf8(probe.readAllStandardOutput());
    const QString errors = QString::fromUtf8(probe.readAllStandardError());
    if (probe.exitCode() != 0 && output.isEmpty()) {
        GTEST_SKIP() << "no network namespace can be made here: " << errors.toStdString();
    }
    if (output.startsWith(QStringLiteral("unavailable"))) {
        GTEST_SKIP() << output.toStdString();
    }
    EXPECT_EQ(output, QStringLiteral("backend glib\nkind wifi\nafter none\n")) << errors.toStdString();
}

} // namespace
