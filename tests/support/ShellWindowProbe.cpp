// The main window as a window manager shows it, on Qt's X11 platform: the splash, the signed-out window, the
// menus open and compact mode (three times over), each written as a picture of the whole screen into the folder given.
// Prints what the window manager was told of each state as "name=value" words. With "popover", it opens each kind of
// popover over the window, then another window that takes the keyboard, as the preferences window does, and prints
// which popovers are still shown.
#include "ExtensionsAndHelpers/AppSharedData.h"
#include "ExtensionsAndHelpers/NotificationCenter.h"
#include "ExtensionsAndHelpers/NotificationNames.h"
#include "Networking/ReachabilityManager.h"
#include "Platform/X11Connection.h"
#include "ProbeEventLoop.h"
#include "Scenes/Shell/AppCoordinatorView.h"
#include "Scenes/Shell/MainWindow.h"
#include "Scenes/Shell/MainWindowController.h"
#include "Scenes/Shell/MenuController.h"
#include "Scenes/_Components/ControlTheme.h"
#include "Scenes/_Components/InfoPopover.h"
#include "Services/RemoteConfigService.h"

#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>

#include <xcb/xcb.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <variant>

namespace {

using hv::probe::settles;
using hv::probe::spin;

// Whether the server shows the window (the window manager has framed and mapped it).
bool isViewable(const QWidget &window) {
    const auto x11 = hv::qtX11Connection();
    const auto *display = std::get_if<hv::X11Connection>(&x11);
    if (!display) {
        return false;
    }
    xcb_get_window_attributes_reply_t *reply = xcb_get_window_attributes_reply(
        display->connection, xcb_get_window_attributes(display->connection, xcb_window_t(window.winId())), nullptr);
    const bool viewable = reply && reply->map_state == XCB_MAP_STATE_VIEWABLE;
    std::free(reply);
    return viewable;
}

// Once the window manager shows the window (and the popup open over it), and the screen has stopped changing:
// the manager's frame and the window's own drawing have reached the server.
void setDarkTheme(bool dark) {
    hv::AppSharedData::setUseSystemThemeEnabled(false);
    hv::AppSharedData::setDarkModeEnabled(dark);
    hv::NotificationCenter::defaultCenter().post(hv::NotificationName::themeChanged);
    // The application hands its new palette to its widgets on the loop's next turn.
    spin(1);
}

bool save(QWidget &window, const QString &folder, const QString &name, const QWidget *popup = nullptr) {
    const auto shown = [&] { return isViewable(window) && (!popup || isViewable(*popup)); };
    for (int i = 0; i < 1000 && !shown(); ++i) {
        spin(10);
    }
    if (!shown()) {
        std::fprintf(stderr, "%s: the window was not shown\n", qPrintable(name));
        return false;
    }
    window.repaint();
    return hv::probe::settledScreen().save(folder + u'/' + name + QStringLiteral(".png"));
}

// Whether the window manager keeps the window above the others.
bool isAbove(const QWidget &window) {
    const auto x11 = hv::qtX11Connection();
    const auto *display = std::get_if<hv::X11Connection>(&x11);
    if (!display) {
        return false;
    }
    const auto atom = [&](const char *name) {
        xcb_intern_atom_reply_t *reply = xcb_intern_atom_reply(
            display->connection, xcb_intern_atom(display->connection, 0, uint16_t(std::strlen(name)), name), nullptr);
        const xcb_atom_t found = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
        std::free(reply);
        return found;
    };
    const xcb_atom_t state = atom("_NET_WM_STATE");
    const xcb_atom_t above = atom("_NET_WM_STATE_ABOVE");
    xcb_get_property_reply_t *reply = xcb_get_property_reply(
        display->connection,
        xcb_get_property(display->connection, 0, xcb_window_t(window.winId()), state, XCB_ATOM_ATOM, 0, 32), nullptr);
    bool found = false;
    if (reply) {
        const auto *atoms = static_cast<const xcb_atom_t *>(xcb_get_property_value(reply));
        for (int i = 0; i < xcb_get_property_value_length(reply) / 4; ++i) {
            found = found || atoms[i] == above;
        }
        std::free(reply);
    }
    return found;
}

// Whether the window asks the window manager, in its Motif hints, for its decorations without the resize handle
// along the bottom edge. What the manager draws is its own: some honour the hint, others (Openbox) keep the handle
// on every resizable window, so the hint is what the program controls. Qt rewrites it with every change of flags.
bool asksForNoResizeHandle(const QWidget &window) {
    const auto x11 = hv::qtX11Connection();
    const auto *display = std::get_if<hv::X11Connection>(&x11);
    if (!display) {
        return false;
    }
    const char *name = "_MOTIF_WM_HINTS";
    xcb_intern_atom_reply_t *atom = xcb_intern_atom_reply(
        display->connection, xcb_intern_atom(display->connection, 0, uint16_t(std::strlen(name)), name), nullptr);
    if (!atom) {
        return false;
    }
    xcb_get_property_reply_t *reply = xcb_get_property_reply(
        display->connection,
        xcb_get_property(display->connection, 0, xcb_window_t(window.winId()), atom->atom, atom->atom, 0, 5), nullptr);
    std::free(atom);
    bool asked = false;
    if (reply && reply->format == 32 && xcb_get_property_value_length(reply) >= 12) {
        // flags, functions, decorations: the decorations field is set, without "all" and without the handle.
        const auto *hints = static_cast<const uint32_t *>(xcb_get_property_value(reply));
        constexpr uint32_t decorationsField = 1u << 1;
        constexpr uint32_t all = 1u << 0;
        constexpr uint32_t handle = 1u << 2;
        asked = (hints[0] & decorationsField) && !(hints[2] & (all | handle));
    }
    std::free(reply);
    return asked;
}

// The window's frame as the X server has it: the window manager's frame window around the client, or the client
// itself where it is not reparented, in root coordinates. Nothing of Qt's own idea of the geometry.
QRect serverFrame(const QWidget &window) {
    const auto x11 = hv::qtX11Connection();
    const auto *display = std::get_if<hv::X11Connection>(&x11);
    if (!display) {
        return {};
    }
    xcb_connection_t *connection = display->connection;
    xcb_window_t frame = xcb_window_t(window.winId());
    for (;;) {
        xcb_query_tree_reply_t *tree = xcb_query_tree_reply(connection, xcb_query_tree(connection, frame), nullptr);
        if (!tree) {
            return {};
        }
        const bool topmost = tree->parent == tree->root;
        const xcb_window_t parent = tree->parent;
        std::free(tree);
        if (topmost) {
            break;
        }
        frame = parent;
    }
    xcb_get_geometry_reply_t *geometry =
        xcb_get_geometry_reply(connection, xcb_get_geometry(connection, frame), nullptr);
    const QRect found = geometry
                            ? QRect(geometry->x, geometry->y, int(geometry->width) + 2 * int(geometry->border_width),
                                    int(geometry->height) + 2 * int(geometry->border_width))
                            : QRect();
    std::free(geometry);
    return found;
}

// Runs the step on the next turn of the event loop, as the main screen defers its resizes.
void later(const std::function<void()> &step) {
    QTimer::singleShot(0, step);
    spin(1);
}

// Whether the popover of the kind stays open while another window of the program shows and takes the keyboard,
// and whether a press outside it then closes it.
std::pair<bool, bool> popoverBesideAnotherWindow(hv::PopoverFrame::Closing closing) {
    QWidget window;
    auto *anchor = new QPushButton(QStringLiteral("Settings"), &window);
    auto *column = new QVBoxLayout(&window);
    column->addWidget(anchor);
    column->addStretch(1);
    window.resize(300, 300);
    window.show();
    settles([&] { return isViewable(window) && window.isActiveWindow(); });
    hv::PopoverFrame frame(new QPushButton(QStringLiteral("Preferences")), closing);
    frame.showRelativeTo(anchor, Qt::RightEdge);
    settles([&] { return isViewable(frame); });
    QWidget other;
    other.resize(200, 150);
    other.move(window.geometry().right() + 40, 0);
    other.show();
    other.activateWindow();
    settles([&] { return other.isActiveWindow(); });
    spin(300);
    const bool stayed = frame.isVisible();
    window.activateWindow();
    settles([&] { return window.isActiveWindow(); });
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), window.mapToGlobal(QPointF(5, 5)), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&window, &press);
    spin(100);
    return {stayed, !frame.isVisible()};
}

} // namespace

