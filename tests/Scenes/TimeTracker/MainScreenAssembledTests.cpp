#include "Scenes/ScreenshotSupport.h"
#include "Scenes/TimeTracker/MainScreenTestSupport.h"

#include "ExtensionsAndHelpers/AppSharedData.h"
#include "ExtensionsAndHelpers/Localization.h"
#include "ExtensionsAndHelpers/NotificationCenter.h"
#include "ExtensionsAndHelpers/NotificationNames.h"
#include "Scenes/Editor/Fields/DescriptionDropdownView.h"
#include "Scenes/Editor/Fields/TimeEntryFieldRows.h"
#include "Scenes/Editor/TimeEntryView.h"
#include "Scenes/Editor/TimeEntryViewFooter.h"
#include "Scenes/Pickers/ClientView.h"
#include "Scenes/TimeTracker/Rows/TimeTrackerBannerView.h"
#include "Scenes/TimeTracker/Rows/TimeTrackerCellButtons.h"
#include "Scenes/TimeTracker/Rows/TimeTrackerColors.h"
#include "Scenes/TimeTracker/Rows/TimeTrackerGroupCell.h"
#include "Scenes/TimeTracker/Rows/TimeTrackerHeaderView.h"
#include "Scenes/TimeTracker/Rows/TimeTrackerItemCell.h"
#include "Scenes/TimeTracker/Rows/TimeTrackerPeriodCell.h"
#include "Scenes/TimeTracker/Rows/TimeTrackerRowDelegate.h"
#include "Scenes/TimeTracker/TimeTrackerListModel.h"
#include "Scenes/TimeTracker/TimeTrackerListView.h"
#include "Scenes/TimeTracker/TimeTrackerView.h"
#include "Scenes/TimerBar/TimeTrackerRunningButton.h"
#include "Scenes/TimerBar/TimeTrackerRunningDescriptionText.h"
#include "Scenes/TimerBar/TimeTrackerRunningView.h"
#include "Scenes/_Components/ControlTheme.h"
#include "Scenes/_Components/DeviceLifecycleHandlerModifier.h"
#include "Scenes/_Components/HourvaneBaseTextField.h"
#include "Scenes/_Components/HourvaneComboBox.h"
#include "Scenes/_Components/HourvaneDropdown.h"
#include "Scenes/_Components/HourvaneDropdownViewController.h"
#include "Scenes/_Components/HourvaneSuggestionTextView.h"
#include "Scenes/_Components/SnackbarManager.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

namespace hv::test {
namespace {

using Kind = TimeTrackerListModel::Kind;

// The main screen with every part installed, in a window of its own, over the stand-in's provider.
class MainScreenAssembled : public MainScreenTest {
protected:
    void SetUp() override {
        MainScreenTest::SetUp();
        // The base class's screen is given up here; show() makes the one that the tests use.
        screen.reset();
        showSnackbars();
    }

    void TearDown() override {
        // The snackbars are reached through a static manager and not through the window, so they
        // are dismissed here rather than left for the next test. The window goes before the base
        // fixture's state.
        Snackbar::dismissAll();
        window.reset();
        MainScreenTest::TearDown();
    }

    TimeTrackerView &show() {
        window = std::make_unique<QWidget>();
        // The view lives in the window, so this bare pointer is good until TearDown() resets the
        // window.
        view = showInWindow(*window);
        idle();
        return *view;
    }

    // Waits until the screen's work has ended.
    void idle() {
        // Lets queued work begin first; without it the wait could pass before the load has even
        // started. The spin at the end gives the rows time to settle. A failed wait ends idle()
        // alone, and the test goes on with the failure recorded.
        spinFor(20);
        ASSERT_TRUE(
            spinUntil([&] { return !view->store().isLoading() && !view->store().timerBarStore().isDisabled(); }));
        spinFor(20);
    }

    TimeTrackerListModel &model() { return view->listModel(); }
    TimeTrackerListView &list() { return *view->listView(); }
    TimeTrackerRowDelegate &delegate() { return *qobject_cast<TimeTrackerRowDelegate *>(list().itemDelegate()); }
    TimeTrackerRunningView &bar() { return *qobject_cast<TimeTrackerRunningView *>(view->timerBar()); }

    // A group and one of its entries can carry the same key, so the kind decides which is meant;
    // the group's row is the default. A missing row records a failure and gives -1.
    int rowOf(const QString &key, Kind kind = Kind::group) {
        const auto &rows = model().rows();
        for (qsizetype i = 0; i < rows.size(); ++i) {
            if (rows[i].key == key && rows[i].kind == kind) {
                return int(i);
            }
        }
        ADD_FAILURE() << "no row " << key.toStdString();
        return -1;
    }

    // Where a widget inside a row's widget lies in the list's viewport.
    QPoint pointOf(int row, QWidget *inside) {
        // The rows of an expanded group share one widget, each drawing the slice that starts at
        // sliceTop(). The widget's origin therefore lies that far above the row: for a row at y
        // 240 whose slice starts at 100, a button centred at 130 in the widget is clicked at 240 -
        // 100 + 130 = 270.
        const QRect rect = list().visualRect(model().index(row));
        QWidget *widget = delegate().rowWidget(row, rect.width());
        const QPoint local = inside->mapTo(widget, inside->rect().center());
        return QPoint(rect.x(), rect.y() - delegate().sliceTop(row)) + local;
    }

    // The pointer over the row, then a click at the point, as a user gives them.
    void clickAt(int row, const QPoint &point) {
        QWidget *viewport = list().viewport();
        // The pointer enters the row before it goes to the point, because a row shows its continue
        // button only while hovered. The events are processed so that the hover has taken effect
        // when the click arrives.
        QTest::mouseMove(viewport, list().visualRect(model().index(row)).center());
        QTest::mouseMove(viewport, point);
        QCoreApplication::processEvents();
        QTest::mouseClick(viewport, Qt::LeftButton, {}, point);
    }

    TimeTrackerRowControls *controlsOf(int row) {
        QWidget *widget = delegate().rowWidget(row, list().viewport()->width());
        // Good for rows of entries only: a group's controls sit in its header, an entry's in its
        // own cell. A heading's widget is neither, so such a row must not be passed in.
        if (auto *group = qobject_cast<TimeTrackerGroupCell *>(widget)) {
            return group->header()->controls();
        }
        return qobject_cast<TimeTrackerItemCell *>(widget)->controls();
    }

