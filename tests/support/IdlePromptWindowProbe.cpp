// The idle prompt's window as a window manager treats it, on Qt's X11 platform. "other" shows a window of
// another program and waits; "prompt <folder> [own]" waits until a window of another program is active (with
// "own", until a window of its own is), brings the prompt's window to the front as idle detection does, writes a
// picture of the screen as "IdlePrompt-window-manager[-own].png" into the folder, asks the window manager to close
// it, dismisses it, and prints what became of it as "name=value" words: whether it was shown, took the keyboard or
// left it with the other program, what the window manager lets the user do to it and whether it stood in the
// middle of the screen.
#include "ExtensionsAndHelpers/Extensions/Window.h"
#include "Platform/X11Connection.h"
#include "ProbeEventLoop.h"
#include "Scenes/IdleTime/IdleTimeMessageWindowController.h"

#include <QApplication>
#include <QLabel>
#include <QScreen>
#include <QVBoxLayout>

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <variant>
#include <vector>

namespace {

using hv::probe::settles;
using hv::probe::spin;

xcb_connection_t *connection() {
    const auto x11 = hv::qtX11Connection();
    const auto *display = std::get_if<hv::X11Connection>(&x11);
    return display ? display->connection : nullptr;
}

xcb_window_t root() {
    const auto x11 = hv::qtX11Connection();
    const auto *display = std::get_if<hv::X11Connection>(&x11);
    return display ? display->root : 0;
}

xcb_atom_t atom(const char *name) {
    xcb_intern_atom_reply_t *reply = xcb_intern_atom_reply(
        connection(), xcb_intern_atom(connection(), 0, uint16_t(std::strlen(name)), name), nullptr);
    const xcb_atom_t found = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return found;
}

std::vector<std::uint32_t> property(xcb_window_t window, const char *name, xcb_atom_t type) {
    std::vector<std::uint32_t> values;
    xcb_get_property_reply_t *reply = xcb_get_property_reply(
        connection(), xcb_get_property(connection(), 0, window, atom(name), type, 0, 64), nullptr);
    if (reply) {
        const auto *data = static_cast<const std::uint32_t *>(xcb_get_property_value(reply));
        values.assign(data, data + xcb_get_property_value_length(reply) / 4);
        std::free(reply);
    }
    return values;
}

// Whether the window manager offers the action (_NET_WM_ACTION_…) on the window.
bool allows(const QWidget &window, const char *action) {
    const std::vector<std::uint32_t> actions =
        property(xcb_window_t(window.winId()), "_NET_WM_ALLOWED_ACTIONS", XCB_ATOM_ATOM);
    return std::find(actions.begin(), actions.end(), atom(action)) != actions.end();
}

bool viewable(const QWidget &window) {
    xcb_get_window_attributes_reply_t *reply = xcb_get_window_attributes_reply(
        connection(), xcb_get_window_attributes(connection(), xcb_window_t(window.winId())), nullptr);
    const bool shown = reply && reply->map_state == XCB_MAP_STATE_VIEWABLE;
    std::free(reply);
    return shown;
}

xcb_window_t activeWindow() {
    const std::vector<std::uint32_t> active = property(root(), "_NET_ACTIVE_WINDOW", XCB_ATOM_WINDOW);
    return active.empty() ? 0 : active.front();
}

// Asks the window manager to close the window, as its close button, its menu and Alt+F4 do.
void requestClose(const QWidget &window) {
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = xcb_window_t(window.winId());
    event.type = atom("_NET_CLOSE_WINDOW");
    event.data.data32[0] = XCB_CURRENT_TIME;
    event.data.data32[1] = 2; // from a pager, which the window manager carries out at once
    xcb_send_event(connection(), 0, root(), XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char *>(&event));
    xcb_flush(connection());
}

// Counts the close events that reach the window it watches.
class CloseWatch final : public QObject {
public:
    int seen = 0;
    bool eventFilter(QObject *, QEvent *event) override {
        seen += event->type() == QEvent::Close ? 1 : 0;
        return false;
    }
};

} // namespace

int main(int argc, char **argv) {
    QApplication app(argc, argv);
    if (argc >= 2 && std::strcmp(argv[1], "other") == 0) {
        QWidget other;
        other.setWindowTitle(QStringLiteral("Another program"));
        other.setGeometry(100, 100, 400, 300);
        other.show();
        other.activateWindow();
        spin(30000);
        return 0;
    }
    if (argc < 3 || !connection()) {
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[2]);
    const bool own = argc >= 4 && std::strcmp(argv[3], "own") == 0;
    QWidget main;
    if (own) {
        main.setWindowTitle(QStringLiteral("The program's window"));
        main.setGeometry(150, 150, 300, 200);
        main.show();
        main.activateWindow();
    }
    const auto frontIsReady = [&] {
        return own ? activeWindow() == xcb_window_t(main.winId()) &&
                         QGuiApplication::applicationState() == Qt::ApplicationActive
                   : activeWindow() != 0;
    };
    if (!settles(frontIsReady)) {
        std::fprintf(stderr, "no window became active\n");
        return 3;
    }
    const xcb_window_t before = activeWindow();
    hv::IdleTimeWindow prompt;
    auto *layout = new QVBoxLayout(&prompt);
    auto *content = new QLabel(QStringLiteral("You have been idle for 20 min"), &prompt);
    content->setFixedSize(382, 200);
    layout->addWidget(content);
    // As the prompt's controller sets it up.
    hv::setWindowStyle(&prompt, {});
    prompt.showInFront();
    const bool shown = settles([&] { return viewable(prompt); });
    // A prompt that would take the keyboard has it within two seconds of being shown (with its own window in front,
    // it is given twenty).
    const bool active = settles([&] { return activeWindow() == xcb_window_t(prompt.winId()); }, own ? 2000 : 200);
    const bool keptByOther = !own && activeWindow() == before;
    const bool resizable = allows(prompt, "_NET_WM_ACTION_RESIZE");
    const bool maximisable = allows(prompt, "_NET_WM_ACTION_MAXIMIZE_HORZ");
    // Placed before the window manager framed it: the frame's title bar may move it down by its height.
    const QPoint offCentre = prompt.geometry().center() - prompt.screen()->availableGeometry().center();
    const bool centred = std::abs(offCentre.x()) <= 1 && std::abs(offCentre.y()) <= 40;
    hv::probe::settledScreen().save(folder + (own ? QStringLiteral("/IdlePrompt-window-manager-own.png")
                                                  : QStringLiteral("/IdlePrompt-window-manager.png")));
    // The window manager hands the request on as a close of the window, which the prompt refuses.
    CloseWatch closes;
    prompt.installEventFilter(&closes);
    requestClose(prompt);
    settles([&] { return closes.seen > 0; });
    QCoreApplication::processEvents();
    const bool closedByWindowManager = !prompt.isVisible();
    prompt.dismiss();
    std::printf("shown=%d active=%d keptByOther=%d resizable=%d maximisable=%d centred=%d closedByWindowManager=%d "
                "dismissed=%d\n",
                int(shown), int(active), int(keptByOther), int(resizable), int(maximisable), int(centred),
                int(closedByWindowManager), int(!prompt.isVisible()));
    return 0;
}