int main(int argc, char **argv) {
    QApplication app(argc, argv);
    if (argc < 2) {
        return 2;
    }
    if (qstrcmp(argv[1], "popover") == 0) {
        const auto [popupStayed, popupClosed] = popoverBesideAnotherWindow(hv::PopoverFrame::Closing::withOtherWindows);
        const auto [panelStayed, panelClosed] = popoverBesideAnotherWindow(hv::PopoverFrame::Closing::onPressOutside);
        std::printf("popupStayed=%d panelStayed=%d panelClosedByPress=%d\n", popupStayed ? 1 : 0, panelStayed ? 1 : 0,
                    panelClosed ? 1 : 0);
        (void)popupClosed;
        return 0;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    // As the program's start sets it.
    hv::controlTheme::themeApplication();
    hv::MenuController menus;
    hv::MainWindow window;
    // Nothing to fetch: the pictures need no service.
    hv::MainWindowController controller(
        std::make_unique<hv::RemoteConfigService>(QStringLiteral("http://127.0.0.1:9/remote-config.json")));
    menus.buildMainMenu(window.menuBar());
    menus.localizeMainMenu();
    menus.setWindowController(&controller);
    controller.setMenuItems(&menus);
    controller.windowDidLoad(&window, new hv::AppCoordinatorView(controller, {}));
    window.resize(400, 600);
    window.show();
    bool saved = save(window, folder, QStringLiteral("window-splash"));
    const bool noHandle = settles([&] { return asksForNoResizeHandle(window); });

    controller.showAuth();
    saved = save(window, folder, QStringLiteral("window-signed-out")) && saved;

    QMenu *timer = menus.outlet(hv::MenuController::timerMenuBtn)->menu();
    window.menuBar()->setActiveAction(timer->menuAction());
    saved = save(window, folder, QStringLiteral("window-menus-open"), timer) && saved;
    timer->hide();
    window.menuBar()->setActiveAction(nullptr);
    setDarkTheme(true);
    window.menuBar()->setActiveAction(timer->menuAction());
    saved = save(window, folder, QStringLiteral("window-menus-open-dark"), timer) && saved;
    timer->hide();
    window.menuBar()->setActiveAction(nullptr);
    setDarkTheme(false);

    // Compact mode three times over, as the main screen enters and leaves it: a strip of 48 points, frame included,
    // that floats over the other windows without title-bar buttons, where the frame's top-left corner was; and back
    // to the frame the window had, as high and in the same place, each time.
    const QRect regular = serverFrame(window);
    bool compact = true;
    bool left = true;
    bool above = true;
    bool aboveAfter = true;
    for (int cycle = 1; cycle <= 3; ++cycle) {
        const hv::RegularFrame kept = hv::regularFrame(&window);
        controller.setAlwaysOnTop(true);
        controller.setWindowButtonsVisible(false);
        later([&] { hv::setStripFrame(&window, 48, kept.position); });
        // Without the manager's border, the strip is the content's width.
        const bool isStrip = settles([&] {
            const QRect frame = serverFrame(window);
            return frame.topLeft() == regular.topLeft() && frame.height() == 48;
        });
        if (!isStrip) {
            std::fprintf(stderr, "cycle %d: strip %d,%d %dx%d\n", cycle, serverFrame(window).x(),
                         serverFrame(window).y(), serverFrame(window).width(), serverFrame(window).height());
        }
        compact = compact && isStrip;
        saved = save(window, folder, QStringLiteral("window-compact-%1").arg(cycle)) && saved;
        above = above && settles([&] { return isAbove(window); });
        controller.setAlwaysOnTop(false);
        aboveAfter = aboveAfter && !settles([&] { return !isAbove(window); });
        controller.setWindowButtonsVisible(true);
        later([&] { hv::restoreRegularFrame(&window, kept, hv::MainWindow::minimumHeight); });
        const bool back = settles([&] { return serverFrame(window) == regular; });
        if (!back) {
            std::fprintf(stderr, "cycle %d: back at %d,%d %dx%d, was %d,%d %dx%d\n", cycle, serverFrame(window).x(),
                         serverFrame(window).y(), serverFrame(window).width(), serverFrame(window).height(),
                         regular.x(), regular.y(), regular.width(), regular.height());
        }
        left = left && back;
        // What the program knows of its window follows the server's word a little later.
        settles([&] { return window.frameGeometry().size() == regular.size(); });
    }
    const bool noHandleAfter = asksForNoResizeHandle(window);
    std::printf("saved=%d above=%d aboveAfter=%d compact=%d left=%d noHandle=%d\n", saved ? 1 : 0, above ? 1 : 0,
                aboveAfter ? 1 : 0, compact ? 1 : 0, left ? 1 : 0, noHandle && noHandleAfter ? 1 : 0);
    std::fflush(stdout);
    delete window.takeCentralWidget();
    return 0;
}