    std::unique_ptr<QWidget> window;
    TimeTrackerView *view = nullptr;
};

TEST_F(MainScreenAssembled, TheScreenShowsTheBarTheHeaderTheBannerAndTheRowsOwnWidgets) {
    const QList<TimeEntry> stored = storeEntries(3);
    show();
    EXPECT_NE(qobject_cast<TimeTrackerRunningView *>(view->timerBar()), nullptr);
    EXPECT_TRUE(view->timerBar()->isVisible());
    auto *header = view->findChild<TimeTrackerHeaderView *>();
    ASSERT_NE(header, nullptr);
    EXPECT_TRUE(header->isVisible());
    EXPECT_NE(view->findChild<TimeTrackerBannerView *>(), nullptr);
    ASSERT_NE(qobject_cast<TimeTrackerRowDelegate *>(list().itemDelegate()), nullptr);

    const int row = rowOf(stored[1].id);
    // The widget is asked for at the viewport's width, the width at which the list draws the row.
    auto *cell = qobject_cast<TimeTrackerGroupCell *>(delegate().rowWidget(row, list().viewport()->width()));
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->header()->description()->text(), QStringLiteral("Task 1"));
    // The cell has to show the duration the model holds, not one it worked out by itself.
    EXPECT_EQ(cell->config().duration, model().row(row).time);
    EXPECT_NE(qobject_cast<TimeTrackerPeriodCell *>(delegate().rowWidget(0, list().viewport()->width())), nullptr);
    // A row is as tall as its widget, with the list's spacing under it.
    EXPECT_EQ(list().visualRect(model().index(row)).height(), cell->height() + TimeTrackerRowDelegate::spacing);

    // The bar is off while the screen loads.
    view->store().setLoading(true);
    EXPECT_FALSE(view->timerBar()->isEnabled());
    view->store().setLoading(false);
    EXPECT_TRUE(view->timerBar()->isEnabled());
    // Another workspace's rules reach the bar.
    ASSERT_FALSE(bar().forceTimer());
    // A copy is changed and set back as a whole, which is how a new workspace reaches the parts of
    // the screen. Both the feature and the mode are set before the bar is asked.
    Workspace stopwatchOnly = shared->workspace();
    stopwatchOnly.features.insert(Workspace::Feature::disableManualMode);
    stopwatchOnly.settings.timeTrackingMode = TimeTrackingMode::stopwatchOnly;
    shared->setWorkspace(stopwatchOnly);
    // Read with no event loop between, so the bar has to follow the workspace within
    // setWorkspace() itself.
    EXPECT_TRUE(bar().forceTimer());
}

// The keyboard in the bar's field waits on the loading cover and comes back to the field, which the bar is on again
// for by then, rather than on along the window to the list.
TEST_F(MainScreenAssembled, TheLoadingCoverGivesTheBarsFieldItsKeyboardBack) {
    storeEntries(3);
    show();
    window->activateWindow();
    // hasFocus() is true only in the active window, so without this wait the checks below could
    // fail for reasons outside the screen.
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    auto *field = view->timerBar()->findChild<HourvaneBaseTextField *>();
    ASSERT_NE(field, nullptr);
    field->setFocus(Qt::OtherFocusReason);
    ASSERT_TRUE(field->hasFocus());

    view->store().setLoading(true);
    // Checked with no spin after setLoading(), here and below: the focus has to leave and return
    // within the call.
    EXPECT_FALSE(field->hasFocus());
    view->store().setLoading(false);
    EXPECT_TRUE(field->hasFocus()) << (QApplication::focusWidget()
                                           ? QApplication::focusWidget()->metaObject()->className()
                                           : "nothing");
}

TEST_F(MainScreenAssembled, AnExpandedGroupIsOneWidgetDrawnAsTheSlicesOfItsRows) {
    // Three entries of ten minutes, a quarter of an hour apart: 12:00, 11:45 and 11:30. The same
    // description on the same day makes them one group, which carries the key of the newest,
    // same0.
    const QDateTime noon = QDateTime(QDate::currentDate(), QTime(12, 0)).toUTC();
    for (int i = 0; i < 3; ++i) {
        localStore().add(entry(QStringLiteral("same%1").arg(i), noon.addSecs(-i * 900), noon.addSecs(-i * 900 + 600),
                               QStringLiteral("Same")));
    }
    show();
    const int group = rowOf(QStringLiteral("same0"));
    clickAt(group, list().visualRect(model().index(group)).center());
    ASSERT_TRUE(model().row(group).isExpanded) << "a click on a group of several expands it";
    const int width = list().viewport()->width();
    auto *cell = qobject_cast<TimeTrackerGroupCell *>(delegate().rowWidget(group, width));
    ASSERT_NE(cell, nullptr);
    ASSERT_EQ(cell->childRows().size(), 3);
    for (int child = 0; child < 3; ++child) {
        // The entries follow their group directly, so child 0 is at group + 1 and child 2 at group
        // + 3.
        const int row = group + 1 + child;
        SCOPED_TRACE(row);
        EXPECT_EQ(model().row(row).kind, Kind::entry);
        EXPECT_EQ(delegate().rowWidget(row, width), cell) << "the group's widget";
        // The slice of a row starts where its part lies in the group's widget; otherwise the list
        // would draw, and click, the wrong entry.
        EXPECT_EQ(delegate().sliceTop(row), cell->childRows().at(child)->y());
        // Only the last entry has the spacing under it. A gap after the others would cut the
        // group's widget apart on the screen.
        const int spacing = child == 2 ? TimeTrackerRowDelegate::spacing : 0;
        EXPECT_EQ(list().visualRect(model().index(row)).height(), cell->childRows().at(child)->height() + spacing);
    }
    // The rows follow each other without a gap, as the widget's parts do.
    EXPECT_EQ(list().visualRect(model().index(group + 1)).top(), list().visualRect(model().index(group)).bottom() + 1);

    // A click on an entry's slice opens that entry.
    const int second = group + 2;
    clickAt(second, list().visualRect(model().index(second)).center() - QPoint(100, 0));
    ASSERT_TRUE(view->store().popoverEntryItem());
    EXPECT_EQ(view->store().popoverEntryItem()->id(), QStringLiteral("same1"));
}

TEST_F(MainScreenAssembled, TheEditorOpensWithTheKeyboardAndEscapeClosesItOrItsOpenList) {
    const QList<TimeEntry> stored = storeEntries(2, true);
    show();
    const int row = rowOf(stored[0].id);
    clickAt(row, list().visualRect(model().index(row)).center() - QPoint(120, 0));
    // Guarded, as closing the editor could end its window while the test still holds it.
    const QPointer<QWidget> popover = view->editorPopover();
    ASSERT_TRUE(popover);
    // The keys below go to QApplication::focusWidget(), so the editor's window has to be active
    // and hold the focus before the first one is sent.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return QApplication::activeWindow() == popover && popover->isAncestorOf(QApplication::focusWidget()); },
        10000))
        << "the editor has the keyboard";

    HourvaneComboBox *picker = nullptr;
    for (HourvaneComboBox *comboBox : popover->findChildren<HourvaneComboBox *>()) {
        // Takes the first picker that can be typed into and used; a hidden or disabled one would
        // never show its list.
        if (comboBox->config().inputEnabled && comboBox->isVisible() && comboBox->isEnabled()) {
            picker = comboBox;
            break;
        }
    }
    ASSERT_NE(picker, nullptr);
    picker->focus();
    picker->dropdown()->open();
    ASSERT_TRUE(QTest::qWaitFor([&] { return picker->dropdown()->isShown(); }, 10000));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !picker->dropdown()->isShown(); }, 10000));
    // Gives an Escape that was wrongly passed on from the list the time to close the editor,
    // before the check that it is still open.
    spinFor(50);
    ASSERT_TRUE(popover && popover->isVisible()) << "Escape closed the list alone";
    EXPECT_TRUE(view->store().popoverEntryItem());

    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    // The view lets go of the editor while the window is merely hidden: it is kept for the next
    // entry, so it can still be asked whether it is visible.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !view->editorPopover() && !popover->isVisible(); }, 10000));
    EXPECT_FALSE(view->store().popoverEntryItem());
}

