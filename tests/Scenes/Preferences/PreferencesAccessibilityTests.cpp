#include "PreferencesTestSupport.h"
#include "Scenes/AccessibleTreeSupport.h"

#include "ExtensionsAndHelpers/AppSharedData.h"
#include "ExtensionsAndHelpers/Localization.h"
#include "Scenes/_Components/TogglePreferenceStyle.h"

#include <QAccessible>

using namespace hv;
using namespace hv::test;

namespace {

class PreferencesAccessibility : public PreferencesTest {
protected:
    void SetUp() override {
        installAccessibleInterfaces();
        PreferencesTest::SetUp();
    }
};

// Each window as a reader meets it: the sign-in screen of a first start, then every tab of the preferences.
TEST_F(PreferencesAccessibility, EveryWindowNamesEachControlAndReadsItAsWhatItIs) {
    launch();
    ASSERT_FALSE(controller().isMainState());
    EXPECT_EQ(accessibilityFaults(delegate->window()), QStringList()) << "the sign-in screen";

    open(GlobalSettings::AppType::Standalone, preferencesTabs(applicationPreferencesShell()));
    PreferencesViewController &tabs = *preferences->viewController();
    for (const Preferences tab : tabs.tabs()) {
        tabs.selectTab(tab);
        spinFor(20);
        // Some rows show only while their switch is on: every switch of the tab is turned on first.
        for (TogglePreferenceStyle *toggle : preferencesWindow()->findChildren<TogglePreferenceStyle *>()) {
            if (toggle->isVisible() && toggle->isEnabled() && !toggle->isChecked()) {
                toggle->click();
                spinFor(20);
            }
        }
        EXPECT_EQ(accessibilityFaults(preferencesWindow()), QStringList()) << "preferences tab " << int(tab);
    }
}

// A switch is a check box named by its row; a tab is a page tab whose action shows its page; the toggle of a
// theme's radio applies the theme, as a click does.
TEST_F(PreferencesAccessibility, SwitchesTabsAndRadiosActAsTheirClicks) {
    open(GlobalSettings::AppType::Standalone, preferencesTabs(applicationPreferencesShell()));
    QWidget *window = preferencesWindow();
    PreferencesViewController &tabs = *preferences->viewController();
    ASSERT_EQ(tabs.selectedTab(), Preferences::general);

    int switches = 0;
    for (GroupBoxRow *row : general().findChildren<GroupBoxRow *>()) {
        QAbstractButton *toggle = row->toggle();
        if (!toggle || !qobject_cast<TogglePreferenceStyle *>(toggle)) {
            continue;
        }
        ++switches;
        QAccessibleInterface *node = QAccessible::queryAccessibleInterface(toggle);
        EXPECT_EQ(node->role(), QAccessible::CheckBox) << row->titleText().toStdString();
        EXPECT_EQ(node->text(QAccessible::Name),
                  accessibility::plainName(row->titleText()).remove(QStringLiteral(" *")));
        EXPECT_EQ(node->state().checked, toggle->isChecked());
    }
    EXPECT_GT(switches, 0);

    QAccessibleInterface *timer = findAccessible(window, QAccessible::PageTab, localized("Timer"));
    ASSERT_NE(timer, nullptr);
    ASSERT_NE(timer->actionInterface(), nullptr);
    timer->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(tabs.selectedTab(), Preferences::timer);
    EXPECT_TRUE(timer->state().selected);

    tabs.selectTab(Preferences::general);
    AppSharedData::setUseSystemThemeEnabled(false);
    AppSharedData::setDarkModeEnabled(false);
    QAccessibleInterface *dark = findAccessible(window, QAccessible::RadioButton, localized("Dark"));
    ASSERT_NE(dark, nullptr);
    ASSERT_TRUE(dark->actionInterface()->actionNames().contains(QAccessibleActionInterface::toggleAction()));
    dark->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
    EXPECT_TRUE(dark->state().checked);
    EXPECT_TRUE(AppSharedData::isDarkMode());
}

} // namespace
