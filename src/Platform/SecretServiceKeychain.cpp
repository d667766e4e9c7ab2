#include "Platform/SecretServiceKeychain.h"

// GLib's headers use "signals" as a name, which Qt defines as a keyword.
#pragma push_macro("signals")
#undef signals
#include <libsecret/secret.h>
#pragma pop_macro("signals")

#include <condition_variable>
#include <memory>
#include <mutex>
#include <stop_token>
#include <thread>

namespace hv {

namespace {

const char *const accountAttribute = "account";

// One call's cancellation: libsecret's calls wait as long as D-Bus lets them, so a watch thread cancels the
// call when its time is up, and the call returns at once with a cancelled error.
class Deadline {
public:
    explicit Deadline(std::chrono::milliseconds timeout)
        : m_cancellable(g_cancellable_new()), m_watch([cancellable = m_cancellable, timeout](std::stop_token stop) {
              std::mutex mutex;
              std::condition_variable_any wake;
              std::unique_lock lock(mutex);
              wake.wait_for(lock, stop, timeout, [] { return false; });
              if (!stop.stop_requested()) {
                  g_cancellable_cancel(cancellable);
              }
          }) {}
    ~Deadline() {
        m_watch.request_stop();
        m_watch.join();
        g_object_unref(m_cancellable);
    }
    Deadline(const Deadline &) = delete;
    Deadline &operator=(const Deadline &) = delete;

    GCancellable *cancellable() const { return m_cancellable; }

private:
    GCancellable *const m_cancellable;
    std::jthread m_watch;
};

// What went wrong, for the log: the service's own words, never a value. Frees the error.
QString describe(GError *error, std::chrono::milliseconds timeout) {
    if (!error) {
        return QStringLiteral("no reason given");
    }
    QString text = g_error_matches(error, G_IO_ERROR, G_IO_ERROR_CANCELLED)
                       ? QStringLiteral("no answer within %1 ms").arg(timeout.count())
                       : QString::fromUtf8(error->message);
    g_error_free(error);
    return text;
}

// The session bus, or nothing with the reason. GDBus lets no cancellable end the handshake with the bus, so
// the connection is made on a thread of its own, which is left to finish alone when it takes too long.
GDBusConnection *connectToSessionBus(std::chrono::milliseconds timeout, QString &problem) {
    struct Pending {
        std::mutex mutex;
        std::condition_variable done;
        bool finished = false;
        bool abandoned = false;
        GDBusConnection *bus = nullptr;
        GError *error = nullptr;
    };
    auto pending = std::make_shared<Pending>();
    std::thread([pending] {
        GError *error = nullptr;
        GDBusConnection *bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &error);
        if (bus) {
            // The shared connection would end the process when the bus goes away; losing the bus must cost
            // the application its protected storage, not its life.
            g_dbus_connection_set_exit_on_close(bus, FALSE);
        }
        const std::lock_guard lock(pending->mutex);
        if (pending->abandoned) {
            if (bus) {
                g_object_unref(bus);
            }
            if (error) {
                g_error_free(error);
            }
            return;
        }
        pending->bus = bus;
        pending->error = error;
        pending->finished = true;
        pending->done.notify_one();
    }).detach();

    std::unique_lock lock(pending->mutex);
    if (!pending->done.wait_for(lock, timeout, [&] { return pending->finished; })) {
        pending->abandoned = true;
        problem = QStringLiteral("no answer within %1 ms").arg(timeout.count());
        return nullptr;
    }
    if (!pending->bus) {
        problem = describe(pending->error, timeout);
    }
    return pending->bus;
}

// Overwrites a secret's bytes before they are freed.
void wipe(QByteArray &bytes) {
    bytes.fill('\0');
}

} // namespace

struct SecretServiceKeychain::Service {
    QByteArray schemaName;
    QString labelPrefix;
    SecretSchema schema{};
    GDBusConnection *bus = nullptr;

    ~Service() {
        if (bus) {
            g_object_unref(bus);
            // Drops libsecret's shared proxy of this bus, so that a later keychain starts afresh.
            secret_service_disconnect();
        }
    }
};

