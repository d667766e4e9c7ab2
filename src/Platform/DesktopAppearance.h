#pragma once

#include <QDBusConnection>
#include <QObject>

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

// The setting as the freedesktop desktop portal publishes it: read once when made, waiting at most
// readTimeoutMs, then kept up to date from the portal's SettingChanged signal. Signals from any sender other
// than the owner of the portal's name are not listened to. Without a bus or a portal the scheme stays at no
// preference.
class PortalDesktopAppearance final : public DesktopAppearance {
    Q_OBJECT
public:
    static constexpr int readTimeoutMs = 250;

    explicit PortalDesktopAppearance(QDBusConnection connection, QObject *parent = nullptr);

    ColorScheme colorScheme() const override { return m_scheme; }
    // Whether the first reading came from a portal.
    bool hasPortal() const { return m_hasPortal; }

private slots:
    void settingChanged(const QString &group, const QString &key, const QDBusVariant &value);

private:
    void setScheme(ColorScheme scheme);

    QDBusConnection m_connection;
    ColorScheme m_scheme = ColorScheme::noPreference;
    bool m_hasPortal = false;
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
