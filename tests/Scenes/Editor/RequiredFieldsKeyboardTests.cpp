#include "Scenes/TabOrderSupport.h"
#include "Scenes/TimeTracker/MainScreenTestSupport.h"

#include "Scenes/Editor/Fields/TimeEntryFieldRows.h"
#include "Scenes/Editor/TimeEntryView.h"
#include "Scenes/Editor/TimeEntryViewFooter.h"
#include "Scenes/Pickers/CustomFieldView.h"
#include "Scenes/TimeTracker/TimeTrackerView.h"
#include "Scenes/TimerBar/TimeTrackerRunningButton.h"
#include "Scenes/TimerBar/TimeTrackerRunningView.h"
#include "Scenes/_Components/HourvaneComboBox.h"
#include "Scenes/_Components/HourvaneDropdown.h"
#include "Scenes/_Components/HourvaneDropdownViewController.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QJsonArray>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTest>

namespace hv::test {
namespace {

// The main screen of a workspace that requires a project and a "Cost centre", driven with keys alone.
class RequiredFieldsKeyboard : public MainScreenTest {
protected:
    void SetUp() override {
        installAccessibleInterfaces();
        MainScreenTest::SetUp();
        screen.reset();
        website = service.account.addProject(QStringLiteral("w1"), QStringLiteral("Website"));
        service.account.addProject(QStringLiteral("w1"), QStringLiteral("Backend"));
        costCentre = service.account.addCustomField(QStringLiteral("w1"), QStringLiteral("Cost centre"), true);
        const QStringList features{QStringLiteral("CUSTOM_FIELDS"), QStringLiteral("REQUIRED_FIELDS")};
        QJsonObject &served = service.account.workspaces[QStringLiteral("w1")].json;
        served.insert(QStringLiteral("features"), QJsonArray::fromStringList(features));
        QJsonObject settings = served.value(QStringLiteral("workspaceSettings")).toObject();
        settings.insert(QStringLiteral("forceProjects"), true);
        served.insert(QStringLiteral("workspaceSettings"), settings);
        // The provider holds the same, as the screen's own refresh of the workspace brings it.
        Workspace workspace = shared->workspace();
        workspace.features = featureSet(features);
        workspace.settings.forceProjects = true;
        shared->setWorkspace(workspace);
        await(shared->fetchCustomFields());
    }

    void TearDown() override {
        window.reset();
        MainScreenTest::TearDown();
    }

    TimeTrackerRunningView &bar() { return *qobject_cast<TimeTrackerRunningView *>(view->timerBar()); }

    // Waits until the screen's work has ended.
    void idle() {
        spinFor(20);
        ASSERT_TRUE(
            spinUntil([&] { return !view->store().isLoading() && !view->store().timerBarStore().isDisabled(); }));
        spinFor(20);
    }

    static QWidget *focused() { return QApplication::focusWidget(); }

    static std::string focusName() {
        QWidget *focus = focused();
        if (!focus) {
            return "nothing";
        }
        QAccessibleInterface *node = QAccessible::queryAccessibleInterface(focus);
        return std::string(focus->metaObject()->className()) + " \"" +
               (node ? node->text(QAccessible::Name).toStdString() : std::string()) + "\"";
    }

    // Presses Tab until the widget has the keyboard, as a user looks for a field; false when Tab goes round the
    // window without reaching it.
    static bool tabTo(QWidget *target) {
        for (int press = 0; press < 40 && focused() != target; ++press) {
            QTest::keyClick(focused(), Qt::Key_Tab);
        }
        return focused() == target;
    }

    // The screen shown with an entry running for ten minutes, on the project and with the description given.
    TimeEntry showRunning(const std::optional<Project> &project = std::nullopt,
                          const QString &description = QStringLiteral("Report")) {
        window = std::make_unique<QWidget>();
        view = showInWindow(*window);
        idle();
        TimeEntry made = shared->makeTimerEntry(description, std::nullopt);
        made.start = made.start.addSecs(-600);
        made.project = project;
        made.projectId = project ? std::optional(project->id) : std::nullopt;
        const TimeEntry started = await(manager().start(made));
        view->store().timerBarStore().refreshState();
        idle();
        return started;
    }

