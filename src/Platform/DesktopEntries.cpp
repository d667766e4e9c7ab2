/*
 * Finds the installed application behind a window's class and instance names, and its icon, from
 * the desktop's .desktop files. The first forWindowClass() call runs load(), which walks the
 * folders in order, makes an id from each file's path and lets DesktopEntry::parse() read the
 * text. Later lookups search m_entries only, so files changed afterwards go unnoticed. The list
 * keeps the order of the folders, so within one matching rule the entry of highest precedence
 * wins.
 */
#include "Platform/DesktopEntries.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QIcon>
#include <QLocale>
#include <QSet>
#include <QStandardPaths>

namespace hv {

namespace {

// The escapes the desktop-entry format allows in a value.
QString unescaped(const QString &value) {
    QString text;
    text.reserve(value.size());
    for (qsizetype i = 0; i < value.size(); ++i) {
        // A backslash that ends the value has nothing to escape and is kept.
        if (value[i] != u'\\' || i + 1 == value.size()) {
            text += value[i];
            continue;
        }
        switch (value[++i].unicode()) {
        case 's':
            text += u' ';
            break;
        case 'n':
            text += u'\n';
            break;
        case 't':
            text += u'\t';
            break;
        case 'r':
            text += u'\r';
            break;
        // A doubled backslash arrives here too and gives a single one; any other escaped character
        // just loses its backslash.
        default:
            text += value[i];
        }
    }
    return text;
}

// The key/value lines of the "[Desktop Entry]" group.
QHash<QString, QString> entryGroup(const QByteArray &contents) {
    QHash<QString, QString> values;
    bool inGroup = false;
    for (const QByteArray &rawLine : contents.split('\n')) {
        const QString line = QString::fromUtf8(rawLine).trimmed();
        if (line.isEmpty() || line.startsWith(u'#')) {
            continue;
        }
        if (line.startsWith(u'[')) {
            // Any other header ends the group: a "[Desktop Action new]" section has a Name of its
            // own, which must not pass for the application's.
            inGroup = line == QLatin1String("[Desktop Entry]");
            continue;
        }
        const qsizetype equals = line.indexOf(u'=');
        if (inGroup && equals > 0) {
            const QString key = line.left(equals).trimmed();
            if (!values.contains(key)) {
                // Trimming comes before unescaping, so a space written as "\s" at either end of
                // the value survives.
                values.insert(key, unescaped(line.mid(equals + 1).trimmed()));
            }
        }
    }
    return values;
}

bool matchesId(const QString &id, const QString &name) {
    // An id that ends in a dot has an empty last piece, which an empty name would match.
    if (name.isEmpty()) {
        return false;
    }
    return id.compare(name, Qt::CaseInsensitive) == 0 || id.section(u'.', -1).compare(name, Qt::CaseInsensitive) == 0;
}

} // namespace

std::optional<DesktopEntry> DesktopEntry::parse(const QString &id, const QByteArray &contents,
                                                const QStringList &languages) {
    const QHash<QString, QString> values = entryGroup(contents);
    if (values.value(QStringLiteral("Type")) != QLatin1String("Application") ||
        values.value(QStringLiteral("Hidden")) == QLatin1String("true")) {
        return std::nullopt;
    }
    QString name;
    for (const QString &language : languages) {
        name = values.value(QStringLiteral("Name[%1]").arg(language));
        if (!name.isEmpty()) {
            break;
        }
    }
    if (name.isEmpty()) {
        name = values.value(QStringLiteral("Name"));
    }
    if (name.isEmpty()) {
        return std::nullopt;
    }
    return DesktopEntry{id, name, values.value(QStringLiteral("Icon")), values.value(QStringLiteral("StartupWMClass"))};
}

DesktopEntries::DesktopEntries(QStringList folders) : m_folders(std::move(folders)) {}

QStringList DesktopEntries::standardFolders() {
    return QStandardPaths::standardLocations(QStandardPaths::ApplicationsLocation);
}

QStringList DesktopEntries::userLanguages() {
    const QString name = QLocale().name(); // "de_AT"
    QStringList languages{name};
    const QString language = name.section(u'_', 0, 0);
    // A locale name without a territory, such as "C", is its own language part and is listed once.
    if (language != name) {
        languages.append(language);
    }
    return languages;
}

void DesktopEntries::load() {
    m_loaded = true;
    const QStringList languages = userLanguages();
    QSet<QString> seen;
    for (const QString &folder : m_folders) {
        const QDir root(folder);
        QDirIterator files(folder, {QStringLiteral("*.desktop")}, QDir::Files | QDir::Readable,
                           QDirIterator::Subdirectories);
        while (files.hasNext()) {
            const QString path = files.next();
            // In the folder "/usr/share/applications", the file "kde/konsole.desktop" gets the id
            // "kde-konsole".
            QString id = root.relativeFilePath(path);
            id.chop(int(qstrlen(".desktop")));
            id.replace(u'/', u'-');
            // An entry of a folder of higher precedence hides the same id further down, even a hidden one.
            if (seen.contains(id)) {
                continue;
            }
            // Noted before the file is opened and parsed, so that a file which fails at either
            // step still hides its namesakes.
            seen.insert(id);
            QFile file(path);
            if (!file.open(QIODevice::ReadOnly)) {
                continue;
            }
            // A desktop entry is a few kilobytes; anything far larger is no entry worth reading.
            if (auto entry = DesktopEntry::parse(id, file.read(1 << 20), languages)) {
                m_entries.append(std::move(*entry));
            }
        }
    }
}

std::optional<DesktopEntry> DesktopEntries::forWindowClass(const QString &instance, const QString &className) {
    if (!m_loaded) {
        load();
    }
    // Entries without a StartupWMClass hold an empty text, so an empty class would match the first
    // of them.
    if (!className.isEmpty()) {
        for (const DesktopEntry &entry : std::as_const(m_entries)) {
            if (entry.startupWMClass == className) {
                return entry;
            }
        }
    }
    // The class is tried against all entries before the instance is. With the class "Nautilus",
    // the id "org.gnome.Nautilus" matches by its last piece.
    for (const QString &name : {className, instance}) {
        for (const DesktopEntry &entry : std::as_const(m_entries)) {
            if (matchesId(entry.id, name)) {
                return entry;
            }
        }
    }
    return std::nullopt;
}

std::optional<QImage> DesktopEntries::icon(const DesktopEntry &entry) {
    if (entry.icon.isEmpty()) {
        return std::nullopt;
    }
    const QIcon icon = QFileInfo(entry.icon).isAbsolute() ? QIcon(entry.icon) : QIcon::fromTheme(entry.icon);
    // An icon that cannot be found or read gives a null pixmap, and so the null image tested
    // below.
    const QImage image = icon.pixmap(QSize(128, 128)).toImage();
    return image.isNull() ? std::nullopt : std::optional(image);
}

} // namespace hv
