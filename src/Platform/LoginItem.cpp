#include "Platform/LoginItem.h"

#include "BuildInfo.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

namespace hv {

namespace {

// An argument of an Exec line: double-quoted with the four reserved characters escaped, then written as a string
// value, whose own escape doubles every backslash; a literal percent sign is doubled as the field codes demand.
std::optional<QString> quotedArgument(const QString &argument) {
    QString quoted = QStringLiteral("\"");
    for (const QChar c : argument) {
        if (c == u'\n' || c == u'\r' || c == u'\t' || c.category() == QChar::Other_Control) {
            return std::nullopt;
        }
        if (c == u'"' || c == u'`' || c == u'$') {
            quoted += QStringLiteral("\\\\");
        } else if (c == u'\\') {
            quoted += QStringLiteral("\\\\\\");
        } else if (c == u'%') {
            quoted += u'%';
        }
        quoted += c;
    }
    return quoted + u'"';
}

} // namespace

QString LoginItem::entryPath() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/autostart/") +
           QString::fromUtf8(BuildInfo::helperBundleIdentifier) + QStringLiteral(".desktop");
}

QString LoginItem::helperPath() {
    return QDir(QCoreApplication::applicationDirPath()).absoluteFilePath(QStringLiteral("HourvaneDesktopHelperSA"));
}

std::optional<QByteArray> LoginItem::entryContents(const QString &helperPath) {
    const std::optional<QString> exec = quotedArgument(helperPath);
    if (!exec || !QDir::isAbsolutePath(helperPath)) {
        return std::nullopt;
    }
    return QStringLiteral("[Desktop Entry]\n"
                          "Type=Application\n"
                          "Name=Hourvane Desktop\n"
                          "Exec=%1\n"
                          "Terminal=false\n"
                          "X-GNOME-Autostart-enabled=true\n")
        .arg(*exec)
        .toUtf8();
}

std::optional<QString> LoginItem::setEnabled(bool enabled) {
    const QString path = entryPath();
    if (!enabled) {
        QFile entry(path);
        if (entry.exists() && !entry.remove()) {
            return QStringLiteral("Cannot remove %1: %2").arg(path, entry.errorString());
        }
        return std::nullopt;
    }
    const QString helper = helperPath();
    const std::optional<QByteArray> contents = entryContents(helper);
    if (!contents) {
        return QStringLiteral("No autostart entry can name %1").arg(helper);
    }
    if (!QDir().mkpath(QFileInfo(path).absolutePath())) {
        return QStringLiteral("Cannot make the folder of %1").arg(path);
    }
    QSaveFile entry(path);
    if (!entry.open(QIODevice::WriteOnly) || entry.write(*contents) != contents->size() || !entry.commit()) {
        return QStringLiteral("Cannot write %1: %2").arg(path, entry.errorString());
    }
    return std::nullopt;
}

bool LoginItem::isRegistered() {
    return QFileInfo::exists(entryPath());
}

} // namespace hv