    // Tab to the bar's Stop and Space, as a user stops the timer; the editor that the refusal opens.
    TimeEntryView *stopByKeyboard() {
        window->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(window.get()));
        if (!focused()) {
            QTest::keyClick(window.get(), Qt::Key_Tab);
        }
        EXPECT_TRUE(tabTo(bar().startStopButton())) << "the keyboard is on " << focusName();
        QTest::keyClick(focused(), Qt::Key_Space);
        if (!QTest::qWaitFor([&] { return view->editorPopover() && view->editorPopover()->isVisible(); }, 10000)) {
            return nullptr;
        }
        popover = view->editorPopover();
        return popover->findChild<TimeEntryView *>();
    }

    // Return on Save; then the keyboard is back on the bar's Stop, and Space there ends the entry.
    void saveAndStopByKeyboard(TimeEntryView *editor) {
        ASSERT_TRUE(tabTo(editor->footer()->saveButton())) << "Tab stopped at " << focusName();
        QTest::keyClick(focused(), Qt::Key_Return);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !view->editorPopover() && !popover->isVisible(); }, 10000));
        EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == window.get(); }, 10000));
        EXPECT_TRUE(QTest::qWaitFor([&] { return focused() == bar().startStopButton(); }, 10000))
            << "the keyboard is on " << focusName();
        idle();
        QTest::keyClick(bar().startStopButton(), Qt::Key_Space);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !manager().entry(); }, 10000));
        idle();
        EXPECT_FALSE(view->editorPopover()) << "the fields are not asked for again";
        EXPECT_TRUE(alerts.alerts.isEmpty()) << alertTitles().join(u'/').toStdString();
    }

    // The service's entry: ended, with the project and the cost centre typed.
    void expectEndedWith(const QString &entryId, const QString &costCentreValue) {
        const StoredTimeEntry *ended = service.model().timeEntries.find(QStringLiteral("w1"), entryId);
        ASSERT_NE(ended, nullptr);
        EXPECT_TRUE(ended->end.has_value());
        EXPECT_EQ(ended->projectId, website.value("id").toString());
        ASSERT_EQ(ended->customFields.size(), 1);
        EXPECT_EQ(ended->customFields.first().toObject().value("customFieldId").toString(),
                  costCentre.value("id").toString());
        EXPECT_EQ(ended->customFields.first().toObject().value("value").toString(), costCentreValue);
    }

    QPointer<QWidget> popover;
    QJsonObject website;
    QJsonObject costCentre;
    std::unique_ptr<QWidget> window;
    TimeTrackerView *view = nullptr;
};

