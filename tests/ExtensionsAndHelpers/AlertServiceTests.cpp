/*
 * Tests alerts at two levels. The AlertServiceTest cases replace the presenter and the main window
 * controller with recording fakes and check queueing, the choice of handler and how errors become
 * alerts or sign-outs. The MessageBoxAlertPresenter cases open real message boxes and inspect them
 * from a timer that fires inside the modal loop. The service is a shared object that opens alerts
 * later from the event loop, so a test has to let that loop run before it looks at the results.
 */
#include "ExtensionsAndHelpers/AlertService.h"
#include "ExtensionsAndHelpers/AppSharedData.h"
#include "ExtensionsAndHelpers/HourvaneError.h"
#include "ExtensionsAndHelpers/ShellHooks.h"
#include "support/CoroutineTest.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <algorithm>
#include <thread>
#include <vector>

using hv::Alert;
using hv::AlertService;
using hv::HourvaneError;
using Action = hv::AlertService::Action;

namespace {

// Answers alerts without a person: records each one and the order of events, and presses the scripted
// buttons (the first when no answer is left).
class RecordingPresenter : public hv::AlertPresenter {
public:
    QList<Alert> alerts;
    // Used up from the front, one per alert. An entry without a value stands for an alert that
    // closed with no button pressed.
    QList<std::optional<int>> answers;
    // Borrowed from the test that wants the order of events; while it is null, only the alerts
    // themselves are recorded.
    QStringList *events = nullptr;
    // Runs between opening and closing, so a test can act as if the user had the alert in front of
    // them.
    std::function<void(const Alert &)> whileOpen;
    bool open = false;
    int depth = 0;
    // Stays at 1 as long as no alert opens inside another one. A nested runModal call would raise
    // it to 2.
    int maxDepth = 0;

    std::optional<int> runModal(const Alert &alert) override {
        alerts << alert;
        maxDepth = std::max(maxDepth, ++depth);
        open = true;
        if (events) {
            *events << "open " + alert.title;
        }
        if (whileOpen) {
            whileOpen(alert);
        }
        if (events) {
            *events << "close " + alert.title;
        }
        // Reset before the answer is returned, so a handler that the service calls afterwards sees
        // the alert as closed.
        open = false;
        --depth;
        return answers.isEmpty() ? std::optional<int>(0) : answers.takeFirst();
    }

    QStringList titles() const {
        QStringList result;
        for (const Alert &alert : alerts) {
            result << alert.title;
        }
        return result;
    }
};

// Stands in for the shell: mainState decides which screen the service believes it is on, and
// sign-outs are recorded instead of carried out.
class FakeMainWindowController : public hv::MainWindowControllerHooks {
public:
    bool mainState = true;
    // deleteLocalData of each sign-out. Not a QList: Qt 6.4 compares two empty lists of plain values by handing
    // memcmp a null pointer when one of them was emptied and the other never held anything.
    std::vector<bool> logOuts;

    bool isMainState() const override { return mainState; }
    void logOut(bool deleteLocalData) override { logOuts.push_back(deleteLocalData); }
    // Goes through logOut, so both ways of signing out land in logOuts. It awaits nothing and is
    // finished as soon as it has run.
    QCoro::Task<> logOutAndWait(bool deleteLocalData) override {
        logOut(deleteLocalData);
        co_return;
    }
    void updateAppIcon() override {}
};

// Lends its two fakes to process-wide objects by pointer. TearDown has to take them back before
// the fixture is destroyed, or later tests would reach dead objects.
class AlertServiceTest : public ::testing::Test {
protected:
    void SetUp() override {
        AlertService::shared().setPresenter(&presenter);
        hv::MainWindowControllerHooks::install(&controller);
        // The preference is shared between tests, so each starts from a known value.
        hv::AppSharedData::setShowAppOnTopOfAllWindowses(false);
    }

    void TearDown() override {
        // Comes first, while the fakes are still in place, so that alerts left over from a test go
        // to the recording presenter and not into the next test.
        settle();
        AlertService::shared().setPresenter(nullptr);
        hv::MainWindowControllerHooks::uninstall(&controller);
    }

    // Lets every queued alert open and close.
    static void settle() { hv::test::spinFor(30); }

