#include "Platform/Keychain.h"

#include "BuildInfo.h"
#include "Platform/SecretServiceKeychain.h"

#include <atomic>

namespace hv {

namespace {
std::atomic<Keychain *> installed{nullptr};
std::function<void(const QString &)> &reporter() {
    static std::function<void(const QString &)> installedReport;
    return installedReport;
}
} // namespace

void Keychain::setReport(std::function<void(const QString &)> report) {
    reporter() = std::move(report);
}

void Keychain::report(const QString &text) {
    if (reporter()) {
        reporter()(text);
    }
}

Keychain &Keychain::instance() {
    if (Keychain *keychain = installed.load()) {
        return *keychain;
    }
    // Never destroyed: the session bus connection must not be torn down after the application.
    static auto *const sessionKeychain =
        new SecretServiceKeychain(QString::fromUtf8(BuildInfo::bundleIdentifier), QStringLiteral("Hourvane Desktop"));
    return *sessionKeychain;
}

void Keychain::setInstance(Keychain *keychain) {
    installed.store(keychain);
}

// GCC compiles a coroutine's body in every unit that sees it, used or not: these stay out of the header.
QCoro::Task<bool> MemoryKeychain::setPassword(QString password, QString account) {
    m_items.insert(account, password);
    co_return true;
}

QCoro::Task<Keychain::Read> MemoryKeychain::password(QString account) {
    co_return find(account);
}

QCoro::Task<bool> MemoryKeychain::removePassword(QString account) {
    remove(account);
    co_return true;
}

} // namespace hv
