#include "AutotrackerWindowTestSupport.h"
#include "Scenes/AccessibleTreeSupport.h"

#include "ExtensionsAndHelpers/Localization.h"

namespace hv::test {
namespace {

class AutotrackerAccessibility : public AutotrackerWindowTest {
protected:
    void SetUp() override {
        installAccessibleInterfaces();
        AutotrackerWindowTest::SetUp();
    }
};

// The tracker's window over a day of items, then with an item chosen (the bar of its actions shown) and a search
// typed (its clear button shown).
TEST_F(AutotrackerAccessibility, EveryControlOfTheWindowHasANameAndItsRole) {
    addDay();
    open();
    spinFor(50);
    EXPECT_EQ(accessibilityFaults(view.get()), QStringList()) << "the day";

    clickRow(view->tables().itemsTableView(), 0);
    view->tables().searchField()->setText(QStringLiteral("Mail"));
    spinFor(50);
    ASSERT_TRUE(view->tables().deleteSelectedButton()->isVisible());
    EXPECT_EQ(accessibilityFaults(view.get()), QStringList()) << "an item chosen, a search typed";
    for (const char *name : {"Previous day", "Next day", "Search", "Clear"}) {
        EXPECT_NE(findAccessible(view.get(), QAccessible::Button, localized(name)), nullptr) << name;
    }
}

} // namespace
} // namespace hv::test
