#pragma once

#include <QByteArray>
#include <QHash>
#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace hv {

// What the desktop knows of an installed application from its ".desktop" file.
struct DesktopEntry {
    QString id;   // the file's name without ".desktop", subfolders joined with "-"
    QString name; // in the user's language where the file has it
    QString icon; // a theme icon's name or an absolute path; empty when none
    QString startupWMClass;

    // The "[Desktop Entry]" group of the file's text: an application that is not hidden and has a name, or
    // nothing. `languages` are tried in order for the translated name ("de_AT", "de").
    static std::optional<DesktopEntry> parse(const QString &id, const QByteArray &contents,
                                             const QStringList &languages);

    friend bool operator==(const DesktopEntry &, const DesktopEntry &) = default;
};

// The installed applications of the desktop's applications folders, found by the class a window gives.
// The folders are read once, at the first lookup. Main thread only.
class DesktopEntries {
public:
    // The folders in order of precedence; the user's own and the system's by default.
    explicit DesktopEntries(QStringList folders = standardFolders());

    // The entry of the application whose window names this instance and class (WM_CLASS): the one whose
    // StartupWMClass is the class, else one whose id, or the last dot-separated piece of its id, is the class
    // or the instance, ignoring case.
    std::optional<DesktopEntry> forWindowClass(const QString &instance, const QString &className);

    // The entry's icon, from the icon theme or its file; nothing when neither has it.
    static std::optional<QImage> icon(const DesktopEntry &entry);

    static QStringList standardFolders();
    // The user's languages, most specific first, as the names of translated keys spell them.
    static QStringList userLanguages();

private:
    void load();

    const QStringList m_folders;
    bool m_loaded = false;
    QList<DesktopEntry> m_entries; // in order of precedence
};

} // namespace hv
