#include "DeveloperTestSupport.h"
#include "Scenes/AccessibleTreeSupport.h"
#include "Scenes/Shell/ShellTestSupport.h"

#include "ExtensionsAndHelpers/Localization.h"
#include "Scenes/Developer/DeveloperLoggerView.h"
#include "Scenes/Developer/DeveloperNetworkView.h"
#include "Scenes/Developer/DeveloperTexts.h"
#include "Scenes/Developer/DeveloperView.h"
#include "Scenes/Developer/DeveloperWindowController.h"
#include "Scenes/_Components/HourvaneBaseSearchField.h"

#include <QListView>

namespace hv::test {
namespace {

class DeveloperAccessibility : public OpenDeveloperConsoleTest {
protected:
    QAccessibleInterface *viewMode() const {
        return QAccessible::queryAccessibleInterface(window->view()->findChild<SegmentedControl *>());
    }
};

// Each tab of the console; the network tab also with an exchange chosen and a search typed (its clear button
// shown). The log is read through a search: its text ends in a newline, so unsearched it ends in an empty line.
TEST_F(DeveloperAccessibility, EveryTabNamesEachControlAndReadsItAsWhatItIs) {
    for (const DeveloperView::ConsoleTab tab :
         {DeveloperView::ConsoleTab::general, DeveloperView::ConsoleTab::network}) {
        window->view()->setSelectedTab(tab);
        spinFor(50);
        EXPECT_EQ(accessibilityFaults(window->window()), QStringList()) << DeveloperView::rawValue(tab).toStdString();
    }
    auto *network = window->view()->findChild<DeveloperNetworkView *>();
    ASSERT_NE(network, nullptr);
    // A row reads what it shows, not its address alone.
    QAccessibleInterface *row =
        findAccessible(QAccessible::queryAccessibleInterface(network->list()),
                       [](QAccessibleInterface *node) { return node->role() == QAccessible::ListItem; });
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->text(QAccessible::Name), QStringLiteral("GET https://api.hourvane.test/api/v1/user, 200, ") +
                                                developerTexts::mediumTime(network->items().first().timestamp));
    network->findChild<HourvaneBaseSearchField *>()->setText(QStringLiteral("user"));
    spinFor(50);
    ASSERT_EQ(network->list()->model()->rowCount(), 1);
    network->list()->setCurrentIndex(network->list()->model()->index(0, 0));
    spinFor(50);
    ASSERT_NE(network->detail(), nullptr);
    EXPECT_EQ(accessibilityFaults(window->window()), QStringList()) << "an exchange chosen";
    // The tabs of the exchange's two sides read by what they choose.
    EXPECT_NE(findAccessible(window->window(), QAccessible::PageTabList, localized("Request or response")), nullptr);
    EXPECT_NE(findAccessible(window->window(), QAccessible::Button, localized("Clear")), nullptr);

    window->view()->setSelectedTab(DeveloperView::ConsoleTab::logger);
    auto *logger = window->view()->findChild<DeveloperLoggerView *>();
    ASSERT_NE(logger, nullptr);
    logger->setSearch(QStringLiteral("DataProvider"));
    spinFor(50);
    ASSERT_GT(logger->findChild<QListView *>()->model()->rowCount(), 0);
    EXPECT_EQ(accessibilityFaults(window->window()), QStringList()) << "the log";
}

// The view picker reads as a row of page tabs named by their labels, the shown one selected; pressing one shows it.
TEST_F(DeveloperAccessibility, TheViewPickerReadsAsPageTabsThatShowTheirPage) {
    QAccessibleInterface *picker = viewMode();
    ASSERT_NE(picker, nullptr);
    EXPECT_EQ(picker->role(), QAccessible::PageTabList);
    EXPECT_EQ(picker->text(QAccessible::Name), localized("View Mode"));
    QStringList tabs;
    QStringList selected;
    for (int i = 0; i < picker->childCount(); ++i) {
        QAccessibleInterface *tab = picker->child(i);
        EXPECT_EQ(tab->role(), QAccessible::PageTab);
        EXPECT_EQ(tab->parent(), picker);
        EXPECT_EQ(picker->indexOfChild(tab), i);
        EXPECT_EQ(picker->childAt(tab->rect().center().x(), tab->rect().center().y()), tab);
        tabs << tab->text(QAccessible::Name);
        if (tab->state().selected) {
            selected << tab->text(QAccessible::Name);
        }
    }
    EXPECT_EQ(tabs, (QStringList{"General", "Network", "Logger"}));
    EXPECT_EQ(selected, QStringList{"General"});

    QAccessibleInterface *logger = picker->child(2);
    ASSERT_NE(logger->actionInterface(), nullptr);
    logger->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(window->view()->selectedTab(), DeveloperView::ConsoleTab::logger);
    EXPECT_TRUE(logger->state().selected);
    EXPECT_FALSE(picker->child(0)->state().selected);
}

} // namespace
} // namespace hv::test