// Every editor shows in the one window, and each starts from its own entry: what the last one was given and not
// saved does not show in the next, nor in the same entry's next open.
TEST_F(MainScreenAssembled, EachEditorOpensInTheSameWindowOnlyWithItsOwnEntrysValues) {
    const QList<TimeEntry> stored = storeEntries(2, true);
    show();
    // Clicks the row, waits for the window and returns the editor in it, or null if none came up,
    // which the caller asserts on.
    const auto open = [&](const QString &id) -> TimeEntryView * {
        const int row = rowOf(id);
        clickAt(row, list().visualRect(model().index(row)).center() - QPoint(120, 0));
        if (!QTest::qWaitFor([&] { return view->editorPopover() && view->editorPopover()->isVisible(); }, 10000)) {
            return nullptr;
        }
        for (auto *editor : view->editorPopover()->findChildren<TimeEntryView *>()) {
            // The window is reused, so it may still hold an editor that was shown before; the
            // visible one is the one just opened.
            if (editor->isVisible()) {
                return editor;
            }
        }
        return nullptr;
    };
    const auto close = [&] {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        return QTest::qWaitFor([&] { return !view->editorPopover(); }, 10000);
    };
    const auto shownDescription = [](TimeEntryView *editor) {
        return editor->rows()->descriptionRow()->textView()->textView()->toPlainText();
    };

    TimeEntryView *first = open(stored[0].id);
    ASSERT_TRUE(first);
    // Within this test the name stands for the editor's window and hides the fixture's member, the
    // window of the main screen.
    const QPointer<QWidget> window = view->editorPopover();
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->isAncestorOf(QApplication::focusWidget()); }, 10000));
    // Changes the description in the editor's state without saving, the leftover that must not
    // turn up later.
    TimeEntryViewState::Item item = first->state()->item();
    item.description = QStringLiteral("Typed, not saved");
    first->state()->setItem(item);
    ASSERT_TRUE(close());
    EXPECT_FALSE(window->isVisible());

    // The other entry is opened first, then the first one again: the one shows that nothing passes
    // between entries, the other that an abandoned change is not kept for its own entry.
    for (const TimeEntry &entry : {stored[1], stored[0]}) {
        SCOPED_TRACE(entry.id.toStdString());
        TimeEntryView *editor = open(entry.id);
        ASSERT_TRUE(editor);
        ASSERT_EQ(view->editorPopover(), window.data()) << "the same window";
        EXPECT_EQ(editor->state()->item().description, entry.description);
        // The state and the text on screen are compared apart, as a reused field could still show
        // the old text over a fresh state.
        EXPECT_EQ(shownDescription(editor), entry.description);
        ASSERT_TRUE(QTest::qWaitFor([&] { return window->isAncestorOf(QApplication::focusWidget()); }, 10000))
            << "the editor has the keyboard";
        EXPECT_EQ(QApplication::activeWindow(), window.data());
        ASSERT_TRUE(close());
    }
    EXPECT_EQ(model().row(rowOf(stored[0].id)).entry->description, stored[0].description) << "nothing saved";
}

