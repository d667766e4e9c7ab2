#include "support/CoroutineTest.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <gtest/gtest.h>

#include <unistd.h>

namespace hv::test {
namespace {

// A display of its own with a window manager, for what only a window manager does to a window.
class DesktopSession {
public:
    bool start() {
        const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
        const QString manager = QStandardPaths::findExecutable(QStringLiteral("openbox"));
        if (xvfb.isEmpty() || manager.isEmpty()) {
            return false;
        }
        for (int n = 500 + int(getpid() % 400);; ++n) {
            if (!QFile::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(n)) &&
                !QFile::exists(QStringLiteral("/tmp/.X%1-lock").arg(n))) {
                m_display = QStringLiteral(":%1").arg(n);
                break;
            }
        }
        m_server.start(xvfb, {m_display, QStringLiteral("-nolisten"), QStringLiteral("tcp"), QStringLiteral("-screen"),
                              QStringLiteral("0"), QStringLiteral("640x720x24")});
        const QString socket = QStringLiteral("/tmp/.X11-unix/X") + m_display.mid(1);
        if (!m_server.waitForStarted() || !spinUntil([&] { return QFile::exists(socket); }, 10000)) {
            return false;
        }
        m_manager.setProcessEnvironment(environment());
        m_manager.start(manager, {});
        spinFor(1000);
        return m_manager.state() == QProcess::Running;
    }
    ~DesktopSession() {
        for (QProcess *process : {&m_manager, &m_server}) {
            process->terminate();
            process->waitForFinished();
        }
    }
    QProcessEnvironment environment() const {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("DISPLAY"), m_display);
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        return environment;
    }

private:
    QString m_display;
    QProcess m_server;
    QProcess m_manager;
};

// The pictures of the main window under a window manager, and that compact mode floats it over the others as a strip
// 48 points high, frame included, as the X server has it, and gives the window back when it is left; the window
// manager's frame adds no strip of its own along the bottom edge.
TEST(WindowScreenshots, TheMainWindowUnderAWindowManager) {
    DesktopSession session;
    if (!session.start()) {
        GTEST_SKIP() << "Xvfb or openbox is not installed or did not start";
    }
    const QString folder = QStringLiteral(HV_SCREENSHOT_DIR);
    ASSERT_TRUE(QDir().mkpath(folder));
    QProcess probe;
    // The pictures are what counts here; the D-Bus library's buffers that Qt's X11 platform leaves are not ours.
    QProcessEnvironment environment = session.environment();
    environment.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("detect_leaks=0"));
    probe.setProcessEnvironment(environment);
    probe.start(QStringLiteral(HV_SHELL_WINDOW_PROBE), {folder});
    ASSERT_TRUE(probe.waitForFinished(60000)) << probe.readAllStandardError().toStdString();
    EXPECT_EQ(probe.readAllStandardOutput().trimmed().toStdString(),
              "saved=1 above=1 aboveAfter=0 compact=1 left=1 plainEdge=1")
        << probe.readAllStandardError().toStdString();
    for (const char *name : {"window-splash", "window-signed-out", "window-menus-open", "window-compact"}) {
        EXPECT_FALSE(QImage(folder + u'/' + QString::fromLatin1(name) + QStringLiteral(".png")).isNull()) << name;
    }
}

} // namespace
} // namespace hv::test
