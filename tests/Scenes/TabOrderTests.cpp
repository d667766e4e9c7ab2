/*
 * Presses Tab round whole windows and compares the walk with what the accessible tree says of
 * them. The fixtures install the accessible interfaces before their base class sets anything up; a
 * test then brings up its screen, spins the event loop so that layout and focus settle, and hands
 * the window to expectTabWalksTheWindow. That helper collects the cycle of stops and runs its
 * checks on it. Some tests go on to press Escape, Space or an arrow, to see where the keyboard
 * lands when a sheet, palette or tab changes. Views are destroyed before the state they were built
 * on.
 */
#include "Scenes/Auth/ScreenTestSupport.h"
#include "Scenes/Autotracker/AutotrackerWindowTestSupport.h"
#include "Scenes/Developer/DeveloperTestSupport.h"
#include "Scenes/Editor/EditorTestSupport.h"
#include "Scenes/IdleTime/IdlePromptTestSupport.h"
#include "Scenes/Pickers/PickersTestSupport.h"
#include "Scenes/Preferences/PreferencesTestSupport.h"
#include "Scenes/Settings/SettingsTestSupport.h"
#include "Scenes/Shell/ShellTestSupport.h"
#include "Scenes/TabOrderSupport.h"
#include "Scenes/TimeTracker/MainScreenTestSupport.h"

#include "Scenes/Auth/Screens/AuthCoordinatorView.h"
#include "Scenes/Auth/Screens/AuthSubdomainView.h"
#include "Scenes/Auth/Screens/AuthTwoFactorView.h"
#include "Scenes/Auth/Screens/AuthView.h"
#include "Scenes/_Components/AuthTextField.h"

#include "Scenes/Developer/DeveloperNetworkItemView.h"
#include "Scenes/Developer/DeveloperNetworkView.h"
#include "Scenes/Developer/DeveloperView.h"
#include "Scenes/Developer/DeveloperWindowController.h"
#include "Scenes/Editor/TimeEntryView.h"
#include "Scenes/Pickers/ProjectColorPickerView.h"
#include "Scenes/Pickers/ProjectView.h"
#include "Scenes/_Components/InfoPopover.h"

#include <QCoreApplication>
#include <QJsonArray>

