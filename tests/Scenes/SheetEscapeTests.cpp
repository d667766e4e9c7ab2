#include "Data/TimeEntryFixture.h"
#include "ExtensionsAndHelpers/Localization.h"
#include "Scenes/Auth/ScreenTestSupport.h"
#include "Scenes/Autotracker/AutotrackerWindowTestSupport.h"
#include "Scenes/TabOrderSupport.h"

#include "Scenes/Auth/Screens/AuthButton.h"
#include "Scenes/Auth/Screens/AuthCoordinatorView.h"
#include "Scenes/Auth/Screens/AuthSubdomainView.h"
#include "Scenes/Auth/Screens/AuthView.h"
#include "Scenes/Auth/Screens/DevConfigView.h"
#include "Scenes/_Components/AuthScreenWrapperView.h"
#include "Scenes/_Components/AuthTextField.h"

#include "Scenes/Autotracker/AutotrackerHoverPopoverViewController.h"
#include "Scenes/Preferences/Account/PendingApprovalRequestsView.h"
#include "Scenes/Settings/SheetDismissalLock.h"
#include "Scenes/Shell/MenuController.h"
#include "Scenes/TimerBar/SplitSheet.h"
#include "Scenes/_Components/InfoPopover.h"

#include <QDialog>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QJsonArray>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>

namespace hv::test {
namespace {

// One sheet or popover of the table: how it opens, whether a user may close it, and whether it has ended; where
// given, the name of the field that has the keyboard once it is open and the control that has it again once it
// has closed.
struct EscapeCase {
    std::string name;
    std::function<QWidget *()> open;
    bool closable = true;
    std::function<bool()> ended;
    QString firstField = {};
    std::function<QWidget *()> opener = {};
};

// Opens each sheet of the table in turn, presses Escape where the keyboard is, and checks what became of it.
void expectEscapeEnds(const QList<EscapeCase> &table) {
    for (const EscapeCase &sheet : table) {
        SCOPED_TRACE(sheet.name);
        QWidget *shown = sheet.open();
        ASSERT_NE(shown, nullptr);
        QWidget *frame = shown->window();
        ASSERT_TRUE(spinUntil([frame] { return frame->isVisible() && frame->isActiveWindow(); }));
        spinFor(20);
        if (!sheet.firstField.isEmpty()) {
            EXPECT_TRUE(spinUntil([&] {
                QWidget *focused = QApplication::focusWidget();
                return focused && focused->window() == frame &&
                       QAccessible::queryAccessibleInterface(focused)->text(QAccessible::Name) == sheet.firstField;
            })) << (QApplication::focusWidget() ? describeWidget(QApplication::focusWidget()).toStdString() : "");
        }
        // A popup has the keyboard while it is open, as the window system hands it every key.
        QWidget *keys = QApplication::activePopupWidget();
        if (keys && keys->focusWidget()) {
            keys = keys->focusWidget();
        }
        if (!keys) {
            keys = QApplication::focusWidget() ? QApplication::focusWidget() : frame;
        }
        QTest::keyClick(keys, Qt::Key_Escape);
        if (sheet.closable) {
            EXPECT_TRUE(spinUntil(sheet.ended));
            if (sheet.opener) {
                QWidget *opener = sheet.opener();
                EXPECT_TRUE(spinUntil([opener] { return QApplication::focusWidget() == opener; }))
                    << (QApplication::focusWidget() ? describeWidget(QApplication::focusWidget()).toStdString() : "");
            }
        } else {
            spinFor(100);
            EXPECT_FALSE(sheet.ended());
            const QList<QWidget *> cycle = tabCycle(frame);
            EXPECT_EQ(tabOrderFaults(frame, cycle), QStringList()) << describeCycle(cycle).join(u'\n').toStdString();
            frame->hide();
        }
        spinFor(20);
    }
}

// The save panel open on screen, if any.
QFileDialog *shownFilePanel() {
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (auto *panel = qobject_cast<QFileDialog *>(widget); panel && panel->isVisible()) {
            return panel;
        }
    }
    return nullptr;
}

class SheetEscapeTest : public TimeEntryTest {
protected:
    void SetUp() override {
        installAccessibleInterfaces();
        TimeEntryTest::SetUp();
        window = std::make_unique<QWidget>();
        window->resize(420, 300);
        anchor = new QPushButton(QStringLiteral("Info"), window.get());
        window->show();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }
    void TearDown() override {
        popover.reset();
        split.reset();
        window.reset();
        TimeEntryTest::TearDown();
    }

