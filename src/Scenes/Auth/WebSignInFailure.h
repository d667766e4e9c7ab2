#pragma once

#include <QString>

namespace hv {

// What the user reads when a web sign-in window could not start or went away by itself, from the reason its
// process gave: as root, the web engine's sandbox refuses to run unless the user turns it off, and the text
// names the variable that does so.
QString webSignInFailureMessage(const QString &reason);

} // namespace hv
