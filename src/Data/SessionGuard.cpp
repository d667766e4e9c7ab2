/*
 * Decides whether a guard still holds by comparing the session number taken at its construction
 * with the provider's current one, each time it is asked.
 */
#include "Data/SessionGuard.h"

#include "Data/DataProvider.h"
#include "ExtensionsAndHelpers/HourvaneError.h"

namespace hv {

SessionGuard::SessionGuard(DataProvider *provider) : SessionGuard(provider, provider->session()) {}

SessionGuard::SessionGuard(DataProvider *provider, std::optional<quint64> session)
    : m_provider(provider), m_session(session) {}

SessionGuard SessionGuard::acrossSessions(DataProvider *provider) {
    return SessionGuard(provider, std::nullopt);
}

DataProvider *SessionGuard::provider() const {
    // The null test comes first because the QPointer clears itself when the provider is destroyed;
    // without a session number, that test is the only one.
    if (!m_provider || (m_session && (m_provider->hasSessionEnded() || m_provider->session() != *m_session))) {
        return nullptr;
    }
    return m_provider.data();
}

void SessionGuard::check() const {
    if (!provider()) {
        throw HourvaneError(HourvaneError::Kind::cancelled);
    }
}

} // namespace hv