// Escape in a create form over the editor closes the form alone: the editor keeps what was typed and the keyboard is
// back on the picker that proposed it; the client form over the project form closes alone in turn. Further Escapes
// close the list, if open, then the editor, which sends nothing and leaves the stored entry as it was.
TEST_F(MainScreenAssembled, EscapeInACreateFormOverTheEditorClosesTheFormAlone) {
    Project website;
    website.id = QStringLiteral("p1");
    website.workspaceId = QStringLiteral("w1");
    website.name = QStringLiteral("Website");
    localStore().add(website);
    TimeEntry stored = finished(QStringLiteral("e0"), 1, QStringLiteral("Task 0"));
    stored.project = website;
    stored.projectId = website.id;
    // The entry goes to the service and to the local store, so the screen's load finds the same
    // one in both.
    addServiceEntry(stored);
    localStore().add(QList<TimeEntry>{stored});
    show();
    // The workspace as the screen's load left it, with rights to create.
    Workspace workspace = shared->workspace();
    // The project, task and tag pickers below each need a right of their own before they offer to
    // create what was typed.
    workspace.settings.whoCanCreateProjectsAndClients = Workspace::Settings::PermissionRole::everyone;
    workspace.settings.whoCanCreateTasks = Workspace::Settings::PermissionRole::everyone;
    workspace.settings.whoCanCreateTags = Workspace::Settings::PermissionRole::everyone;
    shared->setWorkspace(workspace);
    const int row = rowOf(stored.id);
    clickAt(row, list().visualRect(model().index(row)).center() - QPoint(120, 0));
    const QPointer<QWidget> popover = view->editorPopover();
    ASSERT_TRUE(popover);
    // Guarded: a faulty Escape ends the editor with its pickers.
    const QPointer<TimeEntryView> editor = popover->findChild<TimeEntryView *>();
    ASSERT_TRUE(editor);
    HourvaneSuggestionTextView *description = editor->rows()->descriptionRow()->textView();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return QApplication::activeWindow() == popover && popover->isAncestorOf(QApplication::focusWidget()); },
        10000))
        << "the editor has the keyboard";
    description->textView()->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(description->textView(), " and more");
    // Read back from the field instead of composed here, since the place of the cursor decides
    // where the new words land.
    const QString typed = description->text();
    ASSERT_TRUE(typed.contains(QStringLiteral(" and more")));
    // What the editor writes: the pickers' searches read the catalogue meanwhile.
    const auto writes = [&] {
        qsizetype count = 0;
        for (const RecordedRequest &request : service.requests()) {
            // Adds one for each request that is not a GET. The count is compared before and after,
            // so earlier writes do not matter.
            count += request.method != "GET";
        }
        return count;
    };
    const qsizetype writesBefore = writes();

    // Types into the picker and takes its create row; the form that opens has the keyboard.
    const auto propose = [&](HourvaneComboBox *box, const QString &text) -> QWidget * {
        // The checks in here use EXPECT, not ASSERT, because the function returns a value and a
        // fatal GoogleTest check may only stand in one that returns void.
        box->field()->setFocus(Qt::TabFocusReason);
        QTest::keyClicks(box->field(), text);
        EXPECT_TRUE(QTest::qWaitFor([&] { return box->dropdown()->isShown(); }, 10000));
        QPushButton *create = box->dropdown()->controller()->button();
        EXPECT_TRUE(QTest::qWaitFor([&] { return create->isVisible() && create->isEnabled(); }, 10000));
        QTest::mouseClick(create, Qt::LeftButton);
        // Asked for straight after the click, with no wait, so the form has to be made while the
        // click is handled.
        QWidget *form = editor->createForm();
        EXPECT_NE(form, nullptr);
        return form;
    };
    const auto keysIn = [](const QWidget *form) {
        return QTest::qWaitFor(
            [&] { return QApplication::focusWidget() && form->isAncestorOf(QApplication::focusWidget()); }, 10000);
    };
    const auto escape = [] { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape); };
    // A list open under the picker goes first, by itself; the next Escape ends what holds the picker.
    const auto escapeListThenWindow = [&](const QPointer<HourvaneComboBox> &box, const std::function<bool()> &ended) {
        // The picker is held by a guarded pointer, because the window that the second Escape ends
        // may take the picker with it. The fatal checks leave only this function; the caller goes
        // on with the failure recorded.
        if (box->dropdown()->isShown()) {
            escape();
            ASSERT_TRUE(spinUntil([&] { return !box || !box->dropdown()->isShown(); }));
            spinFor(50);
            ASSERT_FALSE(ended()) << "Escape closed the list alone";
        }
        escape();
        ASSERT_TRUE(spinUntil(ended));
    };
    // The pickers are given as functions, so each is fetched from the editor when its turn comes
    // and not when the table is built.
    const struct {
        std::string name;
        std::function<HourvaneComboBox *()> picker;
        QString text;
    } forms[] = {
        {"project", [&] { return editor->rows()->projectPicker()->comboBox(); }, QStringLiteral("Intranet")},
        {"task", [&] { return editor->rows()->taskPicker()->comboBox(); }, QStringLiteral("Sketches")},
        {"tag", [&] { return editor->rows()->tagPicker()->comboBox(); }, QStringLiteral("urgent")},
    };
    for (const auto &form : forms) {
        SCOPED_TRACE(form.name);
        ASSERT_NE(form.picker(), nullptr);
        HourvaneComboBox *box = form.picker();
        // Guarded, since the wait below takes the form's destruction as the sign that it has
        // closed.
        const QPointer<QWidget> shown = propose(box, form.text);
        ASSERT_TRUE(shown);
        ASSERT_TRUE(keysIn(shown));
        escape();
        // The wait also ends if the editor has gone, which the assertion after it then reports,
        // rather than following a dead pointer.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !shown && (!editor || !editor->createForm()); }, 10000));
        spinFor(50);
        ASSERT_TRUE(popover && popover->isVisible() && editor) << "Escape closed the form alone";
        EXPECT_EQ(description->text(), typed);
        EXPECT_EQ(editor->state()->item().description, typed);
        ASSERT_TRUE(editor->state()->item().project);
        // The entry keeps its own project: a name that was typed and then abandoned must not have
        // replaced it.
        EXPECT_EQ(editor->state()->item().project->id, website.id);
        // The keyboard has to be back inside the picker that proposed the form, not merely
        // somewhere in the editor.
        EXPECT_TRUE(box->isAncestorOf(QApplication::focusWidget()))
            << (QApplication::focusWidget() ? QApplication::focusWidget()->metaObject()->className() : "none");
        // Empties the picker, so that text from this turn does not stay in it; the project picker
        // is typed into again further down.
        box->setStringValue(QString());
    }

    // The client form lies over the project form: Escape there closes it alone and gives the keyboard back to the
    // project form's client picker.
    const QPointer<QWidget> projectForm = propose(editor->rows()->projectPicker()->comboBox(), "Intranet");
    ASSERT_TRUE(projectForm);
    ASSERT_TRUE(keysIn(projectForm));
    HourvaneComboBox *clients = nullptr;
    for (HourvaneComboBox *box : projectForm->findChildren<HourvaneComboBox *>()) {
        // The client picker is known by taking typed text. The loop does not stop at a match, so
        // with several such boxes the last would be used.
        if (box->config().inputEnabled) {
            clients = box;
        }
    }
    ASSERT_NE(clients, nullptr);
    clients->field()->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(clients->field(), "Acme");
    ASSERT_TRUE(QTest::qWaitFor([&] { return clients->dropdown()->isShown(); }, 10000));
    QPushButton *createClient = clients->dropdown()->controller()->button();
    ASSERT_TRUE(QTest::qWaitFor([&] { return createClient->isVisible() && createClient->isEnabled(); }, 10000));
    QTest::mouseClick(createClient, Qt::LeftButton);
    // Looked for under the project form's parent, because the client form lies over the project
    // form and not inside it. Exactly one must exist before the first is taken.
    const QList<ClientView *> clientForms = projectForm->parentWidget()->findChildren<ClientView *>();
    ASSERT_EQ(clientForms.size(), 1);
    const QPointer<QWidget> clientForm = clientForms.first();
    ASSERT_TRUE(keysIn(clientForm));
    escape();
    // Hidden or destroyed, either counts as closed.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !clientForm || !clientForm->isVisible(); }, 10000));
    spinFor(50);
    ASSERT_TRUE(projectForm && projectForm->isVisible()) << "Escape closed the client form alone";
    EXPECT_TRUE(clients->isAncestorOf(QApplication::focusWidget()));
    // The client picker's list may still be open after the form, in which case the first Escape
    // belongs to the list and the second to the project form.
    escapeListThenWindow(clients, [&] { return !projectForm; });
    ASSERT_TRUE(popover && popover->isVisible() && editor);
    EXPECT_EQ(editor->state()->item().description, typed);

    // The list under the picker, if open, then the editor; it saves nothing on its way out.
    escapeListThenWindow(editor->rows()->projectPicker()->comboBox(),
                         [&] { return !view->editorPopover() && !popover->isVisible(); });
    EXPECT_FALSE(view->store().popoverEntryItem());
    spinFor(50);
    // Neither the abandoned forms nor the closing of the editor may have sent anything but reads.
    EXPECT_EQ(writes(), writesBefore) << "nothing written";
    EXPECT_EQ(model().row(rowOf(stored.id)).entry->description, QStringLiteral("Task 0"));
}

