#include "Networking/NetworkManager.h"

#include "ExtensionsAndHelpers/Extensions/Dictionary.h"

namespace hv {

// The credential travels in the body, so the call is never sent in the clear.
QCoro::Task<AuthResponse::Access> NetworkManager::refreshToken(QString refreshToken) {
    const Endpoint endpoint{
        .method = Endpoint::Method::post,
        .server = Endpoint::Server::api,
        .path = QString::fromLatin1("/auth/token/refresh"),
        .isAuthorized = false,
        .carriesCredential = true,
        .body = jsonData(QJsonObject{{QString::fromLatin1("refreshToken"), refreshToken}}),
    };
    co_return co_await request<AuthResponse::Access>(endpoint);
}

} // namespace hv
