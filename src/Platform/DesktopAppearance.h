#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>

class QDBusMessage;
class QDBusVariant;

namespace hv {

// The light or dark style the user chose for the desktop.
class DesktopAppearance : public QObject {
    Q_OBJECT
public:
    // The values of the desktop's "color-scheme" setting; anything else counts as no preference.
    enum class ColorScheme { noPreference = 0, preferDark = 1, preferLight = 2 };

    using QObject::QObject;

    virtual ColorScheme colorScheme() const = 0;
    bool prefersDark() const { return colorScheme() == ColorScheme::preferDark; }

    // The process's appearance, read from the desktop portal of the session bus when first asked for, on the
    // main thread. A test may install its own, and must uninstall it (nullptr) before it dies.
    static DesktopAppearance &instance();
    static void setInstance(DesktopAppearance *appearance);

signals:
    void colorSchemeChanged();
};

// What desktops without the portal publish about their style, in the order it is asked: the GNOME interface
// settings' "color-scheme", then their GTK theme name, then the GTK_THEME variable; a theme named "…-dark" (or
// "…:dark" in the variable) counts as dark.
struct GtkAppearanceHints {
    std::optional<QString> colorScheme;
    std::optional<QString> gtkTheme;
    QString gtkThemeVariable;
};
DesktopAppearance::ColorScheme colorSchemeOf(const GtkAppearanceHints &hints);
// The hints of this session, through GIO's settings where their schema is installed, and the environment.
GtkAppearanceHints readGtkAppearanceHints();
// colorSchemeOf(readGtkAppearanceHints()).
DesktopAppearance::ColorScheme desktopSettingsColorScheme();
// The seconds without input after which GTK's carets stop blinking, where GIO's settings publish it.
std::optional<int> readGtkCursorBlinkTimeout();

// The setting as the freedesktop desktop portal publishes it: read when made, waiting at most readTimeoutMs,
// then kept up to date from the portal's SettingChanged signal. A portal that answers later still sets the
// scheme when its answer comes (unless a change came first). Signals from any sender other than the owner of the
// portal's name are not listened to. Without a bus or a portal, and until a late portal answers, the scheme is
// what `fallback` reads.
class PortalDesktopAppearance final : public DesktopAppearance {
    Q_OBJECT
public:
    static constexpr int readTimeoutMs = 250;

    using Fallback = std::function<ColorScheme()>;

    explicit PortalDesktopAppearance(QDBusConnection connection, QObject *parent = nullptr,
                                     Fallback fallback = desktopSettingsColorScheme);

    ColorScheme colorScheme() const override { return m_scheme; }
    // Whether the first reading came from a portal.
    bool hasPortal() const { return m_hasPortal; }

private slots:
    void settingChanged(const QString &group, const QString &key, const QDBusVariant &value);

private:
    void setScheme(ColorScheme scheme);
    void readLate(const QDBusMessage &read);

    QDBusConnection m_connection;
    ColorScheme m_scheme = ColorScheme::noPreference;
    bool m_hasPortal = false;
    bool m_changeSeen = false;
};

// A scheme set by hand, for tests.
class FixedDesktopAppearance final : public DesktopAppearance {
    Q_OBJECT
public:
    explicit FixedDesktopAppearance(ColorScheme scheme = ColorScheme::noPreference, QObject *parent = nullptr)
        : DesktopAppearance(parent), m_scheme(scheme) {}

    ColorScheme colorScheme() const override { return m_scheme; }
    void setColorScheme(ColorScheme scheme) {
        m_scheme = scheme;
        emit colorSchemeChanged();
    }

private:
    ColorScheme m_scheme;
};

} // namespace hv
