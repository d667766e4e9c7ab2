#include "Platform/DesktopAppearance.h"

#include "Platform/SystemLog.h"

#include <QCoreApplication>
#include <QDBusError>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusVariant>
#include <QPointer>

// GLib's headers use "signals" as a name, which Qt defines as a keyword.
#pragma push_macro("signals")
#undef signals
#include <gio/gio.h>
#pragma pop_macro("signals")

namespace hv {

namespace {

const QString portalService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString portalPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString settingsInterface = QStringLiteral("org.freedesktop.portal.Settings");
const QString appearanceGroup = QStringLiteral("org.freedesktop.appearance");
const QString colorSchemeKey = QStringLiteral("color-scheme");

QPointer<DesktopAppearance> installed;

// The portal wraps the value in one variant, older versions of Read in two.
QVariant unwrapped(QVariant value) {
    for (int depth = 0; depth < 4 && value.metaType() == QMetaType::fromType<QDBusVariant>(); ++depth) {
        value = value.value<QDBusVariant>().variant();
    }
    return value;
}

DesktopAppearance::ColorScheme schemeOf(const QVariant &value) {
    const QVariant inner = unwrapped(value);
    if (inner.metaType() != QMetaType::fromType<uint>()) {
        return DesktopAppearance::ColorScheme::noPreference;
    }
    switch (inner.toUInt()) {
    case 1:
        return DesktopAppearance::ColorScheme::preferDark;
    case 2:
        return DesktopAppearance::ColorScheme::preferLight;
    default:
        return DesktopAppearance::ColorScheme::noPreference;
    }
}

bool namesDarkTheme(const QString &theme) {
    return theme.endsWith(QLatin1String("-dark"), Qt::CaseInsensitive);
}

} // namespace

DesktopAppearance::ColorScheme colorSchemeOf(const GtkAppearanceHints &hints) {
    using Scheme = DesktopAppearance::ColorScheme;
    if (hints.colorScheme == QLatin1String("prefer-dark")) {
        return Scheme::preferDark;
    }
    if (hints.colorScheme == QLatin1String("prefer-light")) {
        return Scheme::preferLight;
    }
    if (hints.gtkTheme && namesDarkTheme(*hints.gtkTheme)) {
        return Scheme::preferDark;
    }
    // GTK reads the variable as "name" or "name:variant".
    const QString variable = hints.gtkThemeVariable.trimmed();
    if (variable.section(u':', 1).compare(QLatin1String("dark"), Qt::CaseInsensitive) == 0 ||
        namesDarkTheme(variable.section(u':', 0, 0))) {
        return Scheme::preferDark;
    }
    return Scheme::noPreference;
}

namespace {

// Calls read with the GNOME interface settings and their schema, where the schema is installed.
void readInterfaceSettings(const std::function<void(GSettings *, GSettingsSchema *)> &read) {
    GSettingsSchemaSource *source = g_settings_schema_source_get_default();
    // Asking GIO for a schema it does not know ends the process, so it is looked up first.
    GSettingsSchema *schema =
        source ? g_settings_schema_source_lookup(source, "org.gnome.desktop.interface", TRUE) : nullptr;
    if (!schema) {
        return;
    }
    GSettings *settings = g_settings_new_full(schema, nullptr, nullptr);
    read(settings, schema);
    g_object_unref(settings);
    g_settings_schema_unref(schema);
}

} // namespace

GtkAppearanceHints readGtkAppearanceHints() {
    GtkAppearanceHints hints;
    hints.gtkThemeVariable = qEnvironmentVariable("GTK_THEME");
    readInterfaceSettings([&](GSettings *settings, GSettingsSchema *schema) {
        const auto read = [&](const char *key) -> std::optional<QString> {
            if (!g_settings_schema_has_key(schema, key)) {
                return std::nullopt;
            }
            gchar *value = g_settings_get_string(settings, key);
            QString text = QString::fromUtf8(value);
            g_free(value);
            return text;
        };
        hints.colorScheme = read("color-scheme");
        hints.gtkTheme = read("gtk-theme");
    });
    return hints;
}

std::optional<int> readGtkCursorBlinkTimeout() {
    std::optional<int> seconds;
    readInterfaceSettings([&](GSettings *settings, GSettingsSchema *schema) {
        if (g_settings_schema_has_key(schema, "cursor-blink-timeout")) {
            seconds = g_settings_get_int(settings, "cursor-blink-timeout");
        }
    });
    return seconds;
}

DesktopAppearance::ColorScheme desktopSettingsColorScheme() {
    return colorSchemeOf(readGtkAppearanceHints());
}

DesktopAppearance &DesktopAppearance::instance() {
    if (installed) {
        return *installed;
    }
    static QPointer<DesktopAppearance> portal;
    if (!portal) {
        portal = new PortalDesktopAppearance(QDBusConnection::sessionBus(), QCoreApplication::instance());
    }
    return *portal;
}

void DesktopAppearance::setInstance(DesktopAppearance *appearance) {
    installed = appearance;
}

PortalDesktopAppearance::PortalDesktopAppearance(QDBusConnection connection, QObject *parent, Fallback fallback)
    : DesktopAppearance(parent), m_connection(std::move(connection)) {
    if (!m_connection.isConnected()) {
        SystemLog::instance().write(
            SystemLog::Type::info,
            QStringLiteral("No session bus: the desktop appearance is read from the desktop's own settings"));
        m_scheme = fallback ? fallback() : ColorScheme::noPreference;
        return;
    }
    // The slot is found by its text, which names the variant type: it must be known by then.
    qRegisterMetaType<QDBusVariant>();
    // Naming the service makes the bus deliver the signal only from the name's owner.
    if (!m_connection.connect(portalService, portalPath, settingsInterface, QStringLiteral("SettingChanged"), this,
                              SLOT(settingChanged(QString, QString, QDBusVariant)))) {
        SystemLog::instance().write(SystemLog::Type::error,
                                    QStringLiteral("Following the desktop portal's settings failed: %1")
                                        .arg(m_connection.lastError().message()));
    }

    QDBusMessage read =
        QDBusMessage::createMethodCall(portalService, portalPath, settingsInterface, QStringLiteral("Read"));
    read << appearanceGroup << colorSchemeKey;
    const QDBusMessage reply = m_connection.call(read, QDBus::Block, readTimeoutMs);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) {
        SystemLog::instance().write(SystemLog::Type::info,
                                    QStringLiteral("The desktop portal gave no colour scheme (%1): the desktop "
                                                   "appearance is read from the desktop's own settings")
                                        .arg(reply.errorName()));
        m_scheme = fallback ? fallback() : ColorScheme::noPreference;
        // A portal that is still starting (it is activated by the first call) answers after the window is up;
        // its answer must not be lost for the rest of the session.
        if (reply.errorName() == QLatin1String("org.freedesktop.DBus.Error.NoReply")) {
            readLate(read);
        }
        return;
    }
    m_hasPortal = true;
    m_scheme = schemeOf(reply.arguments().constFirst());
}

void PortalDesktopAppearance::readLate(const QDBusMessage &read) {
    auto *watcher = new QDBusPendingCallWatcher(m_connection.asyncCall(read), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher *call) {
        call->deleteLater();
        const QDBusMessage reply = call->reply();
        if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) {
            return;
        }
        m_hasPortal = true;
        // A change the portal sent meanwhile is newer than the answer to the first question.
        if (!m_changeSeen) {
            setScheme(schemeOf(reply.arguments().constFirst()));
        }
    });
}

void PortalDesktopAppearance::settingChanged(const QString &group, const QString &key, const QDBusVariant &value) {
    if (group == appearanceGroup && key == colorSchemeKey) {
        m_changeSeen = true;
        m_hasPortal = true;
        setScheme(schemeOf(value.variant()));
    }
}

void PortalDesktopAppearance::setScheme(ColorScheme scheme) {
    if (scheme == m_scheme) {
        return;
    }
    m_scheme = scheme;
    emit colorSchemeChanged();
}

} // namespace hv
