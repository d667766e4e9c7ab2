/*
 * Answers each authorisation request with a failure.
 */
#include "Platform/AppleIDAuthorization.h"

namespace hv {

void UnavailableAppleIDAuthorizationController::performRequest(const QList<Scope> &) {
    // Queued, so failed() arrives after performRequest() has returned, and not at all if the
    // controller is destroyed first.
    QMetaObject::invokeMethod(
        this,
        [this] {
            emit failed({.localizedDescription = QStringLiteral("Sign in with Apple is not available on this system"),
                         .description = QStringLiteral("AppleIDAuthorization: no Apple ID authorisation on Linux"),
                         .isAuthorizationError = true});
        },
        Qt::QueuedConnection);
}

} // namespace hv
