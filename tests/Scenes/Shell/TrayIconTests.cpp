#include "Platform/X11TestSupport.h"
#include "Scenes/Shell/TrayStatusItem.h"
#include "TestPaths.h"
#include "support/PrivateBus.h"
#include "support/WestonSession.h"

#include <gtest/gtest.h>

#include <QDBusConnection>
#include <QMenu>
#include <QSystemTrayIcon>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>

namespace hv::test {
namespace {

// A panel's StatusNotifier watcher: it says whether a host shows the items, and takes the items that register.
class StatusNotifierWatcherStandIn : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.kde.StatusNotifierWatcher")
    Q_PROPERTY(bool IsStatusNotifierHostRegistered READ isStatusNotifierHostRegistered)

public:
    explicit StatusNotifierWatcherStandIn(bool hostRegistered) : m_host(hostRegistered) {}

    // On the bus as the desktop's watcher.
    bool serve(QDBusConnection bus) {
        return bus.registerObject(QStringLiteral("/StatusNotifierWatcher"), this,
                                  QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllSignals |
                                      QDBusConnection::ExportAllProperties) &&
               bus.registerService(QStringLiteral("org.kde.StatusNotifierWatcher"));
    }
    bool isStatusNotifierHostRegistered() const { return m_host; }
    void registerHost() {
        m_host = true;
        emit StatusNotifierHostRegistered();
    }
    const QStringList &items() const { return m_items; }

public slots:
    void RegisterStatusNotifierItem(const QString &service) { m_items << service; }

signals:
    void StatusNotifierHostRegistered();

private:
    bool m_host;
    QStringList m_items;
};

// A tray that serves only StatusNotifier items and starts after the program, its host later still: the icon is
// made once a host shows items, with the state kept meanwhile; a tray already there is found at once.
TEST(TrayStatusItemWatcher, TheIconIsMadeWhenAStatusNotifierHostAppears) {
    PrivateBus bus;
    ASSERT_TRUE(bus.start()) << bus.error().toStdString();
    QMenu menu;
    TrayStatusItem late(&menu, nullptr);
    late.waitForStatusNotifierWatcher(bus.connect("tray-client"));
    late.show();
    late.setTimerRunning(true);
    spinFor(200);
    EXPECT_EQ(late.trayIcon(), nullptr) << "no watcher yet";

    StatusNotifierWatcherStandIn watcher(false);
    ASSERT_TRUE(watcher.serve(bus.connect("panel")));
    spinFor(300);
    EXPECT_EQ(late.trayIcon(), nullptr) << "a watcher without a host shows nothing";
    watcher.registerHost();
    ASSERT_TRUE(spinUntil([&] { return late.trayIcon() != nullptr; }, 20000));
    EXPECT_TRUE(late.trayIcon()->isVisible());
    QMenu idleMenu;
    TrayStatusItem idle(&idleMenu, nullptr);
    idle.show();
    ASSERT_NE(idle.trayIcon(), nullptr);
    EXPECT_NE(late.trayIcon()->icon().pixmap(32, 32).toImage(), idle.trayIcon()->icon().pixmap(32, 32).toImage())
        << "the running icon, set while it waited";

    QMenu otherMenu;
    TrayStatusItem early(&otherMenu, nullptr);
    early.waitForStatusNotifierWatcher(bus.connect("tray-client-2"));
    early.show();
    EXPECT_TRUE(spinUntil([&] { return early.trayIcon() != nullptr; }, 20000)) << "a tray already there";
}

// An XEmbed tray manager on the test's own connection to the X server: it takes the screen's tray selection,
// announces it, and hears the icons that ask to dock.
class XEmbedTrayStandIn {
public:
    explicit XEmbedTrayStandIn(const QByteArray &display) : m_connection(xcb_connect(display.constData(), nullptr)) {}
    ~XEmbedTrayStandIn() { xcb_disconnect(m_connection); }