    RecordingPresenter presenter;
    FakeMainWindowController controller;
};

} // namespace

TEST_F(AlertServiceTest, AlertsOpenLaterInTheOrderTheyWereAskedFor) {
    AlertService::shared().show("A", "first", Action::ok());
    EXPECT_TRUE(presenter.alerts.isEmpty()); // not inside the caller's own code
    // Joining the thread before D is asked for fixes the order B, C, D. The main thread is blocked
    // meanwhile, so no alert can open until spinUntil runs the event loop.
    std::thread([] {
        AlertService::shared().show("B", "second", Action::ok());
        AlertService::shared().show("C", "third", Action::ok());
    }).join();
    AlertService::shared().show("D", "fourth", Action::ok(), Action::cancel());

    ASSERT_TRUE(hv::test::spinUntil([&] { return presenter.alerts.size() == 4; }));
    EXPECT_EQ(presenter.titles(), (QStringList{"A", "B", "C", "D"}));
    // Compares the whole alert, including the button titles that ok() and cancel() supply, in the
    // order in which the actions were given.
    EXPECT_EQ(presenter.alerts[3], (Alert{"D", "fourth", hv::AlertStyle::warning, {"Ok", "Cancel"}, false}));
}

TEST_F(AlertServiceTest, OneAlertIsOpenAtATime) {
    // The modal loop of an open alert runs the main loop, where the next alerts wait their turn.
    presenter.whileOpen = [](const Alert &alert) {
        if (alert.title == "A") {
            AlertService::shared().show("C", "asked for while A is open", Action::ok());
        }
        // Gives B and C the chance to open while A is still open. Without this the depth would be
        // 1 even if the service did not hold them back.
        hv::test::spinFor(20);
    };
    AlertService::shared().show("A", "", Action::ok());
    AlertService::shared().show("B", "", Action::ok());
    ASSERT_TRUE(hv::test::spinUntil([&] { return presenter.alerts.size() == 3; }));
    // Leaves time for an alert shown twice to turn up before the titles are compared.
    settle();
    EXPECT_EQ(presenter.titles(), (QStringList{"A", "B", "C"}));
    EXPECT_EQ(presenter.maxDepth, 1);
}

TEST_F(AlertServiceTest, OnlyThePressedButtonsHandlerRunsAfterItsAlertClosed) {
    QStringList events;
    presenter.events = &events;
    const auto handler = [&](const QString &name) {
        // The name is captured by value because the returned handler runs long after the call that
        // made it has ended.
        return [&, name] {
            EXPECT_FALSE(presenter.open) << name.toStdString();
            events << name;
        };
    };
    // A is answered with its third button, Cancel, B with its second, Close, and C with none. The
    // follow-up finds the list empty and gets its first button.
    presenter.answers = {2, 1, std::nullopt};
    AlertService::shared().show("A", "", Action{"Save", handler("save")}, Action{"Don't & Save", handler("discard")},
                                Action::cancel([&] {
                                    events << "cancel";
                                    AlertService::shared().show("Follow-up", "", Action::ok());
                                }));
    // Close has an empty handler, and pressing it must simply do nothing.
    AlertService::shared().show("B", "", Action::ok(handler("ok of B")), Action{"Close", {}});
    AlertService::shared().show("C", "", Action::ok(handler("ok of C")));
    ASSERT_TRUE(hv::test::spinUntil([&] { return presenter.alerts.size() == 4; }));

    EXPECT_EQ(presenter.alerts[0].buttonTitles, (QStringList{"Save", "Don't & Save", "Cancel"}));
    // Neither "save", "discard", "ok of B" nor "ok of C" may appear. The follow-up is asked for
    // while B and C are already waiting, so it opens after both.
    EXPECT_EQ(events, (QStringList{"open A", "close A", "cancel", "open B", "close B", "open C", "close C",
                                   "open Follow-up", "close Follow-up"}));
}

