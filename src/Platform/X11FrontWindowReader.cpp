#include "Platform/X11FrontWindowReader.h"

#include "Platform/X11Connection.h"

#include <QCoreApplication>
#include <QGuiApplication>

#include <xcb/xcb.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>

namespace hv {

namespace {

// Titles longer than this are cut; nobody reads that much of one.
constexpr std::uint32_t titleLongs = 4096;
constexpr std::uint32_t clientListLongs = 4096;
// Enough for the usual sizes of an icon up to 256 by 256 pixels.
constexpr std::uint32_t iconLongs = 1 << 19;
constexpr std::uint32_t largestIconSide = 4096;
constexpr std::uint32_t wantedIconSide = 60;

struct PropertyValue {
    std::uint32_t type = 0;
    std::uint8_t format = 0;
    QByteArray bytes;

    std::optional<std::uint32_t> cardinal() const {
        if (format != 32 || bytes.size() < 4) {
            return std::nullopt;
        }
        std::uint32_t value = 0;
        std::memcpy(&value, bytes.constData(), sizeof value);
        return value;
    }
};

xcb_get_property_cookie_t requestProperty(xcb_connection_t *connection, xcb_window_t window, xcb_atom_t atom,
                                          std::uint32_t longs) {
    return xcb_get_property(connection, 0, window, atom, XCB_ATOM_ANY, 0, longs);
}

// Nothing when the window has no such property or is gone; a window that vanished between the change and the
// read is no fault, so the error is taken here rather than reported through Qt's event handler.
std::optional<PropertyValue> takeProperty(xcb_connection_t *connection, xcb_get_property_cookie_t cookie) {
    xcb_generic_error_t *error = nullptr;
    xcb_get_property_reply_t *reply = xcb_get_property_reply(connection, cookie, &error);
    std::free(error);
    if (!reply) {
        return std::nullopt;
    }
    std::optional<PropertyValue> value;
    if (reply->type != XCB_ATOM_NONE) {
        value = PropertyValue{
            reply->type, reply->format,
            QByteArray(static_cast<const char *>(xcb_get_property_value(reply)), xcb_get_property_value_length(reply))};
    }
    std::free(reply);
    return value;
}

std::optional<PropertyValue> readProperty(xcb_connection_t *connection, xcb_window_t window, xcb_atom_t atom,
                                          std::uint32_t longs) {
    return takeProperty(connection, requestProperty(connection, window, atom, longs));
}

QList<std::uint32_t> cardinals(const PropertyValue &value) {
    QList<std::uint32_t> numbers;
    if (value.format != 32) {
        return numbers;
    }
    numbers.resize(value.bytes.size() / 4);
    std::memcpy(numbers.data(), value.bytes.constData(), size_t(numbers.size()) * 4);
    return numbers;
}

// WM_CLASS: the instance and the class, each ended by a zero byte, in Latin-1.
std::pair<QString, QString> windowClass(const std::optional<PropertyValue> &value) {
    if (!value || value->format != 8) {
        return {};
    }
    const QList<QByteArray> parts = value->bytes.split('\0');
    return {QString::fromLatin1(parts.value(0)), QString::fromLatin1(parts.value(1))};
}

QString text(const PropertyValue &value, std::uint32_t utf8String) {
    QByteArray bytes = value.bytes;
    while (bytes.endsWith('\0')) {
        bytes.chop(1);
    }
    // STRING is Latin-1; compound text is read the same, which holds for its ASCII part.
    return value.type == utf8String ? QString::fromUtf8(bytes) : QString::fromLatin1(bytes);
}

} // namespace

std::variant<std::unique_ptr<X11FrontWindowReader>, QString> X11FrontWindowReader::open() {
    auto opened = qtX11Connection();
    if (const auto *reason = std::get_if<QString>(&opened)) {
        return *reason;
    }
    xcb_connection_t *const connection = std::get<X11Connection>(opened).connection;
    const xcb_window_t root = std::get<X11Connection>(opened).root;

    static constexpr std::array names{"_NET_ACTIVE_WINDOW", "_NET_CLIENT_LIST_STACKING",
                                      "_NET_CLIENT_LIST",   "_NET_WM_NAME",
                                      "_NET_WM_PID",        "_NET_WM_ICON",
                                      "UTF8_STRING"};
    std::array<xcb_intern_atom_cookie_t, names.size()> cookies{};
    for (size_t i = 0; i < names.size(); ++i) {
        cookies[i] = askForAtom(connection, names[i]);
    }
    std::array<xcb_atom_t, names.size()> atoms{};
    for (size_t i = 0; i < names.size(); ++i) {
        atoms[i] = internedAtom(connection, cookies[i]);
    }
    if (std::find(atoms.begin(), atoms.end(), xcb_atom_t(XCB_ATOM_NONE)) != atoms.end()) {
        return QStringLiteral("the X server did not name the window manager's properties");
    }
    const Atoms named{atoms[0], atoms[1], atoms[2], atoms[3], atoms[4], atoms[5], atoms[6]};

    // Qt listens to the root window for events of its own: add the property changes to them, never replace them.
    xcb_get_window_attributes_reply_t *attributes =
        xcb_get_window_attributes_reply(connection, xcb_get_window_attributes(connection, root), nullptr);
    if (!attributes) {
        return QStringLiteral("the X server did not describe the root window");
    }
    const std::uint32_t mask = attributes->your_event_mask | XCB_EVENT_MASK_PROPERTY_CHANGE;
    std::free(attributes);
    xcb_change_window_attributes(connection, root, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(connection);
    return std::unique_ptr<X11FrontWindowReader>(new X11FrontWindowReader(connection, root, named));
}

X11FrontWindowReader::X11FrontWindowReader(xcb_connection_t *connection, std::uint32_t root, Atoms atoms)
    : m_connection(connection), m_root(root), m_atoms(atoms) {
    // What is in front already is no activation; the first one is the next change.
    if (const xcb_window_t window = activeWindow()) {
        m_frontOwner = ownerOf(window);
    }
    QCoreApplication::instance()->installNativeEventFilter(this);
}

X11FrontWindowReader::~X11FrontWindowReader() {
    if (QCoreApplication *application = QCoreApplication::instance()) {
        application->removeNativeEventFilter(this);
    }
}

bool X11FrontWindowReader::nativeEventFilter(const QByteArray &eventType, void *message, qintptr *) {
    if (eventType != "xcb_generic_event_t") {
        return false;
    }
    const auto *event = static_cast<const xcb_generic_event_t *>(message);
    if ((event->response_type & ~0x80) == XCB_PROPERTY_NOTIFY) {
        const auto *change = static_cast<const xcb_property_notify_event_t *>(message);
        if (change->window == m_root && change->atom == m_atoms.activeWindow) {
            activeWindowChanged();
        }
    }
    return false; // Qt handles its own events as before
}

void X11FrontWindowReader::activeWindowChanged() {
    const xcb_window_t window = activeWindow();
    // Nothing focused (the desktop, a closing window): the application before stays the front one.
    if (!window) {
        return;
    }
    Owner owner = ownerOf(window);
    if (m_frontOwner == owner) {
        return;
    }
    m_frontOwner = owner;
    emit applicationActivated(applicationOf(owner, window));
}

std::uint32_t X11FrontWindowReader::activeWindow() {
    const auto value = readProperty(m_connection, m_root, m_atoms.activeWindow, 1);
    return value && value->type == XCB_ATOM_WINDOW ? value->cardinal().value_or(0) : 0;
}

QList<std::uint32_t> X11FrontWindowReader::clientWindows() {
    for (const xcb_atom_t list : {m_atoms.clientListStacking, m_atoms.clientList}) {
        if (const auto value = readProperty(m_connection, m_root, list, clientListLongs);
            value && value->type == XCB_ATOM_WINDOW) {
            return cardinals(*value);
        }
    }
    return {};
}

X11FrontWindowReader::Owner X11FrontWindowReader::ownerOf(std::uint32_t window) {
    const auto classCookie = requestProperty(m_connection, window, XCB_ATOM_WM_CLASS, 256);
    const auto pidCookie = requestProperty(m_connection, window, m_atoms.wmPid, 1);
    const auto [instance, className] = windowClass(takeProperty(m_connection, classCookie));
    const auto pid = takeProperty(m_connection, pidCookie);
    return {instance, className, pid && pid->type == XCB_ATOM_CARDINAL ? qint64(pid->cardinal().value_or(0)) : 0};
}

QString X11FrontWindowReader::bundleIdentifierOf(const Owner &owner) {
    if (const auto entry = m_entries.forWindowClass(owner.instance, owner.className)) {
        return entry->id;
    }
    return owner.className;
}

RunningApplication X11FrontWindowReader::applicationOf(const Owner &owner, std::uint32_t window) {
    RunningApplication application;
    application.processIdentifier = owner.pid;
    if (const auto entry = m_entries.forWindowClass(owner.instance, owner.className)) {
        application.localizedName = entry->name;
        application.bundleIdentifier = entry->id;
        application.icon = DesktopEntries::icon(*entry);
    } else if (!owner.className.isEmpty()) {
        application.localizedName = owner.className;
        application.bundleIdentifier = owner.className;
    }
    // The program's own windows carry its class, the reverse-domain identifier under which it keeps its files; a
    // person knows it by the name its windows show.
    if (!owner.className.isEmpty() && owner.className == QCoreApplication::applicationName()) {
        application.localizedName = QGuiApplication::applicationDisplayName();
    }
    if (!application.icon) {
        if (const auto value = readProperty(m_connection, window, m_atoms.wmIcon, iconLongs);
            value && value->type == XCB_ATOM_CARDINAL && value->format == 32) {
            application.icon = iconFromProperty(value->bytes);
        }
    }
    return application;
}

QString X11FrontWindowReader::titleOf(std::uint32_t window) {
    const auto netName = requestProperty(m_connection, window, m_atoms.wmName, titleLongs);
    const auto name = requestProperty(m_connection, window, XCB_ATOM_WM_NAME, titleLongs);
    const auto netValue = takeProperty(m_connection, netName);
    const auto value = takeProperty(m_connection, name);
    if (netValue && netValue->type == m_atoms.utf8String && netValue->format == 8) {
        return text(*netValue, m_atoms.utf8String);
    }
    return value && value->format == 8 ? text(*value, m_atoms.utf8String) : QString();
}

std::optional<ApplicationWindow> X11FrontWindowReader::frontWindow(const QString &bundleIdentifier) {
    if (const xcb_window_t active = activeWindow(); active && bundleIdentifierOf(ownerOf(active)) == bundleIdentifier) {
        return ApplicationWindow{titleOf(active), QString()};
    }
    const QList<std::uint32_t> windows = clientWindows();
    QList<xcb_get_property_cookie_t> cookies;
    cookies.reserve(windows.size());
    for (const std::uint32_t window : windows) {
        cookies.append(requestProperty(m_connection, window, XCB_ATOM_WM_CLASS, 256));
    }
    QList<Owner> owners;
    owners.reserve(windows.size());
    for (const auto &cookie : std::as_const(cookies)) {
        const auto [instance, className] = windowClass(takeProperty(m_connection, cookie));
        owners.append({instance, className, 0});
    }
    for (qsizetype i = windows.size() - 1; i >= 0; --i) {
        if (bundleIdentifierOf(owners[i]) == bundleIdentifier) {
            return ApplicationWindow{titleOf(windows[i]), QString()};
        }
    }
    return std::nullopt;
}

std::optional<QImage> X11FrontWindowReader::iconFromProperty(QByteArrayView value) {
    const auto number = [&](qsizetype index) {
        std::uint32_t n = 0;
        std::memcpy(&n, value.data() + index * 4, sizeof n);
        return n;
    };
    const qsizetype count = value.size() / 4;
    struct Candidate {
        qsizetype first;
        std::uint32_t width, height;
    };
    std::optional<Candidate> chosen;
    for (qsizetype i = 0; i + 2 <= count;) {
        const std::uint32_t width = number(i);
        const std::uint32_t height = number(i + 1);
        if (!width || !height || width > largestIconSide || height > largestIconSide ||
            qsizetype(width) * height > count - i - 2) {
            break;
        }
        const Candidate candidate{i + 2, width, height};
        const bool bigEnough = std::min(width, height) >= wantedIconSide;
        const bool chosenBigEnough = chosen && std::min(chosen->width, chosen->height) >= wantedIconSide;
        const qint64 area = qint64(width) * height;
        const qint64 chosenArea = chosen ? qint64(chosen->width) * chosen->height : 0;
        if (!chosen || (bigEnough && (!chosenBigEnough || area < chosenArea)) ||
            (!bigEnough && !chosenBigEnough && area > chosenArea)) {
            chosen = candidate;
        }
        i += 2 + qsizetype(width) * height;
    }
    if (!chosen) {
        return std::nullopt;
    }
    // Each pixel is one CARDINAL 0xAARRGGBB, not premultiplied: QImage's ARGB32 in the machine's byte order.
    QImage image(int(chosen->width), int(chosen->height), QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        std::memcpy(image.scanLine(y), value.data() + (chosen->first + qsizetype(y) * chosen->width) * 4,
                    size_t(chosen->width) * 4);
    }
    return image;
}

} // namespace hv
