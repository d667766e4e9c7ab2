#pragma once

#include <QPointer>

#include <optional>

namespace hv {

class DataProvider;

// What a detached coroutine of the session holds across its suspensions. Made where the coroutine starts, it
// names the provider and the session that provider ran then; after every co_await the coroutine tests it and
// stops when it no longer holds: the provider was destroyed or its session ended (sign-out, a new sign-in), or it
// now runs another session (a workspace switch or another user). A coroutine that goes on must reach the provider only
// through the guard. Main thread only, like the provider.
class SessionGuard {
public:
    explicit SessionGuard(DataProvider *provider);
    // For the provider's own work that a change of session must not stop (saving its latest credentials): it
    // holds as long as the provider lives.
    static SessionGuard acrossSessions(DataProvider *provider);

    // The provider, while it lives and still runs the session of the guard; otherwise null.
    DataProvider *provider() const;
    explicit operator bool() const { return provider() != nullptr; }
    DataProvider *operator->() const { return provider(); }
    // Throws HourvaneError::cancelled when the guard no longer holds: an awaited operation whose session ended
    // must not look as if it had succeeded, and launch() ends a detached one quietly on it.
    void check() const;

private:
    SessionGuard(DataProvider *provider, std::optional<quint64> session);

    QPointer<DataProvider> m_provider;
    // None for a guard across sessions.
    std::optional<quint64> m_session;
};

} // namespace hv
