#pragma once

#include "Platform/DesktopEntries.h"
#include "Platform/FrontWindowReader.h"

#include <QAbstractNativeEventFilter>
#include <QByteArrayView>

#include <cstdint>
#include <memory>
#include <variant>

struct xcb_connection_t;

namespace hv {

// The front application and its window from the window manager's properties (the EWMH ones), over Qt's own
// connection to the display, like the idle time.
//
// The window manager writes the root window's _NET_ACTIVE_WINDOW whenever the focus moves to another window;
// the reader hears each change as a property event on Qt's connection, so an activation is seen at once and
// costs nothing while the user stays in one window. (Polling the property instead would see a change only at
// the next poll, miss brief visits in between, and ask the server all the time.) A change counts as an
// activation when the new window belongs to another application than the one before: another process, or
// another WM_CLASS.
//
// An application is named after its desktop entry (found by WM_CLASS), with the entry's name and icon; without
// one, after its WM_CLASS class, with the window's _NET_WM_ICON. Its identifier is the entry's id, else the
// class. A window's title is _NET_WM_NAME, else WM_NAME. X11 does not tell which document a window shows.
class X11FrontWindowReader final : public FrontWindowReader, private QAbstractNativeEventFilter {
    Q_OBJECT
public:
    // The reader over the connection of the application's Qt platform, or why there is none.
    static std::variant<std::unique_ptr<X11FrontWindowReader>, QString> open();
    ~X11FrontWindowReader() override;

    bool isAvailable() const override { return true; }
    // The active window when it is the application's, else its topmost window in the window manager's
    // stacking order.
    std::optional<ApplicationWindow> frontWindow(const QString &bundleIdentifier) override;

    // The image of a _NET_WM_ICON value (CARDINALs: width, height, then the ARGB pixels, for each size): the
    // smallest at least 60 pixels on each side, else the largest; nothing when the value holds no whole image.
    static std::optional<QImage> iconFromProperty(QByteArrayView value);

private:
    struct Atoms {
        std::uint32_t activeWindow = 0, clientListStacking = 0, clientList = 0, wmName = 0, wmPid = 0, wmIcon = 0,
                      utf8String = 0;
    };
    // The application a window belongs to, as far as the window tells.
    struct Owner {
        QString instance;
        QString className;
        qint64 pid = 0;
        friend bool operator==(const Owner &, const Owner &) = default;
    };

    X11FrontWindowReader(xcb_connection_t *connection, std::uint32_t root, Atoms atoms);

    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *result) override;
    void activeWindowChanged();

    std::uint32_t activeWindow();
    // Bottom to top.
    QList<std::uint32_t> clientWindows();
    Owner ownerOf(std::uint32_t window);
    RunningApplication applicationOf(const Owner &owner, std::uint32_t window);
    QString bundleIdentifierOf(const Owner &owner);
    QString titleOf(std::uint32_t window);

    xcb_connection_t *const m_connection; // Qt's, which outlives the application's objects
    const std::uint32_t m_root;
    const Atoms m_atoms;
    std::optional<Owner> m_frontOwner;
    DesktopEntries m_entries;
};

} // namespace hv