    bool start() {
        if (xcb_connection_has_error(m_connection)) {
            return false;
        }
        xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data;
        const xcb_atom_t selection = atom("_NET_SYSTEM_TRAY_S0");
        m_opcode = atom("_NET_SYSTEM_TRAY_OPCODE");
        m_window = xcb_generate_id(m_connection);
        xcb_create_window(m_connection, XCB_COPY_FROM_PARENT, m_window, screen->root, 0, 0, 1, 1, 0,
                          XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
        xcb_set_selection_owner(m_connection, m_window, selection, XCB_CURRENT_TIME);
        xcb_client_message_event_t announcement;
        std::memset(&announcement, 0, sizeof announcement);
        announcement.response_type = XCB_CLIENT_MESSAGE;
        announcement.format = 32;
        announcement.window = screen->root;
        announcement.type = atom("MANAGER");
        announcement.data.data32[0] = XCB_CURRENT_TIME;
        announcement.data.data32[1] = selection;
        announcement.data.data32[2] = m_window;
        xcb_send_event(m_connection, 0, screen->root, XCB_EVENT_MASK_STRUCTURE_NOTIFY,
                       reinterpret_cast<const char *>(&announcement));
        xcb_flush(m_connection);
        return true;
    }

    // Whether an icon has asked to dock since the tray started.
    bool dockRequested() {
        while (xcb_generic_event_t *event = xcb_poll_for_event(m_connection)) {
            if ((event->response_type & ~0x80) == XCB_CLIENT_MESSAGE) {
                const auto *message = reinterpret_cast<const xcb_client_message_event_t *>(event);
                m_docked = m_docked || (message->type == m_opcode && message->data.data32[1] == 0);
            }
            std::free(event);
        }
        return m_docked;
    }

private:
    xcb_atom_t atom(const char *name) {
        xcb_intern_atom_reply_t *reply = xcb_intern_atom_reply(
            m_connection, xcb_intern_atom(m_connection, 0, std::uint16_t(std::strlen(name)), name), nullptr);
        const xcb_atom_t value = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
        std::free(reply);
        return value;
    }

    xcb_connection_t *m_connection;
    xcb_window_t m_window = 0;
    xcb_atom_t m_opcode = 0;
    bool m_docked = false;
};

enum class LateTray { x11StatusNotifier, x11XEmbed, waylandStatusNotifier };

class TrayIconOnADesktop : public ::testing::TestWithParam<LateTray> {};

// On Qt's X11 and Wayland platforms a tray that starts after the program gets the program's icon: a StatusNotifier
// watcher gets an item registered (not an XEmbed icon, which such a tray never shows), an X11 tray a request to dock.
// On Wayland nothing makes Qt fall back to the X11 tray, which warns there of a signal it lacks.
TEST_P(TrayIconOnADesktop, ATrayThatAppearsLateGetsTheIcon) {
    const LateTray tray = GetParam();
    Xvfb server;
    WestonSession weston;
    QProcessEnvironment environment;
    if (tray == LateTray::waylandStatusNotifier) {
        if (!weston.start()) {
            GTEST_SKIP() << weston.error().toStdString();
        }
        environment = weston.clientEnvironment();
    } else {
        if (!server.start({})) {
            GTEST_SKIP() << "Xvfb is not installed or did not start";
        }
        environment = server.clientEnvironment();
        // The D-Bus library's buffers that Qt's X11 platform leaves are not ours.
        environment.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("detect_leaks=0"));
    }
    PrivateBus bus;
    ASSERT_TRUE(bus.start()) << bus.error().toStdString();
    environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), bus.address());
    QProcess probe;
    probe.setProcessEnvironment(environment);
    probe.start(QStringLiteral(HV_TRAY_ICON_PROBE), QStringList());
    // Until it has started the probe is not running either, which the wait below would take for its end.
    ASSERT_TRUE(probe.waitForStarted(60000));
    QByteArray errors;
    const auto printed = [&](const char *line) {
        return spinUntil(
                   [&] {
                       probe.waitForReadyRead(10);
                       errors += probe.readAllStandardError();
                       return probe.canReadLine() || probe.state() != QProcess::Running;
                   },
                   60000) &&
               probe.readLine().trimmed() == line;
    };
    ASSERT_TRUE(printed("watching")) << errors.toStdString();

    StatusNotifierWatcherStandIn watcher(true);
    if (tray == LateTray::x11XEmbed) {
        XEmbedTrayStandIn xembed(server.display());
        ASSERT_TRUE(xembed.start());
        EXPECT_TRUE(spinUntil([&] { return xembed.dockRequested(); }, 60000)) << errors.toStdString();
    } else {
        ASSERT_TRUE(watcher.serve(bus.connect("panel")));
        EXPECT_TRUE(spinUntil([&] { return !watcher.items().isEmpty(); }, 60000)) << errors.toStdString();
    }
    EXPECT_TRUE(printed("icon")) << errors.toStdString();
    probe.terminate();
    probe.waitForFinished();
    errors += probe.readAllStandardError();
    EXPECT_FALSE(errors.contains("systemTrayWindowChanged")) << errors.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Kinds, TrayIconOnADesktop,
                         ::testing::Values(LateTray::x11StatusNotifier, LateTray::x11XEmbed,
                                           LateTray::waylandStatusNotifier),
                         [](const auto &info) {
                             switch (info.param) {
                             case LateTray::x11StatusNotifier:
                                 return "X11StatusNotifier";
                             case LateTray::x11XEmbed:
                                 return "X11XEmbed";
                             case LateTray::waylandStatusNotifier:
                                 break;
                             }
                             return "WaylandStatusNotifier";
                         });

} // namespace
} // namespace hv::test

#include "TrayIconTests.moc"