namespace hv::test {
namespace {

// Tab reaches every control of the window and goes round it in reading order, each stop looking otherwise with the
// keyboard on it; a window that opens with the keyboard on its first field starts the walk there.
void expectTabWalksTheWindow(QWidget *window, const std::string &what, const QString &firstField = {}) {
    // One walk serves all the checks, so the faults they report speak of the same list of stops.
    // An empty walk skips the first-field check, since first() may not be called on an empty list.
    const QList<QWidget *> cycle = tabCycle(window);
    if (!firstField.isEmpty() && !cycle.isEmpty()) {
        // The field is known by its accessible name, the text a screen reader would speak, not by
        // its object name. A mismatch is recorded without ending the helper, so the remaining
        // checks still report.
        EXPECT_EQ(QAccessible::queryAccessibleInterface(cycle.first())->text(QAccessible::Name), firstField) << what;
    }
    // The walk is printed one stop to a line beside the faults, so that a failure shows where the
    // order went wrong.
    const std::string walked = describeCycle(cycle).join(u'\n').toStdString();
    EXPECT_EQ(tabOrderFaults(window, cycle), QStringList()) << what << "\n" << walked;
    EXPECT_EQ(readingOrderFaults(cycle), QStringList()) << what << "\n" << walked;
    EXPECT_EQ(unmarkedStops(cycle), QStringList()) << what;
}

class EditorTabOrder : public EditorTest {
protected:
    void SetUp() override {
        // Comes before the base class's setup, so that widgets made there already meet the
        // installed interfaces.
        installAccessibleInterfaces();
        EditorTest::SetUp();
    }
    void TearDown() override {
        // The view was built on provider.get(), a bare pointer into the base fixture, so it has to
        // go before the base class tears down.
        view.reset();
        EditorTest::TearDown();
    }
    std::unique_ptr<TimeEntryView> view;
};

TEST_F(EditorTabOrder, TabReachesEveryControl) {
    // The entry began two hours ago and lasted 1800 seconds, so it ended 90 minutes ago: a
    // finished entry that lies wholly in the past.
    const QDateTime start = QDateTime::currentDateTimeUtc().addSecs(-7200);
    view = std::make_unique<TimeEntryView>(
        entry(QStringLiteral("e1"), start, start.addSecs(1800), QStringLiteral("Review")), provider.get(),
        TimeEntryView::Config{}, [](const TimeEntry &) {}, [] {}, [] {});
    view->show();
    spinFor(50);
    // The editor is expected to open with the keyboard on the field that reads as "Date".
    expectTabWalksTheWindow(view.get(), "editor", QStringLiteral("Date"));
}

// Presses the key from where the keyboard is until it reaches a control read as the role; none within 100 presses.
QWidget *tabStopOfRole(Qt::Key key, QAccessible::Role role) {
    // The bound ends the search when no stop has the role. The loop also ends when nothing has the
    // focus, as a key needs a widget to go to. A press comes before each look, so the control the
    // search starts from counts only if the walk comes back to it.
    for (int press = 0; press < 100 && QApplication::focusWidget(); ++press) {
        QTest::keyClick(QApplication::focusWidget(), key);
        // Read again after the press, since the key may have moved the focus or left it nowhere; a
        // null widget is passed over rather than asked for its role.
        QWidget *focused = QApplication::focusWidget();
        QAccessibleInterface *reader = focused ? QAccessible::queryAccessibleInterface(focused) : nullptr;
        if (reader && reader->role() == role) {
            return focused;
        }
    }
    return nullptr;
}

class PreferencesTabOrder : public PreferencesTest {
protected:
    void SetUp() override {
        installAccessibleInterfaces();
        PreferencesTest::SetUp();
    }
};

TEST_F(PreferencesTabOrder, TabReachesEveryControl) {
    open(GlobalSettings::AppType::Standalone, preferencesTabs(applicationPreferencesShell()));
    PreferencesViewController &tabs = *preferences->viewController();
    // The tabs are asked of the controller, not listed here, so one that is added to the shell is
    // walked as well.
    for (const Preferences tab : tabs.tabs()) {
        tabs.selectTab(tab);
        // Chosen by a click, which leaves no keyboard on the tabs.
        if (QWidget *focused = QApplication::focusWidget()) {
            focused->clearFocus();
        }
        spinFor(20);
        expectTabWalksTheWindow(preferencesWindow(), "preferences " + std::to_string(int(tab)));
        // Tab and Shift+Tab reach the tabs at the one shown.
        for (const Qt::Key key : {Qt::Key_Tab, Qt::Key_Backtab}) {
            // The Shift+Tab search starts on the tab where the Tab search stopped, so it goes
            // backwards through the window before it meets a tab again. Any tab other than the
            // shown one that took the keyboard would fail the check below.
            const auto *reached = qobject_cast<const QAbstractButton *>(tabStopOfRole(key, QAccessible::PageTab));
            ASSERT_NE(reached, nullptr) << int(tab);
            EXPECT_TRUE(reached->isChecked()) << int(tab) << " " << reached->text().toStdString();
        }
    }
    // From the tab shown, Right shows the next one, with the keyboard.
    tabs.selectTab(tabs.tabs().first());
    // Back on the first tab, the search puts the keyboard on its button, so that the arrow key is
    // pressed from a known place.
    QWidget *first = tabStopOfRole(Qt::Key_Tab, QAccessible::PageTab);
    ASSERT_NE(first, nullptr);
    QTest::keyClick(first, Qt::Key_Right);
    const auto *next = qobject_cast<const QAbstractButton *>(QApplication::focusWidget());
    ASSERT_NE(next, nullptr);
    // The focus must have moved and the new button must be checked: an arrow that moved the
    // keyboard without showing the tab, or the reverse, fails one of the two.
    EXPECT_NE(next, first);
    EXPECT_TRUE(next->isChecked()) << next->text().toStdString();
    // It wears the keyboard's ring, as a tab that Tab reached does.
    auto *chosen = const_cast<QAbstractButton *>(next);
    // The marked picture has to be taken before the focus is cleared. Both pictures are brought to
    // the same pixel format, so that a difference between them is one of drawing and not of
    // storage.
    const QImage marked = chosen->grab().toImage().convertToFormat(QImage::Format_RGB32);
    chosen->clearFocus();
    EXPECT_TRUE(isStrongMark(chosen->grab().toImage().convertToFormat(QImage::Format_RGB32), marked));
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
    // Asserted before the next line follows the pointer: had Escape ended the prompt, there would
    // be nothing left to ask for its window.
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

class SettingsTabOrder : public SettingsTest {
protected:
    void SetUp() override {
        installAccessibleInterfaces();
        SettingsTest::SetUp();
    }
};

TEST_F(SettingsTabOrder, TabReachesEveryControl) {
    // The walk below uses the fixture's sheet, so makeSheet() must have set it by the time show()
    // is called.
    makeSheet()->show();
    spinFor(50);
    expectTabWalksTheWindow(sheet, "settings sheet");
}

using ConsoleTabOrder = OpenDeveloperConsoleTest;

// Each tab, and the network tab again with an exchange shown in detail.
TEST_F(ConsoleTabOrder, TabReachesEveryControl) {
    for (const DeveloperView::ConsoleTab tab :
         {DeveloperView::ConsoleTab::general, DeveloperView::ConsoleTab::network, DeveloperView::ConsoleTab::logger}) {
        window->view()->setSelectedTab(tab);
        spinFor(50);
        expectTabWalksTheWindow(window->window(), DeveloperView::rawValue(tab).toStdString());
    }
    // The loop ended on the logger tab, so the network tab has to be chosen again before its list
    // is used.
    window->view()->setSelectedTab(DeveloperView::ConsoleTab::network);
    auto *network = window->view()->findChild<DeveloperNetworkView *>();
    ASSERT_NE(network, nullptr);
    // Choosing the first row is what brings an exchange into the detail. With no exchange in the
    // list the index would be invalid and the wait below would run out.
    network->list()->setCurrentIndex(network->list()->model()->index(0, 0));
    // The detail may not be there yet when the wait begins, so it is tested for null before it is
    // asked whether it is prepared.
    ASSERT_TRUE(spinUntil([network] { return network->detail() && network->detail()->isPrepared(); }));
    spinFor(50);
    expectTabWalksTheWindow(window->window(), "an exchange shown");
}

class MainWindowTabOrder : public MainScreenTest {
protected:
    void SetUp() override {
        installAccessibleInterfaces();
        MainScreenTest::SetUp();
        // The base class's screen is given up, since the test shows one in a window of its own.
        screen.reset();
    }
    void TearDown() override {
        // The window with its view goes first, while the base fixture's state is still there.
        window.reset();
        MainScreenTest::TearDown();
    }
    std::unique_ptr<QWidget> window;
};

// The timer bar, the header and the list with its rows: the list is one stop, its rows a matter for the arrows.
TEST_F(MainWindowTabOrder, TabReachesEveryControl) {
    storeEntries(3);
    window = std::make_unique<QWidget>();
    TimeTrackerView *view = showInWindow(*window);
    // Both have to be over: a disabled timer bar takes no focus, so a walk begun during the load
    // would miss its controls.
    ASSERT_TRUE(spinUntil([&] { return !view->store().isLoading() && !view->store().timerBarStore().isDisabled(); }));
    spinFor(50);
    expectTabWalksTheWindow(window.get(), "main window");
}

class ProjectFormTabOrder : public PickerTest {
protected:
    void SetUp() override {
        installAccessibleInterfaces();
        PickerTest::SetUp();
    }
};

// The colour dot comes before the name beside it; its palette is one stop, a group of swatches named by colour.
TEST_F(ProjectFormTabOrder, TabReachesEveryControlAndThePaletteIsOneStop) {
    // With its public switch and the switch's info button.
    setFeatures({QStringLiteral("PRIVATE_PROJECT_ACCESS")});
    auto *form = new ProjectView(
        provider.get(), QStringLiteral("Website"), [](const Project &) {}, [] {});
    // This colour is the one the palette reads as "Indigo", its third swatch; the checks on swatch
    // 2 and on the chosen name below follow from it.
    form->setColor(QStringLiteral("#5C6BC0"));
    layout->addWidget(form);
    show();
    spinFor(50);
    const QList<QWidget *> cycle = tabCycle(window.get());
    // A dot that is no stop gives -1, which the assertion turns away before the position is used
    // to find its neighbour.
    const qsizetype dot = cycle.indexOf(form->colorButton());
    ASSERT_GE(dot, 0) << describeCycle(cycle).join(u'\n').toStdString();
    // The cycle closes on itself, so the neighbour is sought round the end: with the dot last of
    // eight stops, (7 + 1) % 8 is 0 and the name field has to be the first.
    EXPECT_EQ(cycle.value((dot + 1) % cycle.size()), form->nameField())
        << describeCycle(cycle).join(u'\n').toStdString();
    expectTabWalksTheWindow(window.get(), "project form");

    // The palette is opened by keyboard alone, focus as Tab gives it and then Space, because the
    // focus inside it and its way back are what is checked next.
    form->colorButton()->setFocus(Qt::TabFocusReason);
    QTest::keyClick(form->colorButton(), Qt::Key_Space);
    PopoverFrame *palette = form->colorPopover();
    ASSERT_TRUE(settle([&] { return palette->isVisible(); }));
    ProjectColorPickerView *picker = form->colorPicker();
    EXPECT_EQ(QApplication::focusWidget(), picker->swatches().at(2)) << "the chosen swatch";
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), picker->swatches().at(2)) << "Tab stays in the one stop";
    EXPECT_EQ(accessibilityFaults(palette), QStringList());
    QStringList radios;
    // The names are gathered in tree order, so one comparison covers the names, their order and
    // that a single swatch is marked as chosen.
    forEachShown(QAccessible::queryAccessibleInterface(palette), [&](QAccessibleInterface *node) {
        if (node->role() == QAccessible::RadioButton) {
            radios << node->text(QAccessible::Name) + (node->state().checked ? QStringLiteral(" (chosen)") : QString());
        }
    });
    EXPECT_EQ(radios, QStringList({"Pink", "Purple", "Indigo (chosen)", "Blue", "Light blue", "Teal", "Green",
                                   "Deep orange", "Brown"}));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_TRUE(settle([&] { return !palette->isVisible(); }));
    EXPECT_EQ(QApplication::focusWidget(), form->colorButton()) << "the keyboard back on the dot";
    // Opening the palette and leaving it with Escape chose nothing, so the form keeps the colour
    // it was given.
    EXPECT_EQ(form->item().color, "#5C6BC0");
}

class SignInTabOrder : public ScreenTest {
protected:
    // Done in the constructor, which GoogleTest runs before SetUp(), so the interfaces are in
    // place before the base class prepares the test.
    SignInTabOrder() { installAccessibleInterfaces(); }
    // The destructor's body runs before the members are destroyed, so the window and the views in
    // it, which refer to the coordinator, are gone when the coordinator is.
    ~SignInTabOrder() override { window.reset(); }
    std::unique_ptr<AuthCoordinator> coordinator;
};

// The first step opens with the keyboard on its e-mail field, and so does the code step on its first digit.
TEST_F(SignInTabOrder, TabReachesEveryControlOfTheEmailAndCodeSteps) {
    service.account.addOrganization("o1", "Acme").memberIds = {StandInService::userId};
    auto &workspace = service.account.addWorkspace("w1", "Studio", "o1");
    workspace.memberIds = {StandInService::userId};
    workspace.url = service.frontendURL();
    // The result handler does nothing: the test looks at the steps, not at what a finished sign-in
    // would start.
    coordinator = std::make_unique<AuthCoordinator>(window.get(), std::nullopt,
                                                    [](AuthCoordinator::Result) -> QCoro::Task<> { co_return; });
    AuthCoordinatorView *root = showScreen(new AuthCoordinatorView(*coordinator));
    ASSERT_TRUE(
        waitUntil([root] { return root->authView()->hasAuthManager() && !root->authView()->tasks()->isLoading(); }));
    spinFor(50);
    expectTabWalksTheWindow(window.get(), "sign-in", QStringLiteral("Enter your email"));

    QLineEdit *email = root->authView()->emailField()->field();
    email->setFocus();
    QTest::keyClicks(email, QString::fromLatin1(StandInService::userEmail));
    QTest::keyClick(email, Qt::Key_Return);
    ASSERT_TRUE(waitUntil([root] { return root->twoFactorView() != nullptr; }));
    QWidget *sheet = root->twoFactorView()->window();
    // This asks for the sheet's own focus widget, which a window remembers apart from the
    // application's; the walk waits until the sheet has one.
    ASSERT_TRUE(waitUntil([sheet] { return sheet->focusWidget() != nullptr; }));
    spinFor(50);
    expectTabWalksTheWindow(sheet, "code step");
    // The code step may be left: Escape ends it as its own way back does.
    QTest::keyClick(sheet->focusWidget() ? sheet->focusWidget() : sheet, Qt::Key_Escape);
    // The sheet must be gone and the coordinator's item cleared; either one alone would leave the
    // view and its state telling different stories.
    EXPECT_TRUE(waitUntil([&] { return root->twoFactorSheet() == nullptr && !coordinator->twoFactorNavItem(); }));
    EXPECT_TRUE(waitUntil([email] { return QApplication::focusWidget() == email; }));
}

// Each later step as the coordinator brings it up over the first: the workspace picker with rows that choose, a
// locked one and an invitation; a company's step with its two ways in; the three create steps, before the terms
// were accepted. The picker starts on its first row, a step with fields on its first field.
TEST_F(SignInTabOrder, TabReachesEveryControlOfTheLaterSteps) {
    // Two ways in, neither of them forced, so the company's step has a choice to show.
    service.account.loginSettings = QJsonObject{
        {"loginPreferences", QJsonArray{"OAUTH2", "SAML2"}},
        {"oAuthConfiguration", QJsonObject{{"url", "https://idp.example/authorize?client_id=c"}, {"forceSSO", false}}},
        {"saml2Settings", QJsonObject{{"loginUrl", "https://idp.example/saml"}, {"samlRequest", "r"}}}};
    coordinator = std::make_unique<AuthCoordinator>(window.get(), std::nullopt,
                                                    [](AuthCoordinator::Result) -> QCoro::Task<> { co_return; });
    AuthCoordinatorView *root = showScreen(new AuthCoordinatorView(*coordinator));
    ASSERT_TRUE(
        waitUntil([root] { return root->authView()->hasAuthManager() && !root->authView()->tasks()->isLoading(); }));
    const auto provider = std::make_shared<AuthProvider>(std::make_shared<NetworkManager>(settingsOf(service)));
    // Makes a plain active workspace; the locked and the invited ones below are copies of it with
    // one thing changed each.
    const auto workspace = [](const QString &id, const QString &name) {
        Organization::Workspace made;
        made.id = id;
        made.name = name;
        made.status = Organization::Workspace::Status::active;
        made.region = QStringLiteral("global");
        return made;
    };
    Organization::Workspace locked = workspace("w2", "Archive");
    locked.status = Organization::Workspace::Status::locked;
    Organization::Workspace invited = workspace("w3", "Northwind Studio");
    invited.invitation = Organization::Workspace::Invitation{
        .id = "i", .code = "c", .inviter = "lee@northwind.example", .notificationId = "n", .userId = "u"};
    // Four rows for the picker: Studio, the locked Archive, the invitation to Northwind Studio,
    // and Lab. Studio comes first, and it is where the keyboard is expected.
    const QList<Organization> organizations{
        {.id = "o1", .name = "Acme", .workspaces = {workspace("w1", "Studio"), locked}, .isAdmin = true},
        {.id = "o2", .name = "Northwind", .workspaces = {invited, workspace("w4", "Lab")}, .isAdmin = false}};
    const Organization beta{.id = "o3", .name = "Beta", .workspaces = {}, .isAdmin = true};
    const AuthUserInfo info{.email = "ann@example.com", .name = std::nullopt, .hasAcceptedTerms = false};
    const AuthResponse::Exchange exchange{.token = "x", .defaultUsername = std::nullopt};
    using Item = AuthCoordinator;
    // Each step pairs the setting of its item on the coordinator with the clearing of it. The
    // functions capture the test's locals by reference, so the table is good only inside this
    // test.
    const struct {
        const char *name;
        std::function<void()> show;
        std::function<void()> leave;
        QString firstField;
    } steps[] = {
        {"workspace picker",
         [&] {
             coordinator->setWorkspacePickerNavItem(
                 Item::WorkspacePickerNavItem(provider, exchange, info, organizations));
         },
         [&] { coordinator->setWorkspacePickerNavItem(std::nullopt); }, QStringLiteral("Studio")},
        {"company sign-in",
         [&] { coordinator->setSubdomainNavItem(Item::SubdomainNavItem(provider, info, workspace("w1", "Studio"))); },
         [&] { coordinator->setSubdomainNavItem(std::nullopt); }, QStringLiteral("Continue with OAuth")},
        {"create account",
         [&] {
             coordinator->setCreateAccountNavItem(
                 Item::CreateAccountNavItem(provider, nullptr, exchange, info, workspace("w1", "Studio")));
         },
         [&] { coordinator->setCreateAccountNavItem(std::nullopt); }, QStringLiteral("Enter your name")},
        {"create organization",
         [&] { coordinator->setCreateOrganizationNavItem(Item::CreateOrganizationNavItem(provider, exchange, info)); },
         [&] { coordinator->setCreateOrganizationNavItem(std::nullopt); }, QStringLiteral("Enter your name")},
        {"create workspace",
         [&] {
             coordinator->setCreateWorkspaceNavItem(
                 Item::CreateWorkspaceNavItem(provider, exchange, info, {organizations.first(), beta}));
         },
         [&] { coordinator->setCreateWorkspaceNavItem(std::nullopt); }, QStringLiteral("Enter workspace name")},
    };
    for (const auto &step : steps) {
        SCOPED_TRACE(step.name);
        step.show();
        QWidget *screen = root->topScreen();
        // Had the step not come up, the top screen would still be the first one and the walk would
        // pass or fail on the wrong controls.
        ASSERT_NE(screen, root->authView());
        // Direct children only, so that the tasks of something nested in the screen are not taken
        // for its own. A screen without tasks gives null, and the wait then ends at once.
        const auto *tasks = screen->findChild<ScreenTasks *>(QString(), Qt::FindDirectChildrenOnly);
        ASSERT_TRUE(waitUntil([tasks] { return !tasks || !tasks->isLoading(); }));
        ASSERT_TRUE(waitUntil([screen] { return screen->isAncestorOf(QApplication::focusWidget()); }));
        spinFor(50);
        // The whole window is walked, not the screen on top, so a control of the covered first
        // step that still took the keyboard would show up in the cycle.
        expectTabWalksTheWindow(window.get(), step.name, step.firstField);
        EXPECT_EQ(accessibilityFaults(window.get()), QStringList());
        // Clears the item again, so that the next step comes up over the first one and not over
        // this one.
        step.leave();
        spinFor(20);
    }
}

} // namespace
} // namespace hv::test
