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
    // Each button has a name of its own: the field's magnifier and the search help beside it are told apart.
    for (const char *name : {"Previous day", "Next day", "Search", "Search help", "Grouped apps", "Clear"}) {
        int named = 0;
        forEachShown(QAccessible::queryAccessibleInterface(view.get()), [&](QAccessibleInterface *node) {
            named += node->role() == QAccessible::Button && node->text(QAccessible::Name) == localized(name);
        });
        EXPECT_EQ(named, 1) << name;
    }
}

} // namespace
} // namespace hv::test
