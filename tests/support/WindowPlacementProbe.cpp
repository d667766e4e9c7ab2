// Windows of the program as a window manager places and stacks them, on Qt's X11 platform, read back as the X
// server and xprop have them. "placement": popovers and an editor window beside anchors near the screen's edges,
// one of them growing once shown. "stacking": the main window without a taskbar entry, and kept on top with
// another window of the program open. Prints the outcomes as "name=value" words.
#include "Networking/ReachabilityManager.h"
#include "Platform/X11Connection.h"
#include "ProbeEventLoop.h"
#include "Scenes/Shell/MainWindow.h"
#include "Scenes/Shell/MainWindowController.h"
#include "Scenes/Shell/MainWindowHints.h"
#include "Scenes/_Components/InfoPopover.h"
#include "Scenes/_Components/PopoverPlacement.h"
#include "Services/RemoteConfigService.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QProcess>
#include <QScreen>
#include <QVBoxLayout>

#include <xcb/xcb.h>

#include <cstdio>
#include <cstdlib>
#include <variant>

namespace {

using hv::probe::settles;
using hv::probe::spin;

xcb_connection_t *connection() {
    const auto x11 = hv::qtX11Connection();
    const auto *display = std::get_if<hv::X11Connection>(&x11);
    return display ? display->connection : nullptr;
}

bool isViewable(const QWidget &window) {
    xcb_get_window_attributes_reply_t *reply = xcb_get_window_attributes_reply(
        connection(), xcb_get_window_attributes(connection(), xcb_window_t(window.winId())), nullptr);
    const bool viewable = reply && reply->map_state == XCB_MAP_STATE_VIEWABLE;
    std::free(reply);
    return viewable;
}

// The window's frame on the screen as the X server has it, the window manager's decorations left out.
QRect serverGeometry(const QWidget &window) {
    xcb_connection_t *c = connection();
    const auto id = xcb_window_t(window.winId());
    xcb_get_geometry_reply_t *geometry = xcb_get_geometry_reply(c, xcb_get_geometry(c, id), nullptr);
    if (!geometry) {
        return {};
    }
    const xcb_window_t root = geometry->root;
    const QSize size(geometry->width, geometry->height);
    std::free(geometry);
    xcb_translate_coordinates_reply_t *at =
        xcb_translate_coordinates_reply(c, xcb_translate_coordinates(c, id, root, 0, 0), nullptr);
    if (!at) {
        return {};
    }
    const QRect frame(QPoint(at->dst_x, at->dst_y), size);
    std::free(at);
    return frame;
}

QString xprop(const QStringList &arguments) {
    QProcess process;
    process.start(QStringLiteral("xprop"), arguments);
    process.waitForFinished(10000);
    return QString::fromLocal8Bit(process.readAllStandardOutput());
}

QString windowId(const QWidget &window) {
    return QStringLiteral("0x%1").arg(quint64(window.winId()), 0, 16);
}

QStringList states(const QWidget &window) {
    const QString line = xprop({QStringLiteral("-id"), windowId(window), QStringLiteral("_NET_WM_STATE")});
    QStringList held;
    for (const QString &name : line.section(u'=', 1).split(u',', Qt::SkipEmptyParts)) {
        held << name.trimmed();
    }
    return held;
}

bool skipsTaskbarAndPager(const QWidget &window) {
    const QStringList held = states(window);
    return held.contains(QStringLiteral("_NET_WM_STATE_SKIP_TASKBAR")) &&
           held.contains(QStringLiteral("_NET_WM_STATE_SKIP_PAGER"));
}

bool showsInTaskbarAndPager(const QWidget &window) {
    const QStringList held = states(window);
    return !held.contains(QStringLiteral("_NET_WM_STATE_SKIP_TASKBAR")) &&
           !held.contains(QStringLiteral("_NET_WM_STATE_SKIP_PAGER"));
}

// Whether the window manager stacks the upper window above the lower one, as xprop reads its stacking list (from
// the bottom up).
bool stackedAbove(const QWidget &upper, const QWidget &lower) {
    const QString line = xprop({QStringLiteral("-root"), QStringLiteral("_NET_CLIENT_LIST_STACKING")}).section(u'#', 1);
    QStringList ids = line.split(u',', Qt::SkipEmptyParts);
    for (QString &id : ids) {
        id = QString::number(id.trimmed().toULongLong(nullptr, 16));
    }
    const qsizetype up = ids.indexOf(QString::number(upper.winId()));
    const qsizetype down = ids.indexOf(QString::number(lower.winId()));
    return up >= 0 && down >= 0 && up > down;
}

bool showAndWait(QWidget &window) {
    window.show();
    return settles([&] { return isViewable(window); });
}

int placement() {
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    const auto within = [&](const QRect &frame) { return frame.isValid() && screen.contains(frame); };

    // A main window low on the screen, an editor beside its last row that grows once shown, as one does when its
    // fields arrive.
    QWidget main;
    main.setGeometry(screen.left(), screen.bottom() - 499, 400, 500);
    if (!showAndWait(main)) {
        std::fprintf(stderr, "the main window was not shown\n");
        return 1;
    }
    const QRect row(main.mapToGlobal(QPoint(0, 460)), QSize(400, 40));
    auto *editor = new QFrame(&main, Qt::Tool | Qt::FramelessWindowHint);
    auto *fields = new QWidget(editor);
    fields->setFixedSize(360, 200);
    (new QVBoxLayout(editor))->addWidget(fields);
    editor->adjustSize();
    hv::keepPlacedBeside(editor, row, Qt::RightEdge, 8);
    const bool editorShown = showAndWait(*editor);
    fields->setFixedSize(360, 523);
    const bool editorWithin = editorShown && settles([&] {
                                  return serverGeometry(*editor).height() >= 523 && within(serverGeometry(*editor));
                              });
    if (!editorWithin) {
        const QRect at = serverGeometry(*editor);
        std::fprintf(stderr, "editor at %d,%d %dx%d\n", at.x(), at.y(), at.width(), at.height());
    }

    // A date popover under a field at the bottom of the window goes over it.
    auto *field = new QLabel(QStringLiteral("Today"), &main);
    field->setGeometry(20, 470, 120, 24);
    field->show();
    auto *calendar = new QLabel(QStringLiteral("calendar"));
    calendar->setFixedSize(250, 280);
    hv::PopoverFrame datePopover(calendar);
    datePopover.showRelativeTo(field, Qt::BottomEdge);
    const bool dateShown = settles([&] { return isViewable(datePopover); });
    const QRect date = serverGeometry(datePopover);
    const bool dateFlipped = dateShown && datePopover.edge() == Qt::TopEdge && within(date) &&
                             date.bottom() < field->mapToGlobal(QPoint(0, 0)).y();
    if (!dateFlipped) {
        std::fprintf(stderr, "date popover at %d,%d %dx%d\n", date.x(), date.y(), date.width(), date.height());
    }
    datePopover.hide();

    // A sheet beside a button at the top of a window at the screen's top stays on the screen.
    main.move(screen.topLeft());
    spin(200);
    auto *button = new QLabel(QStringLiteral("≡"), &main);
    button->setGeometry(4, 4, 32, 32);
    button->show();
    auto *settings = new QLabel(QStringLiteral("settings"));
    settings->setFixedSize(280, 600);
    hv::PopoverFrame sheet(settings);
    sheet.showRelativeTo(button, Qt::RightEdge);
    const bool sheetShown = settles([&] { return isViewable(sheet); });
    const bool sheetWithin = sheetShown && within(serverGeometry(sheet));
    if (!sheetWithin) {
        const QRect at = serverGeometry(sheet);
        std::fprintf(stderr, "sheet at %d,%d %dx%d\n", at.x(), at.y(), at.width(), at.height());
    }
    sheet.hide();

    std::printf("editor=%d date=%d sheet=%d\n", editorWithin ? 1 : 0, dateFlipped ? 1 : 0, sheetWithin ? 1 : 0);
    std::fflush(stdout);
    return 0;
}

int stacking() {
    hv::MainWindow window;
    // Nothing to fetch: no service is needed.
    hv::MainWindowController controller(
        std::make_unique<hv::RemoteConfigService>(QStringLiteral("http://127.0.0.1:9/remote-config.json")));
    controller.windowDidLoad(&window, new QLabel(QStringLiteral("main")));
    window.resize(400, 500);
    if (!showAndWait(window)) {
        std::fprintf(stderr, "the main window was not shown\n");
        return 1;
    }
    hv::MainWindowHints &hints = hv::MainWindowHints::shared();
    hints.setShownInTaskbar(&window, false);
    const bool skipped = settles([&] { return isViewable(window) && skipsTaskbarAndPager(window); });
    window.hide();
    spin(100);
    const bool skippedAgain = showAndWait(window) && settles([&] { return skipsTaskbarAndPager(window); });
    hints.setShownInTaskbar(&window, true);
    const bool back = settles([&] { return isViewable(window) && showsInTaskbarAndPager(window); });

    // Another window of the program stays above the main window kept on top, also when the main window is raised
    // and when the other is shown again.
    QWidget preferences(nullptr, Qt::Window);
    preferences.setWindowTitle(QStringLiteral("Preferences"));
    preferences.resize(300, 200);
    showAndWait(preferences);
    controller.setAlwaysOnTop(true);
    const auto raiseMain = [&] {
        window.raise();
        window.activateWindow();
        spin(300);
    };
    raiseMain();
    const bool above = settles([&] { return stackedAbove(preferences, window); });
    preferences.hide();
    spin(100);
    showAndWait(preferences);
    raiseMain();
    const bool aboveAgain = settles([&] { return stackedAbove(preferences, window); });
    controller.setAlwaysOnTop(false);
    raiseMain();
    const bool released = settles([&] { return stackedAbove(window, preferences); });

    std::printf("skipped=%d skippedAgain=%d back=%d above=%d aboveAgain=%d released=%d\n", skipped ? 1 : 0,
                skippedAgain ? 1 : 0, back ? 1 : 0, above ? 1 : 0, aboveAgain ? 1 : 0, released ? 1 : 0);
    std::fflush(stdout);
    delete window.takeCentralWidget();
    return 0;
}

} // namespace

int main(int argc, char **argv) {
    QApplication app(argc, argv);
    if (argc < 2 || !connection()) {
        return 2;
    }
    const QByteArray mode = argv[1];
    return mode == "placement" ? placement() : mode == "stacking" ? stacking() : 2;
}
