#include "Autotracker/AutotrackerWindowTestSupport.h"
#include "Developer/DeveloperTestSupport.h"
#include "EditorTestSupport.h"
#include "IdleTime/IdlePromptTestSupport.h"
#include "Preferences/PreferencesTestSupport.h"
#include "Scenes/Shell/ShellTestSupport.h"
#include "Scenes/TabOrderSupport.h"

#include "Scenes/Developer/DeveloperView.h"
#include "Scenes/Developer/DeveloperWindowController.h"
#include "Scenes/Editor/TimeEntryView.h"

#include <QCoreApplication>

namespace hv::test {
namespace {

// Tab reaches every control of the window and goes round it in reading order; a window that opens with the
// keyboard on its first field starts the walk there.
void expectTabWalksTheWindow(QWidget *window, const std::string &what, const QString &firstField = {}) {
    const QList<QWidget *> cycle = tabCycle(window);
    if (!firstField.isEmpty() && !cycle.isEmpty()) {
        EXPECT_EQ(QAccessible::queryAccessibleInterface(cycle.first())->text(QAccessible::Name), firstField) << what;
    }
    const std::string walked = describeCycle(cycle).join(u'\n').toStdString();
    EXPECT_EQ(tabOrderFaults(window, cycle), QStringList()) << what << "\n" << walked;
    EXPECT_EQ(readingOrderFaults(cycle), QStringList()) << what << "\n" << walked;
}

class EditorTabOrder : public EditorTest {
protected:
    void SetUp() override {
        installAccessibleInterfaces();
        EditorTest::SetUp();
    }
    void TearDown() override {
        view.reset();
        EditorTest::TearDown();
    }
    std::unique_ptr<TimeEntryView> view;
};

TEST_F(EditorTabOrder, TabReachesEveryControl) {
    const QDateTime start = QDateTime::currentDateTimeUtc().addSecs(-7200);
    view = std::make_unique<TimeEntryView>(
        entry(QStringLiteral("e1"), start, start.addSecs(1800), QStringLiteral("Review")), provider.get(),
        TimeEntryView::Config{}, [](const TimeEntry &) {}, [] {}, [] {});
    view->show();
    spinFor(50);
    expectTabWalksTheWindow(view.get(), "editor", QStringLiteral("Date"));
}

class PreferencesTabOrder : public PreferencesTest {
protected:
    void SetUp() override {
        installAccessibleInterfaces();
        PreferencesTest::SetUp();
    }
};

TEST_F(PreferencesTabOrder, TabReachesEveryControl) {
    open(GlobalSettings::AppType::Standalone, preferencesTabs());
    PreferencesViewController &tabs = *preferences->viewController();
    for (const Preferences tab : tabs.tabs()) {
        tabs.selectTab(tab);
        spinFor(20);
        expectTabWalksTheWindow(preferencesWindow(), "preferences " + std::to_string(int(tab)));
    }
}

class IdlePromptTabOrder : public IdlePromptTest {
protected:
    void SetUp() override {
        installAccessibleInterfaces();
        IdlePromptTest::SetUp();
    }
};

TEST_F(IdlePromptTabOrder, TabReachesEveryControl) {
    runEntry();
    ASSERT_NE(openPrompt(), nullptr);
    spinFor(50);
    expectTabWalksTheWindow(prompt->window(), "idle prompt", QStringLiteral("Description"));
    // The prompt cannot be dismissed: Escape leaves it open, its answers a Tab away.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    spinFor(50);
    ASSERT_TRUE(prompt);
    EXPECT_TRUE(prompt->window()->isVisible());
}

class TrackerTabOrder : public AutotrackerWindowTest {
protected:
    void SetUp() override {
        installAccessibleInterfaces();
        AutotrackerWindowTest::SetUp();
    }
};

TEST_F(TrackerTabOrder, TabReachesEveryControl) {
    addDay();
    open();
    spinFor(50);
    expectTabWalksTheWindow(view.get(), "tracker");
}

class ConsoleTabOrder : public ShellTest {
protected:
    void SetUp() override {
        installAccessibleInterfaces();
        ShellTest::SetUp();
        AuxiliaryWindowMakers makers;
        makers.developerConsole = [](DataProvider &provider) {
            return std::make_unique<DeveloperWindowController>(provider);
        };
        controller->setWindowMakers(makers);
        showFixtureSession();
        controller->openDeveloperConsole();
        window = qobject_cast<DeveloperWindowController *>(controller->developerWindowController());
        ASSERT_NE(window, nullptr);
    }
    DeveloperWindowController *window = nullptr;
};

TEST_F(ConsoleTabOrder, TabReachesEveryControl) {
    for (const DeveloperView::ConsoleTab tab :
         {DeveloperView::ConsoleTab::general, DeveloperView::ConsoleTab::network, DeveloperView::ConsoleTab::logger}) {
        window->view()->setSelectedTab(tab);
        spinFor(50);
        expectTabWalksTheWindow(window->window(), DeveloperView::rawValue(tab).toStdString());
    }
}

} // namespace
} // namespace hv::test