// A stop refused for the missing project and cost centre opens the editor with the keyboard on the first missing
// field; the project is chosen from its list with the arrows and Return, after which Tab still walks the form in
// reading order to the cost centre; the entry is saved with Return on Save, and the keyboard comes back to the bar,
// from which the next stop ends the entry.
TEST_F(RequiredFieldsKeyboard, AStopRefusedForAProjectAndACostCentreIsCompletedByKeyboard) {
    const TimeEntry started = showRunning();
    TimeEntryView *editor = stopByKeyboard();
    ASSERT_NE(editor, nullptr);
    TimeEntryFieldRows *rows = editor->rows();
    HourvaneComboBox *projects = rows->projectPicker()->findChild<HourvaneComboBox *>();
    ASSERT_NE(projects, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return focused() == projects->field(); }, 10000))
        << "the editor opened with the keyboard on " << focusName();
    EXPECT_FALSE(projects->dropdown()->isShown()) << "the list waits for the user";

    QTest::keyClick(focused(), Qt::Key_Down);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return projects->dropdown()->isShown() && projects->dropdown()->controller()->selectedCell() >= 0; },
        10000));
    const auto highlighted = [&] {
        const auto &items = projects->dropdown()->controller()->items();
        const int cell = projects->dropdown()->controller()->selectedCell();
        return cell >= 0 && cell < items.size() && !items[cell].isGroup() ? items[cell].rowConfig()->label().plainText()
                                                                          : QString();
    };
    for (int press = 0; press < 10 && highlighted() != QStringLiteral("Website"); ++press) {
        QTest::keyClick(focused(), Qt::Key_Down);
    }
    ASSERT_EQ(highlighted(), QStringLiteral("Website"));
    QTest::keyClick(focused(), Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return editor->state()->item().project && editor->state()->item().project->name == "Website"; }, 10000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !projects->dropdown()->isShown(); }, 10000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return focused() && popover->isAncestorOf(focused()); }, 10000))
        << "after the choice the keyboard is on " << focusName();

    // The project's fields come in with the choice: the cost centre is now a field to type into.
    QLineEdit *costField = nullptr;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            for (CustomFieldView *field : rows->customFieldViews()) {
                if (auto *line = qobject_cast<QLineEdit *>(field->control()); line && line->isVisible()) {
                    costField = line;
                }
            }
            return costField != nullptr;
        },
        10000));
    spinFor(50);
    // The task picker and the cost centre were made anew for the project; Tab still goes down the form.
    const QList<QWidget *> cycle = tabCycle(popover);
    QStringList order;
    for (QWidget *stop : cycle) {
        const QString name = QAccessible::queryAccessibleInterface(stop)->text(QAccessible::Name);
        if (QStringList{"Date", "Project", "Task", "Tags", "Cost centre", "Save"}.contains(name)) {
            order << name;
        }
    }
    const qsizetype first = order.indexOf(QStringLiteral("Date"));
    ASSERT_GE(first, 0);
    order = order.mid(first) + order.mid(0, first);
    EXPECT_EQ(order, QStringList({"Date", "Project", "Task", "Tags", "Cost centre", "Save"}))
        << describeCycle(cycle).join(u'\n').toStdString();
    EXPECT_EQ(tabOrderFaults(popover, cycle), QStringList());

    ASSERT_TRUE(tabTo(costField)) << "Tab stopped at " << focusName();
    QTest::keyClicks(costField, QStringLiteral("CC-42"));
    saveAndStopByKeyboard(editor);
    expectEndedWith(started.id, QStringLiteral("CC-42"));
}

// With the project there, the refused stop lands on the cost centre's "Add"; Space there turns it into the field,
// which has the keyboard at once.
TEST_F(RequiredFieldsKeyboard, AStopRefusedForTheCostCentreAloneLandsOnItsAddButton) {
    Project project;
    project.id = website.value("id").toString();
    project.name = QStringLiteral("Website");
    project.workspaceId = QStringLiteral("w1");
    project = localStore().add(project).value_or(project);
    const TimeEntry started = showRunning(project);
    TimeEntryView *editor = stopByKeyboard();
    ASSERT_NE(editor, nullptr);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return qobject_cast<QAbstractButton *>(focused()) && popover->isAncestorOf(focused()); }, 10000))
        << "the editor opened with the keyboard on " << focusName();
    EXPECT_EQ(qobject_cast<QAbstractButton *>(focused())->text(), QStringLiteral("Add"));

    QTest::keyClick(focused(), Qt::Key_Space);
    ASSERT_TRUE(QTest::qWaitFor([&] { return qobject_cast<QLineEdit *>(focused()) != nullptr; }, 10000))
        << "after Add the keyboard is on " << focusName();
    QTest::keyClicks(focused(), QStringLiteral("CC-7"));
    saveAndStopByKeyboard(editor);
    expectEndedWith(started.id, QStringLiteral("CC-7"));
}

// Without a description the keyboard lands in the description's text, where typing goes.
TEST_F(RequiredFieldsKeyboard, AStopRefusedForTheDescriptionLandsInItsText) {
    QJsonObject &served = service.account.workspaces[QStringLiteral("w1")].json;
    QJsonObject settings = served.value(QStringLiteral("workspaceSettings")).toObject();
    settings.insert(QStringLiteral("forceDescription"), true);
    served.insert(QStringLiteral("workspaceSettings"), settings);
    Workspace workspace = shared->workspace();
    workspace.settings.forceDescription = true;
    shared->setWorkspace(workspace);
    showRunning(std::nullopt, QString());
    TimeEntryView *editor = stopByKeyboard();
    ASSERT_NE(editor, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return qobject_cast<QPlainTextEdit *>(focused()) != nullptr; }, 10000))
        << "the editor opened with the keyboard on " << focusName();
    QTest::keyClicks(focused(), QStringLiteral("Audit"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return editor->state()->item().description == "Audit"; }, 10000));
}

} // namespace
} // namespace hv::test