TEST_F(AlertServiceTest, TheOnTopPreferenceIsReadWhenTheAlertOpens) {
    AlertService::shared().show("A", "", Action::ok());
    // Changed after show() but before the event loop has run. A must therefore come out on top,
    // although the preference was off when it was asked for.
    hv::AppSharedData::setShowAppOnTopOfAllWindowses(true);
    ASSERT_TRUE(hv::test::spinUntil([&] { return presenter.alerts.size() == 1; }));
    hv::AppSharedData::setShowAppOnTopOfAllWindowses(false);
    AlertService::shared().show("B", "", Action::ok());
    ASSERT_TRUE(hv::test::spinUntil([&] { return presenter.alerts.size() == 2; }));
    EXPECT_TRUE(presenter.alerts[0].onTopOfAllWindows);
    EXPECT_FALSE(presenter.alerts[1].onTopOfAllWindows);
}

TEST_F(AlertServiceTest, AnErrorIsHiddenShownOrEndsTheSession) {
    using Server = HourvaneError::Server;
    // The loop below tells three situations apart: main sets mainState, splash and signIn both
    // clear it, and none removes the controller altogether.
    enum class Screen { none, splash, signIn, main };
    struct Shown {
        QString title;
        QString message;
    };
    // One error with the texts passed along and the expected outcome. An empty shown means that no
    // alert may appear; logOutsOnOk lists the deleteLocalData value of each sign-out expected once
    // Ok is pressed.
    struct Case {
        const char *name;
        HourvaneError error;
        std::optional<QString> title;
        std::optional<QString> message;
        Screen screen;
        std::optional<Shown> shown;
        std::vector<bool> logOutsOnOk;
    };
    const Shown authentication{"Authentication error", "There was a problem with authentication. Please re-login."};
    // The title has a straight apostrophe and the message a typographic one. Both are compared
    // exactly, so neither may be normalised.
    const Shown suspended{"You've been logged out", "You’ve been logged out since your account was suspended. "
                                                    "Contact help@example.test for more information."};
    // The expected text for a suspended account contains this address, so the variable has to be
    // set before the first alert is asked for.
    qputenv("HOURVANE_SUPPORT_EMAIL", "help@example.test");
    // The table fixes which text wins. A given title or message replaces the default, as in "Could
    // not save", but a locked workspace keeps its own title and takes only the message, and the
    // authentication and suspension alerts ignore both. An invalid token is shown on the main
    // screen and hidden during sign-in, whereas a suspension is shown even at the splash screen
    // and is the one case that deletes local data.
    const QList<Case> cases{
        {"cancelled", HourvaneError::Kind::cancelled, "T", "M", Screen::main, std::nullopt, {}},
        {"account not verified",
         HourvaneError::server(Server::accountNotVerified, "verify"),
         {},
         {},
         Screen::main,
         std::nullopt,
         {}},
        {"invalid token on the main screen",
         HourvaneError::server(Server::invalidToken, "expired"),
         "T",
         "M",
         Screen::main,
         authentication,
         {false}},
        {"invalid token while signing in",
         HourvaneError::server(Server::invalidToken, "expired"),
         {},
         {},
         Screen::signIn,
         std::nullopt,
         {}},
        {"expired token at the splash screen",
         HourvaneError::Kind::tokenExpired,
         {},
         {},
         Screen::splash,
         std::nullopt,
         {}},
        {"no token before the shell exists", HourvaneError::Kind::noTokenSaved, {}, {}, Screen::none, std::nullopt, {}},
        {"authentication failed",
         HourvaneError::server(Server::authenticationFailed, "no"),
         {},
         {},
         Screen::main,
         authentication,
         {false}},
        {"revoked session",
         HourvaneError::server(Server::vuroSessionIdRevoked, "revoked"),
         {},
         {},
         Screen::main,
         authentication,
         {false}},
        {"suspended account, given texts unused",
         HourvaneError::server(Server::notAcceptable, "suspended"),
         "T",
         "M",
         Screen::splash,
         suspended,
         {true}},
        {"workspace locked",
         HourvaneError::server(Server::workspaceLockedDueToTransfer, "Moving"),
         "X",
         {},
         Screen::main,
         Shown{"Workspace locked", "Moving"},
         {}},
        {"workspace locked with a message",
         HourvaneError::server(Server::workspaceLockedDueToTransfer, "Moving"),
         "X",
         "Given",
         Screen::main,
         Shown{"Workspace locked", "Given"},
         {}},
        {"no internet",
         HourvaneError::Kind::noInternetConnection,
         {},
         {},
         Screen::main,
         Shown{"Something went wrong", "No internet connection"},
         {}},
        {"server error with a title",
         HourvaneError::server(Server::badRequest, "Bad <b>input</b>"),
         "Could not save",
         {},
         Screen::signIn,
         Shown{"Could not save", "Bad <b>input</b>"},
         {}},
        {"given message",
         HourvaneError::unknown("Boom"),
         {},
         "Given",
         Screen::main,
         Shown{"Something went wrong", "Given"},
         {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        presenter.alerts.clear();
        controller.logOuts.clear();
        controller.mainState = c.screen == Screen::main;
        if (c.screen == Screen::none) {
            hv::MainWindowControllerHooks::uninstall(&controller);
        }
        AlertService::shared().show(c.error, c.title, c.message);
        // Waits a fixed time rather than for an alert, because in the hidden cases there is none
        // to wait for. The recording presenter also presses Ok during this time, which triggers
        // the sign-out where one is expected.
        settle();
        // Puts the controller back after the case without a shell. In the other cases it is
        // already installed, so installing it again has to be harmless.
        hv::MainWindowControllerHooks::install(&controller);

        if (!c.shown) {
            EXPECT_TRUE(presenter.alerts.isEmpty());
            // A hidden error must not end the session unnoticed either.
            EXPECT_TRUE(controller.logOuts.empty());
            continue;
        }
        ASSERT_EQ(presenter.alerts.size(), 1);
        EXPECT_EQ(presenter.alerts[0].title, c.shown->title);
        EXPECT_EQ(presenter.alerts[0].message, c.shown->message);
        EXPECT_EQ(presenter.alerts[0].buttonTitles, QStringList{"Ok"});
        EXPECT_EQ(controller.logOuts, c.logOutsOnOk);
    }
    qunsetenv("HOURVANE_SUPPORT_EMAIL");
}

TEST_F(AlertServiceTest, ASignOutButtonDoesNothingOnceTheShellIsGone) {
    // Removes the shell while the alert is open, just before the presenter answers with Ok. The
    // handler has to look for the controller when it runs instead of relying on the one present
    // when the alert was made.
    presenter.whileOpen = [&](const Alert &) { hv::MainWindowControllerHooks::uninstall(&controller); };
    AlertService::shared().show(HourvaneError::server(HourvaneError::Server::invalidToken, "expired"));
    ASSERT_TRUE(hv::test::spinUntil([&] { return presenter.alerts.size() == 1; }));
    settle();
    EXPECT_TRUE(controller.logOuts.empty());
}

namespace {

// Runs a message box alert and, once it is on screen, hands it to inspect, which answers it.
std::optional<int> runMessageBox(const Alert &alert, const std::function<void(QMessageBox &)> &inspect) {
    bool inspected = false;
    // Has to be scheduled before runModal, which blocks until the box is answered. The timer then
    // fires in the modal loop, when the box is the active modal widget.
    QTimer::singleShot(0, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box) {
            ADD_FAILURE() << "no message box is open";
            return;
        }
        inspected = true;
        inspect(*box);
    });
    // Returns only after inspect has closed the box, so the references captured by the timer's
    // lambda are still valid when it fires.
    const std::optional<int> pressed = hv::MessageBoxAlertPresenter().runModal(alert);
    EXPECT_TRUE(inspected);
    return pressed;
}

// Sorts by the left edge, largest first. Positions are mapped to the box because a button's own x
// is relative to its direct parent, not to the box.
QList<QPushButton *> buttonsFromTheRight(QMessageBox &box) {
    QList<QPushButton *> buttons = box.findChildren<QPushButton *>();
    std::sort(buttons.begin(), buttons.end(), [&](QPushButton *a, QPushButton *b) {
        return a->mapTo(&box, QPoint()).x() > b->mapTo(&box, QPoint()).x();
    });
    return buttons;
}

} // namespace