TEST_F(MainScreenAssembled, AClickOnARowOpensTheEditorAndSavingReloadsTheList) {
    const QList<TimeEntry> stored = storeEntries(2, true);
    show();
    const int row = rowOf(stored[0].id);
    clickAt(row, list().visualRect(model().index(row)).center() - QPoint(120, 0));
    ASSERT_TRUE(view->editorPopover());
    auto *editor = view->editorPopover()->findChild<TimeEntryView *>();
    ASSERT_NE(editor, nullptr);
    EXPECT_TRUE(editor->isVisible());

    // The item is changed through the editor's state, and the save button is then pressed as a
    // user would press it.
    TimeEntryViewState::Item item = editor->state()->item();
    item.description = QStringLiteral("Renamed");
    editor->state()->setItem(item);
    editor->footer()->saveButton()->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !view->editorPopover(); }, 10000));
    // The row is looked up again, since the reload may have moved it.
    const int renamed = rowOf(stored[0].id);
    EXPECT_EQ(model().row(renamed).entry->description, QStringLiteral("Renamed")) << "reloaded";
    // The delegate keeps row widgets from one use to the next, so the widget is checked as well as
    // the model: it must have taken the new entry and not kept the old text.
    auto *cell = qobject_cast<TimeTrackerGroupCell *>(delegate().rowWidget(renamed, list().viewport()->width()));
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->header()->description()->text(), QStringLiteral("Renamed")) << "drawn anew";
}

TEST_F(MainScreenAssembled, ARowsContinueStartsAnEntryTheBarShowsRunning) {
    const QList<TimeEntry> stored = storeEntries(2, true);
    show();
    const int row = rowOf(stored[1].id);
    // The row is hovered first, as its continue button is hidden until then and could be neither
    // seen nor clicked.
    QTest::mouseMove(list().viewport(), list().visualRect(model().index(row)).center());
    QCoreApplication::processEvents();
    TimeTrackerCellContinueButton *button = controlsOf(row)->continueButton();
    ASSERT_TRUE(button->isVisible()) << "the hovered row shows its continue button";
    clickAt(row, pointOf(row, button));
    ASSERT_TRUE(QTest::qWaitFor([&] { return manager().entry().has_value(); }, 10000));
    // Starting an entry sets the screen to work, so the bar is read only after that work has
    // ended.
    idle();
    EXPECT_EQ(manager().entry()->description, QStringLiteral("Task 1"));
    EXPECT_EQ(bar().descriptionText()->description(), QStringLiteral("Task 1"));
    EXPECT_TRUE(bar().store().state().isRunning());
    EXPECT_FALSE(view->store().popoverEntryItem()) << "the button's click is no click on the row";
}

TEST_F(MainScreenAssembled, ARowLeftByThePointerLaysItsControlsOutAsBefore) {
    QList<TimeEntry> stored;
    for (int i = 0; i < 3; ++i) {
        TimeEntry entry = finished(QStringLiteral("e%1").arg(i), i + 1, QStringLiteral("Task %1").arg(i));
        // Each entry has the same tag, so the rows being compared have like controls and should
        // lay them out alike.
        entry.tags = {Tag{QStringLiteral("t1"), QStringLiteral("Review"), QStringLiteral("w1"), false}};
        entry.tagIds = {QStringLiteral("t1")};
        addServiceEntry(entry);
        stored.append(entry);
    }
    localStore().add(stored);
    show();
    const int hovered = rowOf(stored[1].id);
    const int untouched = rowOf(stored[2].id);
    // The place of the controls in the row, together with that of the more button within them; a
    // shift in either shows.
    const auto placeOf = [&](int row) {
        TimeTrackerRowControls *controls = controlsOf(row);
        return std::pair(controls->geometry(), controls->moreButton()->geometry());
    };
    const auto before = placeOf(hovered);
    // Two rows that were never hovered have to agree first, or the place taken before would be no
    // fair measure.
    ASSERT_EQ(before, placeOf(untouched));

    // The row is drawn from its widget as it is laid out at that moment: nothing draws it again once the
    // widget's later layout passes have run.
    QWidget *viewport = list().viewport();
    QTest::mouseMove(viewport, list().visualRect(model().index(hovered)).center());
    // repaint() draws at once, without going through the event loop. Processing events here would
    // let the later layout passes run and would hide the wrong placing that the test looks for.
    viewport->repaint();
    ASSERT_TRUE(controlsOf(hovered)->continueButton()->isVisible());
    QTest::mouseMove(viewport, list().visualRect(model().index(untouched)).center());
    viewport->repaint();
    ASSERT_FALSE(controlsOf(hovered)->continueButton()->isVisible());
    EXPECT_EQ(placeOf(hovered), before);
}

TEST_F(MainScreenAssembled, ARowsMenuDeleteGoesThroughTheConfirmationAndTheSnackbar) {
    const QList<TimeEntry> stored = storeEntries(2, true);
    show();
    const int row = rowOf(stored[0].id);
    clickAt(row, pointOf(row, controlsOf(row)->moreButton()));
    ASSERT_TRUE(QTest::qWaitFor([] { return qobject_cast<QMenu *>(QApplication::activePopupWidget()) != nullptr; }));
    auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
    QAction *remove = nullptr;
    for (QAction *action : menu->actions()) {
        if (action->text() == localized("Delete")) {
            remove = action;
        }
    }
    ASSERT_NE(remove, nullptr);
    EXPECT_FALSE(view->store().popoverEntryItem()) << "the menu's click is no click on the row";
    // Set before the action is triggered, so that the confirmation finds its answer waiting.
    alerts.answer = localized("Delete");
    // The menu is closed first and the action triggered by its pointer, so the action has to
    // outlive the closing of the menu.
    menu->close();
    remove->trigger();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !alerts.alerts.isEmpty(); }));
    // Two entries were stored, so one has to remain once the deletion has gone through.
    ASSERT_TRUE(QTest::qWaitFor([&] { return listedCount(view->store()) == 1; }, 10000));
    ASSERT_TRUE(QTest::qWaitFor([] { return !Snackbar::manager().items().isEmpty(); }, 5000));
    EXPECT_EQ(delegate()
                  .rowWidget(rowOf(stored[1].id), list().viewport()->width())
                  ->findChild<TimeTrackerRowText *>()
                  ->text(),
              QStringLiteral("Task 1"));
}

