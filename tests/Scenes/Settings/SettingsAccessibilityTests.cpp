/*
 * Opens the settings sheet by clicking the header's tool and checks the accessible names and roles
 * of what the popover holds. The accessible interfaces are installed before the base fixture sets
 * up, and the tree is read after the organisations had time to arrive.
 */
#include "Scenes/AccessibleTreeSupport.h"
#include "Scenes/Settings/SettingsTestSupport.h"

#include "Scenes/Shell/MainScreen.h"
#include "Scenes/TimeTracker/Rows/TimeTrackerHeaderButton.h"
#include "Scenes/TimeTracker/Rows/TimeTrackerHeaderView.h"
#include "Scenes/_Components/InfoPopover.h"

namespace hv::test {
namespace {

class SettingsAccessibility : public SettingsTest {
protected:
    void SetUp() override {
        installAccessibleInterfaces();
        SettingsTest::SetUp();
    }
};

// The sheet as the header opens it, in its popover: each row and field reads by its label.
TEST_F(SettingsAccessibility, EveryControlOfTheSheetHasANameAndItsRole) {
    bool compact = false;
    bool loading = false;
    // The bindings refer to the two flags above, which are declared first so that they outlive the
    // header.
    TimeTrackerHeaderView header(*session, Binding<bool>::to(compact), Binding<bool>::to(loading),
                                 mainScreenHeaderShell(controller.get()));
    header.resize(360, TimeTrackerHeaderView::headerHeight);
    header.show();
    QCoreApplication::processEvents();
    header.tool(QStringLiteral("Settings"))->click();
    ASSERT_NE(header.settingsPopover(), nullptr);
    auto *shown = header.settingsPopover()->findChild<SettingsView *>();
    ASSERT_NE(shown, nullptr);
    QSignalSpy rebuilt(&shown->store(), &SettingsStore::organizationsChanged);
    // Goes on at the signal or after 10 seconds, whichever comes first.
    rebuilt.wait(10000);
    settle(50);
    EXPECT_EQ(accessibilityFaults(header.settingsPopover()), QStringList());
}

} // namespace
} // namespace hv::test
