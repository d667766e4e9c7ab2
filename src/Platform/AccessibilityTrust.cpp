/*
 * Answers through an installed object if there is one, and otherwise through one that goes by the
 * display session.
 */
#include "Platform/AccessibilityTrust.h"

#include "Platform/DisplaySession.h"

#include <atomic>

namespace hv {

namespace {
std::atomic<AccessibilityTrust *> installed{nullptr};
} // namespace

AccessibilityTrust &AccessibilityTrust::instance() {
    if (AccessibilityTrust *trust = installed.load()) {
        return *trust;
    }
    // Created on first use; setInstance(nullptr) makes instance() return to it.
    static SessionAccessibilityTrust sessionTrust;
    return sessionTrust;
}

void AccessibilityTrust::setInstance(AccessibilityTrust *trust) {
    installed.store(trust);
}

bool SessionAccessibilityTrust::isTrusted(bool) {
    return currentDisplaySession() == DisplaySession::x11;
}

} // namespace hv
