// Records a global shortcut in the General tab's shortcut section, on Qt's X11 platform, and checks it from a
// second client of the same server: the recording grabs the combination, a press of it from elsewhere starts or
// stops the timer, and the switch turned off frees it. Prints the outcomes as "name=value" words.
#include "ExtensionsAndHelpers/NotificationCenter.h"
#include "ExtensionsAndHelpers/NotificationNames.h"
#include "Networking/ReachabilityManager.h"
#include "Platform/GlobalHotKeys.h"
#include "ProbeEventLoop.h"
#include "Scenes/Preferences/General/PreferencesGeneralShortcutSection.h"
#include "Scenes/Shell/AppDelegate.h"
#include "Scenes/Shell/ScreenMakers.h"
#include "support/FakeNetworkMonitor.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QTemporaryDir>
#include <QWindow>

#include <xcb/xcb.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

using hv::GlobalHotKey;
using Shortcut = hv::PreferencesGeneralShortcutSection::Shortcut;

constexpr std::uint32_t key = 28; // "t" on the usual layouts
constexpr std::uint16_t modifiers = GlobalHotKey::controlMask | GlobalHotKey::mod1Mask;

using hv::probe::settles;
using hv::probe::spin;

// Whether the other client is refused the combination, that is, whether this one holds it.
bool held(xcb_connection_t *other, xcb_window_t root) {
    const xcb_void_cookie_t cookie =
        xcb_grab_key_checked(other, 1, root, modifiers, key, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC);
    if (xcb_generic_error_t *error = xcb_request_check(other, cookie)) {
        std::free(error);
        return true;
    }
    xcb_ungrab_key(other, key, root, modifiers);
    xcb_flush(other);
    return false;
}

void press(xcb_connection_t *other, xcb_window_t window) {
    xcb_key_press_event_t event;
    std::memset(&event, 0, sizeof(event));
    event.response_type = XCB_KEY_PRESS;
    event.detail = key;
    event.event = window;
    event.same_screen = 1;
    event.state = modifiers | GlobalHotKey::mod2Mask;
    xcb_send_event(other, 0, window, XCB_EVENT_MASK_KEY_PRESS, reinterpret_cast<const char *>(&event));
    xcb_flush(other);
}

} // namespace

int main(int argc, char **argv) {
    // The preferences it stores are its own.
    const QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
    QApplication app(argc, argv);
    xcb_connection_t *other = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(other)) {
        std::printf("no second connection\n");
        return 1;
    }
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(other)).data->root;
    // No system services: only the shortcut's way through the application is under test.
    hv::ReachabilityManager reachability(std::make_unique<hv::test::FakeNetworkMonitor>());
    hv::AppDelegate::Configuration configuration;
    configuration.reachability = &reachability;
    hv::AppDelegate delegate(std::move(configuration));
    hv::PreferencesGeneralShortcutSection section(hv::applicationPreferencesShell());
    section.resize(460, 120);
    section.show();
    for (int i = 0; i < 500 && !section.windowHandle()->isExposed(); ++i) {
        spin(10);
    }
    int starts = 0;
    QObject context;
    hv::NotificationCenter::defaultCenter().addObserver(&context, hv::NotificationName::startTimerClicked,
                                                        [&starts](const hv::Notification &) { ++starts; });

    section.toggle(Shortcut::startStopTimer)->click();
    spin(50);
    section.recorderButton(Shortcut::startStopTimer)->click();
    // The key press as the preferences window forwards it.
    QKeyEvent event(QEvent::KeyPress, Qt::Key_T, Qt::ControlModifier | Qt::AltModifier, key, 0, modifiers);
    hv::NotificationCenter::defaultCenter().post(hv::NotificationName::preferencesWindowKeydownEvent,
                                                 QVariant::fromValue(static_cast<QEvent *>(&event)));
    const bool grabbed = held(other, root);
    press(other, xcb_window_t(section.winId()));
    for (int i = 0; i < 300 && starts == 0; ++i) {
        spin(10);
    }
    section.toggle(Shortcut::startStopTimer)->click();
    // The release reaches the server on our connection, which it may read after the other client's next request.
    const bool released = settles([&] { return !held(other, root); });
    xcb_disconnect(other);
    std::printf("grabbed=%d starts=%d released=%d text=%s\n", grabbed ? 1 : 0, starts, released ? 1 : 0,
                qPrintable(section.recorderButton(Shortcut::startStopTimer)->text()));
    std::fflush(stdout);
    return 0;
}
