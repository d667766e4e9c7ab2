#include "Networking/NetworkManager.h"

#include <QPointer>

namespace hv {

QCoro::Task<> NetworkManager::boot() {
    QPointer<NetworkManager> self(this);
    const Endpoint endpoint{
        .method = Endpoint::Method::get,
        .server = Endpoint::Server::boot,
        .path = QString::fromLatin1("/web/boot"),
        .isAuthorized = false,
    };
    const BootResponse document = co_await request<BootResponse>(endpoint);
    if (!self) {
        throw HourvaneError(HourvaneError::Kind::cancelled);
    }
    // The front end as it stands now that the document has arrived.
    m_settings = document.settings(m_settings.frontendURL);
}

} // namespace hv
