#include "Models/AuthInfo.h"

#include "ExtensionsAndHelpers/Logger.h"
#include "Platform/Keychain.h"

#include <array>
#include <utility>

namespace hv {

namespace {

struct Item {
    const char *key;
    QString AuthInfo::*field;
};

// In the order they are read and written.
constexpr std::array<Item, 3> items{Item{AuthInfo::accessTokenKey, &AuthInfo::accessToken},
                                    Item{AuthInfo::refreshTokenKey, &AuthInfo::refreshToken},
                                    Item{AuthInfo::userIdKey, &AuthInfo::userId}};

QString keyOf(const Item &item) {
    return QString::fromLatin1(item.key);
}

// Logs once, when the storage has started to keep the values for this session only.
void reportSessionOnly(Keychain &keychain) {
    if (const auto notice = keychain.takeSessionOnlyNotice()) {
        Logger::log(QStringLiteral("No protected storage for the credentials: %1; they are kept for this session "
                                   "only and the user signs in again at the next start")
                        .arg(*notice),
                    Logger::Level::warning);
    }
}

std::optional<AuthInfo> readKeychain(Keychain &keychain) {
    AuthInfo info{QString(), QString(), QString()};
    for (const Item &item : items) {
        auto value = keychain.password(keyOf(item));
        if (!value) {
            return std::nullopt;
        }
        info.*item.field = std::move(*value);
    }
    return info;
}

// The entries of an earlier installation; only a complete set of texts counts.
std::optional<AuthInfo> readPlainEntries(const UserDefaults &defaults) {
    AuthInfo info{QString(), QString(), QString()};
    for (const Item &item : items) {
        auto value = defaults.value<QString>(keyOf(item));
        if (!value) {
            return std::nullopt;
        }
        info.*item.field = std::move(*value);
    }
    return info;
}

bool hasPlainEntries(const UserDefaults &defaults) {
    for (const Item &item : items) {
        if (defaults.object(keyOf(item))) {
            return true;
        }
    }
    return false;
}

void removePlainEntries(UserDefaults &defaults) {
    for (const Item &item : items) {
        defaults.removeObject(keyOf(item));
    }
}

// Writes the three items; on a failure removes what was written, so that no mixed set is left behind.
bool writeKeychain(Keychain &keychain, const AuthInfo &info) {
    for (const Item &item : items) {
        if (!keychain.setPassword(info.*item.field, keyOf(item))) {
            for (const Item &written : items) {
                keychain.removePassword(keyOf(written));
            }
            return false;
        }
    }
    return true;
}

bool removeKeychainItems(Keychain &keychain) {
    bool removed = true;
    for (const Item &item : items) {
        removed = keychain.removePassword(keyOf(item)) && removed;
    }
    return removed;
}

bool sameValues(const AuthInfo &a, const AuthInfo &b) {
    return a.accessToken == b.accessToken && a.refreshToken == b.refreshToken && a.userId == b.userId;
}

// Moves the plain entries into the protected storage. They stay where they are unless the storage keeps the
// values durably and reads them back unchanged: a half-done move must never cost the user the credentials.
void migrate(Keychain &keychain, UserDefaults &defaults, const AuthInfo &plain) {
    QString problem;
    if (!writeKeychain(keychain, plain)) {
        problem = QStringLiteral("the protected storage did not take them");
    } else if (!keychain.isPersistent()) {
        problem = QStringLiteral("the protected storage keeps them for this session only");
    } else if (const auto readBack = readKeychain(keychain); !readBack || !sameValues(*readBack, plain)) {
        problem = QStringLiteral("the protected storage did not give them back unchanged");
        removeKeychainItems(keychain);
    }
    reportSessionOnly(keychain);
    if (!problem.isEmpty()) {
        Logger::log(QStringLiteral("The credentials of an earlier installation stay in the defaults: %1").arg(problem),
                    Logger::Level::error);
        return;
    }
    removePlainEntries(defaults);
    Logger::log(QStringLiteral("Moved the credentials of an earlier installation into the protected storage"),
                Logger::Level::info);
}

} // namespace

AuthInfo::AuthInfo(QString accessToken, QString refreshToken, QString userId)
    : accessToken(std::move(accessToken)), refreshToken(std::move(refreshToken)), userId(std::move(userId)) {}

AuthInfo::AuthInfo(const AuthResponse::Access &access) : AuthInfo(access.token, access.refreshToken, access.user.id) {}

std::optional<AuthInfo> AuthInfo::load(UserDefaults &from) {
    Keychain &keychain = Keychain::instance();
    auto stored = readKeychain(keychain);
    reportSessionOnly(keychain);
    if (stored) {
        // What an earlier, interrupted move left behind is no longer needed once the storage holds the values
        // durably.
        if (keychain.isPersistent() && hasPlainEntries(from)) {
            removePlainEntries(from);
            Logger::log(QStringLiteral("Removed the plain credentials of an earlier installation"),
                        Logger::Level::info);
        }
        return stored;
    }
    auto plain = readPlainEntries(from);
    if (!plain) {
        return std::nullopt;
    }
    migrate(keychain, from, *plain);
    return plain;
}

void AuthInfo::save(const std::optional<AuthInfo> &authInfo, UserDefaults &to) {
    Keychain &keychain = Keychain::instance();
    if (!authInfo) {
        if (!removeKeychainItems(keychain)) {
            Logger::log(QStringLiteral("The stored credentials could not all be removed from the protected storage"),
                        Logger::Level::error);
        }
        reportSessionOnly(keychain);
        removePlainEntries(to);
        return;
    }
    const bool written = writeKeychain(keychain, *authInfo);
    reportSessionOnly(keychain);
    if (!written) {
        Logger::log(QStringLiteral("The credentials could not be stored in the protected storage"),
                    Logger::Level::error);
        return;
    }
    // Plain entries of an earlier installation go once the storage holds credentials durably, or once newer
    // credentials replace theirs; until then they are the only copy that outlives this session.
    const auto plain = readPlainEntries(to);
    if (keychain.isPersistent() || !plain || !sameValues(*plain, *authInfo)) {
        removePlainEntries(to);
    }
}

} // namespace hv
