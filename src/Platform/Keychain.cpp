#include "Platform/Keychain.h"

#include "BuildInfo.h"
#include "Platform/SecretServiceKeychain.h"

#include <atomic>

namespace hv {

namespace {
std::atomic<Keychain *> installed{nullptr};
} // namespace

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

} // namespace hv