    std::unique_ptr<QWidget> window;
    QPushButton *anchor = nullptr;
    std::unique_ptr<TimeEntrySplitView> split;
    std::unique_ptr<InfoPopover> popover;
    MenuController menus;
    QStringList ends;
};

// Escape ends what a user may close, as its Cancel does; a sheet that only its own answer may end stays, its
// buttons a Tab away.
TEST_F(SheetEscapeTest, EscapeClosesWhatMayBeClosedAndLeavesTheRestWithItsButtonsReachable) {
    const QDateTime start = QDateTime::currentDateTimeUtc().addSecs(-7200);
    QPointer<QDialog> locked;
    const QList<EscapeCase> table{
        {"split sheet",
         [&]() -> QWidget * {
             split = std::make_unique<TimeEntrySplitView>(
                 *provider, entry(QStringLiteral("e1"), start, start.addSecs(3600)), [](const QList<TimeEntry> &) {},
                 [this] { ends << QStringLiteral("split"); }, window.get());
             split->open();
             return split.get();
         },
         true, [this] { return ends.contains(QStringLiteral("split")); }},
        {"pending approvals sheet",
         [&]() -> QWidget * {
             auto *sheet = new PendingApprovalRequestsView(
                 *provider, [] {}, [this] { ends << QStringLiteral("approvals"); }, window.get());
             sheet->open();
             return sheet;
         },
         true, [this] { return ends.contains(QStringLiteral("approvals")); }, localized("Type UNSUBMIT to confirm")},
        {"info popover",
         [&]() -> QWidget * {
             popover = std::make_unique<InfoPopover>(QStringLiteral("Why this is so"));
             popover->show(anchor, Qt::BottomEdge);
             return popover->frame();
         },
         true, [this] { return popover && !popover->frame()->isVisible(); }},
        {"locked sheet",
         [&]() -> QWidget * {
             locked = new QDialog(window.get());
             auto *buttons = new QHBoxLayout(locked);
             buttons->addWidget(new QPushButton(QStringLiteral("Skip"), locked));
             buttons->addWidget(new QPushButton(QStringLiteral("Send"), locked));
             SheetDismissalLock::install(locked);
             locked->open();
             return locked;
         },
         false, [&] { return !locked || !locked->isVisible(); }},
        // The log file's save panel may be cancelled; it opens with the keyboard in its name field.
        {"log file panel",
         [this]() -> QWidget * {
             menus.getLogFileAction();
             return shownFilePanel();
         },
         true, [] { return shownFilePanel() == nullptr; }, QStringLiteral("File name:")},
    };

    expectEscapeEnds(table);
}

class SignInSheetEscapeTest : public ScreenTest {
protected:
    SignInSheetEscapeTest() { installAccessibleInterfaces(); }
    // The window goes before the coordinator it shows, and the developer's switch boots real addresses again.
    ~SignInSheetEscapeTest() override {
        window.reset();
        DevConfigView::setNetworkManagerFactory({});
    }

    AuthView *showSignIn() {
        coordinator = std::make_unique<AuthCoordinator>(window.get(), std::nullopt,
                                                        [](AuthCoordinator::Result) -> QCoro::Task<> { co_return; });
        AuthView *view = showScreen(new AuthCoordinatorView(*coordinator))->authView();
        EXPECT_TRUE(waitUntil([view] { return view->hasAuthManager() && !view->tasks()->isLoading(); }));
        return view;
    }