SecretServiceKeychain::SecretServiceKeychain(const QString &schemaName, const QString &labelPrefix,
                                             std::chrono::milliseconds timeout)
    : m_service(std::make_unique<Service>()), m_timeout(timeout) {
    m_service->schemaName = schemaName.toUtf8();
    m_service->labelPrefix = labelPrefix;
    m_service->schema.name = m_service->schemaName.constData();
    m_service->schema.flags = SECRET_SCHEMA_NONE;
    m_service->schema.attributes[0] = {accountAttribute, SECRET_SCHEMA_ATTRIBUTE_STRING};
    m_service->schema.attributes[1] = {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING};
}

SecretServiceKeychain::~SecretServiceKeychain() = default;

bool SecretServiceKeychain::connect() {
    if (m_sessionOnly) {
        return false;
    }
    if (m_service->bus) {
        return true;
    }
    QString problem;
    m_service->bus = connectToSessionBus(m_timeout, problem);
    if (!m_service->bus) {
        fallBack(QStringLiteral("no session bus (%1)").arg(problem));
        return false;
    }
    return true;
}

void SecretServiceKeychain::fallBack(const QString &reason) {
    m_sessionOnly = true;
    m_reason = reason;
}

std::optional<QString> SecretServiceKeychain::takeSessionOnlyNotice() {
    if (!m_sessionOnly || m_noticeTaken) {
        return std::nullopt;
    }
    m_noticeTaken = true;
    return m_reason;
}

bool SecretServiceKeychain::setPassword(const QString &password, const QString &account) {
    if (connect()) {
        const QByteArray name = account.toUtf8();
        const QByteArray label = (m_service->labelPrefix + QStringLiteral(": ") + account).toUtf8();
        QByteArray secret = password.toUtf8();
        GError *error = nullptr;
        gboolean stored = FALSE;
        {
            const Deadline deadline(m_timeout);
            stored = secret_password_store_sync(&m_service->schema, SECRET_COLLECTION_DEFAULT, label.constData(),
                                                secret.constData(), deadline.cancellable(), &error, accountAttribute,
                                                name.constData(), nullptr);
        }
        wipe(secret);
        if (stored) {
            return true;
        }
        fallBack(QStringLiteral("the Secret Service did not store an item (%1)").arg(describe(error, m_timeout)));
    }
    return m_memory.setPassword(password, account);
}

std::optional<QString> SecretServiceKeychain::password(const QString &account) {
    if (connect()) {
        const QByteArray name = account.toUtf8();
        GError *error = nullptr;
        gchar *found = nullptr;
        {
            const Deadline deadline(m_timeout);
            found = secret_password_lookup_sync(&m_service->schema, deadline.cancellable(), &error, accountAttribute,
                                                name.constData(), nullptr);
        }
        if (!error) {
            if (!found) {
                return std::nullopt;
            }
            QString value = QString::fromUtf8(found);
            secret_password_free(found);
            return value;
        }
        if (found) {
            secret_password_free(found);
        }
        fallBack(QStringLiteral("the Secret Service did not read an item (%1)").arg(describe(error, m_timeout)));
    }
    return m_memory.password(account);
}

bool SecretServiceKeychain::removePassword(const QString &account) {
    if (connect()) {
        const QByteArray name = account.toUtf8();
        GError *error = nullptr;
        {
            const Deadline deadline(m_timeout);
            // False without an error only says that there was nothing to remove.
            secret_password_clear_sync(&m_service->schema, deadline.cancellable(), &error, accountAttribute,
                                       name.constData(), nullptr);
        }
        if (!error) {
            return m_memory.removePassword(account);
        }
        fallBack(QStringLiteral("the Secret Service did not remove an item (%1)").arg(describe(error, m_timeout)));
        // The item may still be in the service, where this session can no longer reach it.
        m_memory.removePassword(account);
        return false;
    }
    return m_memory.removePassword(account);
}

} // namespace hv
