#pragma once

#include "ExtensionsAndHelpers/UserDefaults.h"
#include "Models/AuthResponse.h"

#include <QString>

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

    // The stored credentials, or nothing when fewer than three values are stored. Plain entries of an earlier
    // installation in the given store are moved into the protected storage; they are removed only once the
    // storage keeps them durably and gives them back unchanged.
    static std::optional<AuthInfo> load(UserDefaults &from = UserDefaults::shared());
    // Stores the credentials, replacing earlier ones; nothing clears them (sign-out). Failures are logged,
    // never thrown.
    static void save(const std::optional<AuthInfo> &authInfo, UserDefaults &to = UserDefaults::shared());
};

} // namespace hv
