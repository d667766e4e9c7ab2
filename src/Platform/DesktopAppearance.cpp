#include "Platform/DesktopAppearance.h"

#include "Platform/SystemLog.h"

#include <QCoreApplication>
#include <QDBusError>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QPointer>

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

} // namespace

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

PortalDesktopAppearance::PortalDesktopAppearance(QDBusConnection connection, QObject *parent)
    : DesktopAppearance(parent), m_connection(std::move(connection)) {
    if (!m_connection.isConnected()) {
        SystemLog::instance().write(SystemLog::Type::info,
                                    QStringLiteral("No session bus: the desktop appearance is taken as light"));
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
                                                   "appearance is taken as light")
                                        .arg(reply.errorName()));
        return;
    }
    m_hasPortal = true;
    m_scheme = schemeOf(reply.arguments().constFirst());
}

void PortalDesktopAppearance::settingChanged(const QString &group, const QString &key, const QDBusVariant &value) {
    if (group == appearanceGroup && key == colorSchemeKey) {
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