TEST_F(MainScreenAssembled, TheBarsStopReloadsTheList) {
    storeEntries(1, true);
    show();
    // The entry is started through the manager and not by the bar. It began ten minutes ago and
    // has no end, so it is running.
    const TimeEntry started =
        await(manager().start(entry(QStringLiteral("running"), QDateTime::currentDateTimeUtc().addSecs(-600),
                                    std::nullopt, QStringLiteral("Now"))));
    // The service is told of the entry too, so that it knows the one it is later asked to stop.
    addServiceEntry(started);
    // The entry was started behind the bar's back, so the bar is made to read the manager's state
    // before its button is used.
    view->store().timerBarStore().refreshState();
    ASSERT_TRUE(bar().store().state().isRunning());
    // Counted while the timer runs, so the stop has to add exactly one entry to the list.
    const int before = listedCount(view->store());
    bar().startStopButton()->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !manager().entry(); }, 10000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return listedCount(view->store()) == before + 1; }, 10000));
    EXPECT_EQ(model().row(rowOf(started.id)).entry->description, QStringLiteral("Now"));
    // The stop ends with a second reload after a pause; the bar is enabled again at its very end.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !bar().store().isDisabled(); }, 10000));
}

// With the service stopped, a stop refused for a missing project opens the running entry, made offline, in the
// editor; what is saved there becomes the running entry, so the bar shows it and the next stop ends the entry.
TEST_F(MainScreenAssembled, OfflineTheFieldsSavedForARefusedStopLetTheNextStopEndTheEntry) {
    Project website;
    website.id = QStringLiteral("p-web");
    website.name = QStringLiteral("Website");
    website.workspaceId = QStringLiteral("w1");
    // The project is used as the store returns it, or as made here if the store returns none, so
    // that the id compared later is the one in use.
    website = localStore().add(website).value_or(website);
    show();
    Workspace workspace = shared->workspace();
    // Set after show(), when the load is over: with this rule a stop without a project is refused.
    workspace.settings.forceProjects = true;
    shared->setWorkspace(workspace);
    // The service goes silent only after the screen has loaded, so what follows depends on what is
    // held locally.
    service.stopListening();
    TimeEntry made = shared->makeTimerEntry(QStringLiteral("Offline work"), std::nullopt);
    made.start = made.start.addSecs(-600);
    const TimeEntry started = await(manager().start(made));
    // A local id shows that the entry was made without the service; the rest of the test would
    // mean little for one the service knew.
    ASSERT_TRUE(started.hasLocalId());
    view->store().timerBarStore().refreshState();

    bar().startStopButton()->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return view->editorPopover() && view->editorPopover()->isVisible(); }, 10000));
    auto *editor = view->editorPopover()->findChild<TimeEntryView *>();
    ASSERT_NE(editor, nullptr);
    TimeEntryViewState::Item item = editor->state()->item();
    item.project = website;
    editor->state()->setItem(item);
    editor->footer()->saveButton()->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !view->editorPopover(); }, 10000));
    // Saving in the editor must not have ended the entry: the manager still has it running, now
    // with the project.
    ASSERT_TRUE(manager().entry());
    EXPECT_EQ(manager().entry()->projectId, website.id);
    // The bar draws the manager's entry at its next tick.
    EXPECT_TRUE(spinUntil([&] {
        const auto &shown = bar().store().state().item();
        return shown && shown->project && shown->project->id == website.id;
    }));
    idle();

    bar().startStopButton()->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !manager().entry(); }, 10000));
    idle();
    EXPECT_FALSE(view->editorPopover()) << "the fields are not asked for again";
    const QList<TimeEntry> kept = shared->unsynchronizedTimeEntries();
    // One entry under the id it started with: the stop and the saved fields changed that entry and
    // did not leave a second one beside it.
    ASSERT_EQ(kept.size(), 1);
    EXPECT_EQ(kept.first().id, started.id);
    EXPECT_TRUE(kept.first().end);
    EXPECT_EQ(kept.first().projectId, website.id);
    EXPECT_TRUE(alerts.alerts.isEmpty()) << alerts.titles().join(u'/').toStdString();
    service.listenAgain();
}

TEST_F(MainScreenAssembled, TheScreensLockHandlingStopsTheSessionsRunningEntry) {
    // The service says so too, so the screen's own refresh of the workspace, however late it comes, keeps it.
    QJsonObject settings =
        service.account.workspaces[QStringLiteral("w1")].json.value(QStringLiteral("workspaceSettings")).toObject();
    // Written into the service's own copy of the settings; the same value is set on the loaded
    // workspace below, so the two agree whichever is read.
    settings.insert(QStringLiteral("screenshotsEnabled"), true);
    service.account.workspaces[QStringLiteral("w1")].json.insert(QStringLiteral("workspaceSettings"), settings);
    show();
    Workspace workspace = shared->workspace();
    workspace.settings.screenshotsEnabled = true;
    shared->setWorkspace(workspace);
    // A static setting that outlives the screen, so it is put back to false at the end of the
    // test.
    AppSharedData::setShouldStopTimerWhenLock(true);
    const TimeEntry started =
        await(manager().start(entry(QStringLiteral("running"), QDateTime::currentDateTimeUtc().addSecs(-600),
                                    std::nullopt, QStringLiteral("Now"))));
    addServiceEntry(started);
    auto *handler = view->findChild<DeviceLifecycleHandlerModifier *>();
    ASSERT_NE(handler, nullptr);
    // Called directly in place of a real lock of the screen.
    handler->screenLocked();
    // Checked before the event loop runs again, so the entry has to be cleared within the call and
    // not when the service answers.
    EXPECT_FALSE(manager().entry()) << "cleared before any traffic";

    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return !service.requestsTo(QStringLiteral("/write/v1/workspaces/w1/timeEntries/%1/full").arg(started.id))
                        .isEmpty();
        },
        10000))
        << "the stopped entry is sent";

    AppSharedData::setShouldStopTimerWhenLock(false);
}