    static void openDeveloperSheet(AuthView *view) {
        for (int click = 0; click < 5; ++click) {
            QTest::mouseClick(view->wrapper()->logo(), Qt::LeftButton);
        }
    }

    // The sheet that waits for the browser while it is open.
    QMessageBox *browserSheet() const {
        const QList<QMessageBox *> boxes = window->findChildren<QMessageBox *>();
        const auto shown =
            std::find_if(boxes.cbegin(), boxes.cend(), [](QMessageBox *box) { return box->isVisible(); });
        return shown == boxes.cend() ? nullptr : *shown;
    }

    std::unique_ptr<AuthCoordinator> coordinator;
};

// The developer's sheet leaves as its Back does and the browser's, over the first step or a company's, as its
// Cancel does, each opening with the keyboard on its first control and giving it back to the one it came from.
// The browser's sign-in is given up with it: a callback that comes later finds no attempt, and the screen starts
// the next one as before.
TEST_F(SignInSheetEscapeTest, EscapeLeavesTheDevelopersAndTheBrowsersSheets) {
    AnsweringBrowser browser;
    browser.answers = false;
    service.account.loginSettings = QJsonObject{
        {"loginPreferences", QJsonArray{"NATIVE", "OAUTH2"}},
        {"googleConfiguration",
         QJsonObject{{"url", "https://accounts.google.com/o/oauth2/auth?client_id=g"}, {"forceSSO", false}}},
        {"oAuthConfiguration", QJsonObject{{"url", "https://idp.example/authorize?client_id=c"}, {"forceSSO", false}}}};
    AuthView *view = showSignIn();
    QLineEdit *email = view->emailField()->field();
    QPushButton *google = view->googleButton();
    AuthSubdomainView *company = nullptr;
    const QList<EscapeCase> table{
        {"developer's sheet",
         [&]() -> QWidget * {
             email->setFocus(Qt::TabFocusReason);
             openDeveloperSheet(view);
             return view->devConfigSheet();
         },
         true, [view] { return view->devConfigSheet() == nullptr; }, QStringLiteral("Enter frontend url"),
         [email] { return email; }},
        {"browser's sheet",
         [&]() -> QWidget * {
             google->setFocus(Qt::TabFocusReason);
             QTest::keyClick(google, Qt::Key_Space);
             EXPECT_TRUE(waitUntil([this] { return browserSheet() != nullptr; }));
             return browserSheet();
         },
         true, [this, view] { return !view->tasks()->isLoading() && browserSheet() == nullptr; },
         QStringLiteral("Cancel"), [google] { return google; }},
        {"company's browser sheet",
         [&]() -> QWidget * {
             Organization::Workspace workspace;
             workspace.id = QStringLiteral("w1");
             workspace.name = QStringLiteral("Studio");
             coordinator->setSubdomainNavItem(AuthCoordinator::SubdomainNavItem(
                 provider(), {.email = "ann@example.com", .name = std::nullopt, .hasAcceptedTerms = true}, workspace));
             company = window->findChild<AuthSubdomainView *>();
             EXPECT_TRUE(waitUntil(
                 [&] { return company && !company->buttons().isEmpty() && company->buttons().first()->hasFocus(); }));
             QTest::keyClick(company->buttons().first(), Qt::Key_Space);
             EXPECT_TRUE(waitUntil([this] { return browserSheet() != nullptr; }));
             return browserSheet();
         },
         true, [&] { return !company->tasks()->isLoading() && browserSheet() == nullptr; }, QStringLiteral("Cancel"),
         [&]() -> QWidget * { return company->buttons().first(); }},
    };
    expectEscapeEnds(table);

    ASSERT_EQ(browser.opened.size(), 2);
    for (const QUrl &page : browser.opened) {
        const QString state = QUrlQuery(page).queryItemValue(QStringLiteral("state"), QUrl::FullyEncoded);
        EXPECT_FALSE(SystemBrowserAuthenticationSession::deliver(
            QUrl(QStringLiteral("com.norvo.hourvane://oauth?code=late&state=") + state)));
    }
    settleScreens();
    EXPECT_TRUE(service.requestsTo("/write/v1/auth/sso/code").isEmpty());
    EXPECT_TRUE(alerts.alerts.isEmpty());
    coordinator->setSubdomainNavItem(std::nullopt);
    ASSERT_TRUE(waitUntil([google] { return google->isVisible(); }));
    QTest::keyClick(google, Qt::Key_Space);
    EXPECT_TRUE(waitUntil([&] { return browser.opened.size() == 3 && browserSheet() != nullptr; }));
    if (QMessageBox *sheet = browserSheet()) {
        sheet->reject();
    }
    EXPECT_TRUE(waitUntil([view] { return !view->tasks()->isLoading(); }));
}

// While a boot covers the developer's sheet neither its Back nor Escape closes it under the running boot.
TEST_F(SignInSheetEscapeTest, EscapeWaitsForTheDevelopersBootAsItsBackDoes) {
    StandInService other;
    DevConfigView::setNetworkManagerFactory(
        [&other](const QString &) { return std::make_shared<NetworkManager>(other.frontendURL()); });
    AuthView *view = showSignIn();
    openDeveloperSheet(view);
    ASSERT_NE(view->devConfigView(), nullptr);
    DevConfigView *dev = view->devConfigView();
    QTest::keyClicks(dev->field()->field(), "example.com");
    // The boot cannot be answered before the main loop turns again.
    QTest::keyClick(dev->field()->field(), Qt::Key_Return);
    ASSERT_TRUE(dev->tasks()->isLoading());
    QWidget *frame = view->devConfigSheet();
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : frame, Qt::Key_Escape);
    EXPECT_TRUE(frame->isVisible());
    EXPECT_TRUE(waitUntil([view] { return view->devConfigSheet() == nullptr; }, 20000));
    EXPECT_EQ(view->subtitle(), other.frontendURL());
}

