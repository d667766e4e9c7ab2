#pragma once

#include "Platform/Keychain.h"

#include <QString>

#include <chrono>
#include <memory>

namespace hv {

// The session's Secret Service through libsecret: one item per account in the default collection, found by
// the schema name and the account. Where the session has no bus, or the service fails or does not answer in
// time, the values from then on live in memory for the rest of the session, and never in a file.
class SecretServiceKeychain final : public Keychain {
public:
    // Long enough for a service that has to start, short enough that start-up does not seem to hang.
    static constexpr std::chrono::milliseconds defaultTimeout{5000};

    // The schema name groups the application's items; the label prefix names them in keyring managers.
    SecretServiceKeychain(const QString &schemaName, const QString &labelPrefix,
                          std::chrono::milliseconds timeout = defaultTimeout);
    ~SecretServiceKeychain() override;
    SecretServiceKeychain(const SecretServiceKeychain &) = delete;
    SecretServiceKeychain &operator=(const SecretServiceKeychain &) = delete;

    bool setPassword(const QString &password, const QString &account) override;
    std::optional<QString> password(const QString &account) override;
    bool removePassword(const QString &account) override;
    bool isPersistent() const override { return !m_sessionOnly; }
    std::optional<QString> takeSessionOnlyNotice() override;

private:
    struct Service;

    // True when the Secret Service is to be asked; false once the values live in memory.
    bool connect();
    void fallBack(const QString &reason);

    std::unique_ptr<Service> m_service;
    const std::chrono::milliseconds m_timeout;
    MemoryKeychain m_memory;
    bool m_sessionOnly = false;
    bool m_noticeTaken = false;
    QString m_reason;
};

} // namespace hv