TEST_F(MainScreenAssembled, ScrollingALongListPaintsItsRowsWithoutAWidgetEachAndKeepsWidgetsInOneOffScreenWindow) {
    storeEntries(150);
    // Taken before the screen exists, so that the windows added by the screen and its rows can be
    // counted at the end.
    const qsizetype windowsBefore = QApplication::topLevelWidgets().size();
    show();
    // The pointer over the timer bar, away from the rows.
    QTest::mouseMove(view->timerBar(), QPoint(4, 4));
    QScrollBar *scroller = list().verticalScrollBar();
    // Each step is repainted at once, so that the rows at every position are really drawn and not
    // merged into one late paint.
    for (int value = 0; value <= scroller->maximum(); value += 200) {
        scroller->setValue(value);
        list().viewport()->repaint();
        QCoreApplication::processEvents();
    }
    spinFor(20);
    // Only the rows' shapes were measured on a widget; the rows themselves are painted from their values.
    EXPECT_LT(delegate().cachedRowCount(), 8);
    // The row under the pointer is painted with its hover, still without a widget, also while the list scrolls
    // under the pointer.
    int row = int(model().rows().size()) - 1;
    // Goes back from the last row to the nearest group, so that the hover is tried on an entry's
    // row and not on a heading.
    while (model().row(row).kind != Kind::group) {
        --row;
    }
    list().scrollTo(model().index(row));
    const QRect hovered = list().visualRect(model().index(row));
    QTest::mouseMove(list().viewport(), hovered.center());
    // Read four pixels in from the row's left edge, where the background shows; the outermost
    // column can hold the outline instead.
    EXPECT_EQ(list().viewport()->grab().toImage().pixelColor(hovered.left() + 4, hovered.center().y()),
              timeTrackerColors::cellBackgroundHover().resolved(controlTheme::palette()));
    // The pointer stays where it is while the rows pass under it, so one row after another becomes
    // the hovered one.
    for (int value = 0; value <= scroller->maximum(); value += 200) {
        scroller->setValue(value);
        list().viewport()->repaint();
        QCoreApplication::processEvents();
    }
    spinFor(20);
    EXPECT_LT(delegate().cachedRowCount(), 8);
    // A window per row would cost the display server a round of requests for each row drawn.
    const int width = list().viewport()->width();
    // Widgets are asked for directly now: the first and the last row must share one hidden window,
    // and the row's widget must not be a window itself.
    QWidget *first = delegate().rowWidget(0, width);
    QWidget *host = first->window();
    EXPECT_NE(host, first);
    EXPECT_TRUE(host->testAttribute(Qt::WA_DontShowOnScreen));
    EXPECT_EQ(delegate().rowWidget(int(model().rows().size()) - 1, width)->window(), host);
    EXPECT_LE(QApplication::topLevelWidgets().size(), windowsBefore + 3) << "the screen's window and the rows' one";
}

// Expanded groups are painted from their values too, each entry row with the group's outline, under the pointer
// as well.
TEST_F(MainScreenAssembled, ScrollingExpandedGroupsPaintsTheirRowsWithoutAWidgetEach) {
    seedWeeks();
    show();
    QList<TimeTrackerViewItems::Group> groups;
    for (const TimeTrackerListModel::Row &row : model().rows()) {
        if (row.kind == Kind::group && row.group->hasMultipleEntries()) {
            // The groups are copied out before any is toggled, since a toggle changes the rows
            // that this loop runs over.
            groups.append(*row.group);
        }
    }
    // Enough groups that a widget for each of them would go well over the limit checked below.
    ASSERT_GE(groups.size(), 10);
    for (const TimeTrackerViewItems::Group &group : groups) {
        view->store().toggleGroupExpansion(group);
    }
    idle();
    QTest::mouseMove(view->timerBar(), QPoint(4, 4));
    QScrollBar *scroller = list().verticalScrollBar();
    const auto scrollThrough = [&] {
        for (int value = 0; value <= scroller->maximum(); value += 200) {
            scroller->setValue(value);
            list().viewport()->repaint();
            QCoreApplication::processEvents();
        }
        spinFor(20);
    };
    scrollThrough();
    EXPECT_LT(delegate().cachedRowCount(), 8) << "only the rows' shapes are measured on a widget";

    int entryRow = int(model().rows().size()) - 1;
    // Goes back from the end to the last entry row, which an expanded group must have supplied.
    while (model().row(entryRow).kind != Kind::entry) {
        --entryRow;
    }
    list().scrollTo(model().index(entryRow));
    const QRect hovered = list().visualRect(model().index(entryRow));
    QTest::mouseMove(list().viewport(), hovered.center());
    const QImage shown = list().viewport()->grab().toImage();
    EXPECT_EQ(shown.pixelColor(hovered.left() + 4, hovered.center().y()),
              timeTrackerColors::cellBackgroundHover().resolved(controlTheme::palette()));
    // The outermost column holds the outline and the fourth pixel in holds the hover colour, so
    // together the checks show that the hover does not paint over the outline.
    EXPECT_EQ(shown.pixelColor(hovered.left(), hovered.center().y()),
              timeTrackerColors::cellBorder().resolved(controlTheme::palette()))
        << "the group's outline along the row's side";
    // Done a second time with the pointer over the rows, as the first pass had it on the timer
    // bar.
    scrollThrough();
    EXPECT_LT(delegate().cachedRowCount(), 8);
}

// The rows' window is never seen: a change to a row's widget is drawn when the list next draws the row, and the
// window itself never repaints what it holds.
TEST_F(MainScreenAssembled, AChangedRowWidgetIsNotPaintedInItsOffScreenWindow) {
    storeEntries(3);
    show();
    QWidget *widget = delegate().rowWidget(rowOf(QStringLiteral("e1")), list().viewport()->width());
    struct PaintCounter final : QObject {
        int paints = 0;
        bool eventFilter(QObject *, QEvent *event) override {
            // Counts the paint events that reach the widget or its parts and returns false, so
            // that they are still delivered as usual.
            paints += event->type() == QEvent::Paint;
            return false;
        }
    } counter;
    for (QWidget *part : widget->findChildren<QWidget *>()) {
        // An event filter sees the events of the object it is installed on and not those of its
        // children, so each part gets its own.
        part->installEventFilter(&counter);
    }
    widget->installEventFilter(&counter);
    // update() only asks for a later paint, and the hover changes the controls; the spin
    // afterwards is the time in which a paint would arrive if the window did repaint.
    widget->update();
    controlsOf(rowOf(QStringLiteral("e1")))->setHovering(true);
    spinFor(50);
    EXPECT_EQ(counter.paints, 0);
}

