/*
 * Builds the message from the reason and, where the sandbox refuses root, a second sentence.
 */
#include "Scenes/Auth/WebSignInFailure.h"

#include "ExtensionsAndHelpers/Extensions/StringFormat.h"
#include "ExtensionsAndHelpers/Localization.h"
#include "Platform/WebSignInWindow.h"

namespace hv {

QString webSignInFailureMessage(const QString &reason) {
    QString message = stringWithFormat(localized("The sign-in window could not start: %@"), {reason});
    if (WebSignInWindow::sandboxRefusesRoot()) {
        // Appended after the reason, not in place of it, so the user still reads what was
        // reported.
        message += u' ' + localized("Running as root, it needs QTWEBENGINE_DISABLE_SANDBOX=1 in the environment, "
                                    "which turns the web engine's sandbox off.");
    }
    return message;
}

} // namespace hv
