/*
 * Turns starting at login on or off by writing or deleting one desktop entry; no other record of
 * the setting is kept. To enable, setEnabled() checks the helper, builds the text, makes the
 * folder and writes the file, in that order, and returns at the first step that fails. It and
 * isRegistered() both take their paths from entryPath() and helperPath(), so a helper path set for
 * testing reaches both.
 */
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

std::optional<QString> &helperPathForTesting() {
    static std::optional<QString> path;
    return path;
}

// An argument of an Exec line: double-quoted with the four reserved characters escaped, then written as a string
// value, whose own escape doubles every backslash. A percent sign would have to be doubled as the field codes
// demand, but GLib's desktops look for the program under the doubled name and refuse the entry: no entry can
// name such a path.
std::optional<QString> quotedArgument(const QString &argument) {
    QString quoted = QStringLiteral("\"");
    for (const QChar c : argument) {
        if (c == u'\n' || c == u'\r' || c == u'\t' || c == u'%' || c.category() == QChar::Other_Control) {
            return std::nullopt;
        }
        if (c == u'"' || c == u'`' || c == u'$') {
            // Two backslashes go before the character: a$b is written "a\\$b", which reading the
            // string value turns into "a\$b" and unquoting the argument into a$b.
            quoted += QStringLiteral("\\\\");
        } else if (c == u'\\') {
            // Three more before the backslash itself make four in the file: the string value
            // halves them to two, and unquoting leaves one.
            quoted += QStringLiteral("\\\\\\");
        }
        quoted += c;
    }
    return quoted + u'"';
}

bool isProgram(const QString &path) {
    const QFileInfo program(path);
    // Folders usually carry the execute permission too, so isFile() is what rules them out.
    return program.isFile() && program.isExecutable();
}

} // namespace

QString LoginItem::entryPath() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/autostart/") +
           QString::fromUtf8(BuildInfo::helperBundleIdentifier) + QStringLiteral(".desktop");
}

QString LoginItem::helperPath() {
    if (helperPathForTesting()) {
        return *helperPathForTesting();
    }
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

std::optional<LoginItem::Failure> LoginItem::setEnabled(bool enabled) {
    const QString path = entryPath();
    if (!enabled) {
        QFile entry(path);
        if (entry.exists() && !entry.remove()) {
            return Failure{false, QStringLiteral("Cannot remove %1: %2").arg(path, entry.errorString())};
        }
        return std::nullopt;
    }
    const QString helper = helperPath();
    // Checked before anything on disk is touched, so an entry written earlier stays as it was.
    // This is the only failure that sets helperMissing.
    if (!isProgram(helper)) {
        return Failure{true, QStringLiteral("The helper %1 is missing").arg(helper)};
    }
    const std::optional<QByteArray> contents = entryContents(helper);
    if (!contents) {
        return Failure{false, QStringLiteral("No autostart entry can name %1").arg(helper)};
    }
    if (!QDir().mkpath(QFileInfo(path).absolutePath())) {
        return Failure{false, QStringLiteral("Cannot make the folder of %1").arg(path)};
    }
    QSaveFile entry(path);
    // The data goes to a temporary file that takes the entry's place only in commit(). When
    // opening or writing fails, or fewer bytes than asked are written, commit() is not reached and
    // an earlier entry survives.
    if (!entry.open(QIODevice::WriteOnly) || entry.write(*contents) != contents->size() || !entry.commit()) {
        return Failure{false, QStringLiteral("Cannot write %1: %2").arg(path, entry.errorString())};
    }
    return std::nullopt;
}

bool LoginItem::isRegistered() {
    return QFileInfo::exists(entryPath()) && isProgram(helperPath());
}

void LoginItem::setHelperPathForTesting(std::optional<QString> path) {
    helperPathForTesting() = std::move(path);
}

} // namespace hv