// The rows' window is no editor of the list's: its hiding, as at quit, and a key it gets end no edit.
TEST_F(MainScreenAssembled, TheRowsOffScreenWindowEndsNoEditWhenItHides) {
    storeEntries(2);
    show();
    QWidget *host = delegate().rowWidget(rowOf(QStringLiteral("e1")), list().viewport()->width())->window();
    // Qt's item delegates, when they filter an editor's events, commit and close it on Tab and
    // when it hides. The spies catch either signal should the rows' window be treated as such an
    // editor.
    QSignalSpy commits(&delegate(), &QAbstractItemDelegate::commitData);
    QSignalSpy closes(&delegate(), &QAbstractItemDelegate::closeEditor);
    QHideEvent hide;
    // sendEvent() delivers at once, so the spies can be read straight after it with no wait.
    QCoreApplication::sendEvent(host, &hide);
    QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
    QCoreApplication::sendEvent(host, &tab);
    EXPECT_EQ(commits.size(), 0);
    EXPECT_EQ(closes.size(), 0);
}

// The assembled screen drawn light for false and dark for true: several weeks, an expanded group, a running timer,
// and the editor opened from a row.
class MainScreenAssembledShots : public MainScreenAssembled, public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override {
        MainScreenAssembled::SetUp();
        // The theme belongs to the whole program and not to the screen, so TearDown() sets it back
        // to light after the window is gone.
        setDarkTheme(GetParam());
    }
    void TearDown() override {
        MainScreenAssembled::TearDown();
        setDarkTheme(false);
    }

    int firstGroupOfSeveral() {
        const auto &rows = model().rows();
        for (qsizetype i = 0; i < rows.size(); ++i) {
            // The kind is tested first, so the group is read only on rows that have one.
            if (rows[i].kind == Kind::group && rows[i].group->hasMultipleEntries()) {
                return int(i);
            }
        }
        return -1;
    }

    void picture(const QString &name, const QList<QWidget *> &popups = {}) {
        // The parameter goes along with the name, so that the light and the dark picture of one
        // scene can be told apart.
        saveScreenshot(window.get(), QStringLiteral("main-assembled-") + name, GetParam(), popups);
    }
};

TEST_P(MainScreenAssembledShots, WeeksAGroupATimerAndTheEditor) {
    seedWeeks();
    show();
    // Started 754 seconds ago, so the bar shows a little over twelve and a half minutes in the
    // picture.
    const TimeEntry started =
        await(manager().start(entry(QStringLiteral("running"), QDateTime::currentDateTimeUtc().addSecs(-754),
                                    std::nullopt, QStringLiteral("Sprint planning"))));
    (void)started;
    view->store().timerBarStore().refreshState();
    const int group = firstGroupOfSeveral();
    ASSERT_GE(group, 0);
    model().activate(group);
    spinFor(50);
    // The pointer over the row after the group, as a user would hold it there.
    const int hovered = group + int(model().row(group).group->entries.size()) + 2;
    // The pointer goes to the corner first, so that the move after it is a real change of place
    // and the row gets its hover.
    QTest::mouseMove(list().viewport(), QPoint(1, 1));
    QTest::mouseMove(list().viewport(), list().visualRect(model().index(hovered)).center());
    spinFor(50);
    picture(QStringLiteral("weeks"));

    // The pointer over the group's second entry, the group scrolled half under the list's top edge.
    const QRect header = list().visualRect(model().index(group));
    // Scrolls by the distance to the header plus half its height: a header at y 120 and 40 tall
    // moves the list by 140, which leaves its lower half showing.
    list().verticalScrollBar()->setValue(list().verticalScrollBar()->value() + header.top() + header.height() / 2);
    spinFor(30);
    // The row's place is read after the scroll; a rectangle taken before it would send the pointer
    // elsewhere.
    QTest::mouseMove(list().viewport(), list().visualRect(model().index(group + 2)).center());
    spinFor(50);
    picture(QStringLiteral("expanded-hovered"));

    list().verticalScrollBar()->setValue(900);
    spinFor(50);
    picture(QStringLiteral("scrolled"));
    list().verticalScrollBar()->setValue(0);
    spinFor(30);

    // The row after the group is its first entry, so activating it opens the editor, while
    // activating the group row expanded it.
    model().activate(group + 1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return view->editorPopover() && view->editorPopover()->isVisible(); }));
    spinFor(200);
    // The editor is a window of its own, so it is handed over separately to be part of the
    // picture.
    picture(QStringLiteral("editor"), {view->editorPopover()});
}

// The service stopped while the network is up: the timer's entry is kept under "NOT SYNCHRONIZED", the banner
// says the client is offline, and no alert speaks of the refused connection.
TEST_P(MainScreenAssembledShots, AnEntryKeptWhileTheServiceIsDown) {
    storeEntries(3, true);
    show();
    // Stopped after the load, so the three stored entries are on the screen when the connection
    // starts to be refused.
    service.stopListening();
    const TimeEntry kept =
        await(manager().start(entry(QStringLiteral("kept"), QDateTime::currentDateTimeUtc().addSecs(-1500),
                                    std::nullopt, QStringLiteral("Written while the service was down"))));
    await(manager().stop());
    // The entry was made and stopped through the manager, so the screen is told to refresh before
    // the picture.
    NotificationCenter::defaultCenter().post(NotificationName::refreshUI);
    idle();
    auto *banner = window->findChild<TimeTrackerBannerView *>();
    ASSERT_NE(banner, nullptr);
    ASSERT_TRUE(spinUntil(
        [&] { return banner->importantNotification() == TimeTrackerBannerView::ImportantNotification::noInternet; }));
    spinFor(50);
    // Exactly the entry made here is waiting to be sent; the three that were stored earlier are
    // not among them.
    EXPECT_EQ(idsOf(shared->unsynchronizedTimeEntries()), QStringList{kept.id});
    EXPECT_TRUE(alerts.alerts.isEmpty()) << alerts.titles().join(u'/').toStdString();
    picture(QStringLiteral("service-down"));
    service.listenAgain();
}

// Runs each picture test twice, with false for light and true for dark, and ends the test's name
// with the theme instead of a number.
INSTANTIATE_TEST_SUITE_P(Appearances, MainScreenAssembledShots, ::testing::Bool(),
                         [](const auto &info) { return info.param ? "Dark" : "Light"; });

} // namespace
} // namespace hv::test
