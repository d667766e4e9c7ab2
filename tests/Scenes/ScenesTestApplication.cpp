#include "Scenes/_Components/PressableFrame.h"

#include <QCoreApplication>

namespace {

// The screens are tested with the keys the program gives every button at its start: Return presses the button the
// keyboard is on, in every window.
void installTheProgramsKeys() {
    hv::installReturnPressesButtons();
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(installTheProgramsKeys)
