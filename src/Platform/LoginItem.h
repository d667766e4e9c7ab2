#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace hv {

// Starting the application at login: an XDG autostart entry ("<helper id>.desktop" in the user's autostart
// folder) that starts the login-item helper, HourvaneDesktopHelperSA, from the folder of this program. The
// desktop reads the entry only at the next login, so registering starts nothing now.
class LoginItem {
public:
    LoginItem() = delete;

    // $XDG_CONFIG_HOME/autostart/<helper id>.desktop.
    static QString entryPath();
    // The helper program beside the running one.
    static QString helperPath();
    // The entry that starts the program at that absolute path; none for a path no entry can name.
    static std::optional<QByteArray> entryContents(const QString &helperPath);

    // Writes the entry (atomically, replacing an older one) or removes it; the failure's description, none on
    // success. Removing an entry that is not there succeeds.
    static std::optional<QString> setEnabled(bool enabled);
    // Whether our entry is there.
    static bool isRegistered();
};

} // namespace hv
