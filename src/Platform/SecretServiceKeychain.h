#pragma once

#include "Platform/Keychain.h"

#include <QString>

#include <chrono>
#include <memory>

namespace hv {

// The session's Secret Service through libsecret's asynchronous calls, awaited on the main loop: one item per
// account in the default collection, found by the schema name and the account. A call to the service waits
// as long as the service takes, for the user too when it asks for the keyring's password: an unlock prompt is
// never cut short. Where the session has no bus, or the service fails, the values from then on live in
// memory for the rest of the session, and never in a file.
class SecretServiceKeychain final : public Keychain {
public:
    // How long the bus itself may take to answer: long enough for a bus that has to start, short enough that
    // start-up does not seem to hang.
    static constexpr std::chrono::milliseconds defaultBusTimeout{5000};

    // The schema name groups the application's items; the label prefix names them in keyring managers.
    SecretServiceKeychain(const QString &schemaName, const QString &labelPrefix,
                          std::chrono::milliseconds busTimeout = defaultBusTimeout);
    // Ends the calls still waiting; their callers resume with nothing done.
    ~SecretServiceKeychain() override;
    SecretServiceKeychain(const SecretServiceKeychain &) = delete;
    SecretServiceKeychain &operator=(const SecretServiceKeychain &) = delete;

    QCoro::Task<bool> setPassword(QString password, QString account) override;
    QCoro::Task<Read> password(QString account) override;
    QCoro::Task<bool> removePassword(QString account) override;
    void readAhead(const QStringList &accounts) override;
    bool isPersistent() const override { return !m_sessionOnly; }
    std::optional<QString> takeSessionOnlyNotice() override;

private:
    struct Service;

    // True when the Secret Service is to be asked; false once the values live in memory.
    QCoro::Task<bool> connect();
    void fallBack(const QString &reason);
    void forgetEarlyRead(const QString &account);

    std::unique_ptr<Service> m_service;
    const std::chrono::milliseconds m_busTimeout;
    MemoryKeychain m_memory;
    bool m_sessionOnly = false;
    bool m_noticeTaken = false;
    QString m_reason;
};

} // namespace hv