class TrackerEscapeTest : public AutotrackerWindowTest {
protected:
    void SetUp() override {
        installAccessibleInterfaces();
        AutotrackerWindowTest::SetUp();
    }
};

// The tracker's calendar takes the keyboard from the day it opened on and gives it back; its hover popover never
// takes it, and Escape in the window beneath closes it with the keyboard left where it was.
TEST_F(TrackerEscapeTest, EscapeClosesTheTrackersPopovers) {
    const AutotrackerItem mail = add("Mail", "Inbox", 9, 0, 600);
    open();
    activate();
    AutotrackerToolbar &bar = view->toolbar();
    QWidget *rows = view->tables().itemsTableView();
    expectEscapeEnds(QList<EscapeCase>{
        {"tracker calendar",
         [&]() -> QWidget * {
             bar.dayButton()->setFocus(Qt::TabFocusReason);
             QTest::keyClick(bar.dayButton(), Qt::Key_Space);
             return bar.datePickerPopover();
         },
         true,
         [&] { return !bar.datePickerPopover()->isShown(); },
         {},
         [&] { return bar.dayButton(); }},
        {"tracker hover popover",
         [&]() -> QWidget * {
             rows->setFocus(Qt::TabFocusReason);
             view->timeline().timelineItemMouseEntered(mail.itemId);
             // The test platform activates every window it shows; a window manager leaves a window that takes no
             // keyboard inactive, the keyboard where it was.
             view->activateWindow();
             return view.get();
         },
         true,
         [&] { return !view->timeline().timelinePopover()->isVisible(); },
         {},
         [&] { return rows; }},
    });
}

} // namespace
} // namespace hv::test
