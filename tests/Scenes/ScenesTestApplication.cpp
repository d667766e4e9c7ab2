#include "Scenes/_Components/ControlTheme.h"
#include "Scenes/_Components/PressableFrame.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

namespace {

// The screens are tested with the keys the program gives every button at its start: Return presses the button the
// keyboard is on, in every window.
void installTheProgramsKeys() {
    hv::installReturnPressesButtons();
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(installTheProgramsKeys)

namespace {

// The screens are tested in the application palette the program sets at its start, once the application exists.
class ProgramsTheme final : public ::testing::Environment {
public:
    void SetUp() override { hv::controlTheme::themeApplication(); }
};

[[maybe_unused]] ::testing::Environment *const programsTheme = ::testing::AddGlobalTestEnvironment(new ProgramsTheme);

} // namespace
