#pragma once

#include "ExtensionsAndHelpers/UserDefaults.h"
#include "Models/AuthResponse.h"

#include <QCoroTask>
#include <QString>

#include <functional>
#include <optional>

namespace hv {

// The signed-in user's tokens and identifier. Kept only in the protected storage (Platform/Keychain), one
// item per value; nothing else stores tokens, and none of them is ever logged or shown.
struct AuthInfo {
    // The item names, which earlier installations also used as plain defaults keys.
    static constexpr const char *accessTokenKey = "CurrentUserToken";
    static constexpr const char *refreshTokenKey = "CurrentUserRefreshToken";
    static constexpr const char *userIdKey = "CurrentUserId";

    QString accessToken;
    QString refreshToken;
    QString userId;

    AuthInfo(QString accessToken, QString refreshToken, QString userId);
    // The tokens of a full sign-in and the user's identifier; the user's name and e-mail are not kept.
    explicit AuthInfo(const AuthResponse::Access &access);

    // The defaults key that marks credentials a sign-out could not remove (the keyring stayed locked): they
    // are removed before anything reads them at the next load.
    static constexpr const char *removalPendingKey = "CredentialsRemovalPending";

    struct Loaded;

    // The stored credentials, or nothing when fewer than three values are stored. Plain entries of an earlier
    // installation in the given store are moved into the protected storage; they are removed only once the
    // storage keeps them durably and gives them back unchanged. Awaits the storage, and the user where it
    // asks for its unlock password.
    static QCoro::Task<Loaded> load(UserDefaults &from = UserDefaults::shared());
    // Begins reading the stored credentials ahead of the start's load, which then takes what was read.
    static void readAhead();
    // Stores the credentials, replacing earlier ones; nothing clears them (sign-out). Failures are logged,
    // never thrown; a sign-out that cannot remove them marks them in the defaults for removal.
    static QCoro::Task<> save(std::optional<AuthInfo> authInfo, UserDefaults &to = UserDefaults::shared());
    // Where the user is told, once, that a sign-in is kept only until the program ends because the protected
    // storage refused to keep it (its keyring stayed locked). The shell installs it; without it only the log says
    // so. Main thread only.
    static void setSessionOnlyNotice(std::function<void(const QString &message)> notice);
};

// What a load found: the credentials; none; or that the keyring stayed locked, so that what it holds could not
// be read, and is kept for a later load (the caller must not take that for a sign-out).
struct AuthInfo::Loaded {
    std::optional<AuthInfo> authInfo;
    bool keyringLocked = false;
};

} // namespace hv
