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

    // Why registering did not succeed: the description is for the log.
    struct Failure {
        // The helper program is not there, so an entry would start nothing.
        bool helperMissing = false;
        QString description;
    };

    // $XDG_CONFIG_HOME/autostart/<helper id>.desktop.
    static QString entryPath();
    // The helper program beside the running one.
    static QString helperPath();
    // The entry that starts the program at that absolute path; none for a path no entry can name.
    static std::optional<QByteArray> entryContents(const QString &helperPath);

    // Writes the entry (atomically, replacing an older one) or removes it; none on success. An entry is written
    // only for a helper that is there and that an entry can name. Removing an entry that is not there succeeds.
    static std::optional<Failure> setEnabled(bool enabled);
    // Whether our entry is there and the helper it starts is too.
    static bool isRegistered();

    // The helper program the entry names in place of the one beside the running program, for tests; none
    // restores it.
    static void setHelperPathForTesting(std::optional<QString> path);
};

} // namespace hv