TEST(MessageBoxAlertPresenter, ShowsEveryTextAsGivenAndReportsThePressedButton) {
    const Alert alert{"<b>Delete</b> entries?",
                      "Project <i>A & B</i>",
                      hv::AlertStyle::warning,
                      {"Delete & close", "Keep", "Later"},
                      false};
    const std::optional<int> pressed = runMessageBox(alert, [&](QMessageBox &box) {
        // Qt gives the two labels of a QMessageBox these object names; the title is expected in
        // the first and the message in the second.
        auto *text = box.findChild<QLabel *>("qt_msgbox_label");
        auto *informative = box.findChild<QLabel *>("qt_msgbox_informativelabel");
        ASSERT_TRUE(text && informative);
        EXPECT_EQ(text->text(), alert.title);
        // With plain text the tags in the title appear as characters. Automatic detection could
        // take them for markup and turn the words bold.
        EXPECT_EQ(text->textFormat(), Qt::PlainText);
        EXPECT_EQ(informative->text(), alert.message);
        EXPECT_EQ(informative->textFormat(), Qt::PlainText);
        EXPECT_FALSE(box.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        EXPECT_FALSE(box.iconPixmap().isNull());

        const QList<QPushButton *> buttons = buttonsFromTheRight(box);
        ASSERT_EQ(buttons.size(), 3);
        // Qt reads a single & in a button text as the mark of a shortcut key and does not draw it,
        // so it has to be doubled.
        EXPECT_EQ(buttons[0]->text(), "Delete && close"); // drawn as "Delete & close"
        EXPECT_EQ(buttons[1]->text(), "Keep");
        EXPECT_EQ(buttons[2]->text(), "Later");
        EXPECT_EQ(box.defaultButton(), buttons[0]);
        // Clicks the third title, "Later", so the reported index must be 2: it follows the alert's
        // list, which runs from right to left on screen.
        QTest::mouseClick(buttons[2], Qt::LeftButton);
    });
    EXPECT_EQ(pressed, 2);
}

// An alert is answered by its buttons: its title bar asks for none, and its size is its own. Its title stands in
// bold above the message.
TEST(MessageBoxAlertPresenter, HasATitleBarWithoutButtonsAndABoldTitle) {
    const Alert alert{"Delete entries?", "The entries are gone for good.", hv::AlertStyle::warning, {"Delete"}, true};
    runMessageBox(alert, [&](QMessageBox &box) {
        const Qt::WindowFlags flags = box.windowFlags();
        // testFlags needs all three to be set. CustomizeWindowHint turns off the default title bar
        // hints, which leaves the title without the buttons checked below.
        EXPECT_TRUE(flags.testFlags(Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint));
        for (const Qt::WindowType button :
             {Qt::WindowCloseButtonHint, Qt::WindowMinimizeButtonHint, Qt::WindowMaximizeButtonHint}) {
            EXPECT_FALSE(flags.testFlag(button)) << button;
        }
        // Equal minimum and maximum sizes mean that the user cannot resize the box.
        EXPECT_EQ(box.minimumSize(), box.maximumSize());
        auto *text = box.findChild<QLabel *>("qt_msgbox_label");
        auto *informative = box.findChild<QLabel *>("qt_msgbox_informativelabel");
        ASSERT_TRUE(text && informative);
        EXPECT_TRUE(text->font().bold());
        EXPECT_FALSE(informative->font().bold());
        box.buttons().first()->click();
    });
}

TEST(MessageBoxAlertPresenter, StaysOnTopWhenAskedAndLetsEscapePressCancel) {
    const Alert alert{"Discard?", "", hv::AlertStyle::warning, {"Discard", "Cancel"}, true};
    const std::optional<int> pressed = runMessageBox(alert, [](QMessageBox &box) {
        EXPECT_TRUE(box.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        // Escape has to count as the button titled Cancel, at index 1, although the default is the
        // first button.
        QTest::keyClick(&box, Qt::Key_Escape);
    });
    EXPECT_EQ(pressed, 1);

    const Alert single{"Saved", "", hv::AlertStyle::warning, {"Ok"}, false};
    // With a single button, Return presses it and index 0 is reported.
    EXPECT_EQ(runMessageBox(single, [](QMessageBox &box) { QTest::keyClick(&box, Qt::Key_Return); }), 0);
}

// A word wider than the box, such as the name of a kept file, wraps like the rest instead of running past the
// edge: every character of the message is inside the label and the label inside the box.
TEST(MessageBoxAlertPresenter, WrapsAWordWiderThanTheBoxSoThatTheWholeTextShows) {
    // The run of 64 equal letters offers no place to break a line, unlike ordinary words with
    // spaces between them.
    const QString kept =
        QStringLiteral("Hourvane_") + QString(64, u'f') + QStringLiteral(".damaged-20261219-174200.sqlite");
    const struct Case {
        const char *name;
        QString message;
    } cases[] = {
        {"a file name",
         QStringLiteral("Your time entries are loaded again. The damaged file was kept as ") + kept + u'.'},
        {"one word without punctuation", QString(160, u'x')},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const Alert alert{"The data on this computer was damaged", c.message, hv::AlertStyle::warning, {"OK"}, false};
        runMessageBox(alert, [&](QMessageBox &box) {
            auto *informative = box.findChild<QLabel *>("qt_msgbox_informativelabel");
            ASSERT_TRUE(informative);
            // U+200B is a zero-width space, at which a line may break without anything being
            // drawn. Neither message here contains one, so removing them all must give back the
            // exact message.
            EXPECT_EQ(QString(informative->text()).remove(QChar(0x200B)), c.message);
            const QRect area = informative->contentsRect();
            // Lays the text out again at the label's width with practically unlimited height. A
            // word that cannot wrap makes the result wider than the area, and lines that would be
            // cut off make it higher.
            const QRect needed = informative->fontMetrics().boundingRect(
                QRect(0, 0, area.width(), 100000), Qt::TextWordWrap | Qt::AlignLeft, informative->text());
            EXPECT_LE(needed.width(), area.width());
            EXPECT_LE(needed.height(), area.height());
            // Maps the label's right edge into the box's coordinates, since a label whose text
            // fits could itself still reach past the box.
            EXPECT_LE(informative->mapTo(&box, QPoint(informative->width(), 0)).x(), box.width());
            QTest::keyClick(&box, Qt::Key_Return);
        });
    }
}

// What is copied from an alert is its text as it stands: the break opportunities that let a long word wrap are the
// box's own and stay out, one the message itself holds stays in.
TEST(MessageBoxAlertPresenter, TextCopiedFromAnAlertIsTheMessageAsItStands) {
    const QString kept = QStringLiteral("/home/someone/.local/share/Hourvane/") + QString(80, u'f') +
                         QStringLiteral(".damaged-20261219-174200.sqlite");
    // Holds one zero-width space of its own, between "Zero" and "width", which has to survive
    // copying while those added by the box disappear.
    const QString message =
        QStringLiteral("Kept as ") + kept + QStringLiteral(".\nZero") + QChar(0x200B) + QStringLiteral("width stays.");
    const Alert alert{"The data on this computer was damaged", message, hv::AlertStyle::warning, {"OK"}, false};
    runMessageBox(alert, [&](QMessageBox &box) {
        auto *informative = box.findChild<QLabel *>("qt_msgbox_informativelabel");
        ASSERT_TRUE(informative);
        const QString shown = informative->text();
        // One of the spaces belongs to the message, so more than two proves that the box added at
        // least two. Otherwise the copy would match without anything having been removed.
        ASSERT_GT(shown.count(QChar(0x200B)), 2) << "the file name is not wrapped";
        const struct Case {
            const char *name;
            qsizetype start;
            qsizetype length;
            QString copied;
        } cases[] = {
            {"the whole message", 0, shown.size(), message},
            {"the file name", shown.indexOf(u'/'), shown.indexOf(QStringLiteral(".\n")) - shown.indexOf(u'/'), kept},
            {"a part without a break of the box's", shown.indexOf(QStringLiteral("Zero")), 9,
             QStringLiteral("Zero") + QChar(0x200B) + QStringLiteral("widt")},
        };
        for (const Case &c : cases) {
            SCOPED_TRACE(c.name);
            informative->setFocus();
            informative->setSelection(int(c.start), int(c.length));
            // Emptied before each copy, so that text left by the previous case cannot pass for the
            // result of this one.
            QApplication::clipboard()->clear();
            QTest::keySequence(informative, QKeySequence::Copy);
            EXPECT_EQ(QApplication::clipboard()->text(), c.copied);
        }
        QTest::keyClick(&box, Qt::Key_Return);
    });
}
