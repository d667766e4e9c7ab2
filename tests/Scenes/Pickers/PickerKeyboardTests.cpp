/*
 * Runs the project, tag, task and date pickers through one keyboard routine: open by mouse, check
 * who has the keyboard, move with the arrows, close, and check that the opener has the keyboard
 * again. Each picker is described by a row of functions, so the loop needs no knowledge of its
 * type. The fixture fills the model before the pickers are built and keeps the date and the count
 * of choices that they change. Opening, closing and focus may take turns of the event loop, so
 * these are waited for with settle.
 */
#include "Scenes/Pickers/PickersTestSupport.h"

#include "Scenes/Editor/Fields/TimeEntryDatePicker.h"
#include "Scenes/Pickers/Binding.h"
#include "Scenes/Pickers/ProjectDropdownView.h"
#include "Scenes/Pickers/TagDropdownView.h"
#include "Scenes/Pickers/TaskDropdownView.h"
#include "Scenes/_Components/HourvaneDropdownViewController.h"

#include <QCalendarWidget>
#include <QDateEdit>
#include <QLineEdit>

namespace hv::test {
namespace {

// One picker of the table: the control whose keyboard it borrows, how a click opens it, whether it is open, and
// the widget that should have the keyboard while it is.
struct KeyboardPicker {
    std::string name;
    // Also the widget that must have its window's keyboard again after closing.
    QWidget *opener = nullptr;
    std::function<void()> openByMouse;
    std::function<bool()> isOpen;
    // A function rather than a pointer, as it is asked only once the picker is open.
    std::function<QWidget *()> keyboardTarget;
    // A list moves its highlight with Up and Down and picks with Return: how to read the highlight.
    std::function<int()> highlight;
    // A calendar moves its day with the arrows: how to read the day.
    std::function<QDate()> day;
};

class PickerKeyboardTest : public PickerTest {
protected:
    // The base comes first, since the window, layout and model used here are its own. Several
    // entries of each kind are added so that Down has a row to move to.
    void SetUp() override {
        PickerTest::SetUp();
        window->resize(360, 420);
        for (const char *name : {"Alpha", "Beta", "Gamma"}) {
            model.addTag("w1", name, false);
        }
        // The tasks are stored under the id the model gave the project, and the task picker gets
        // this same project, so that it finds them.
        project.id = model.addProject("w1", "Website").value("id").toString();
        project.workspaceId = "w1";
        project.name = "Website";
        model.addProject("w1", "Backend");
        for (const char *name : {"Design", "Build", "Ship"}) {
            model.addTask("w1", project.id, name);
        }
        // A neutral place for the keyboard between rounds, outside all the pickers.
        elsewhere = new QLineEdit(window.get());
        layout->addWidget(elsewhere);
    }

    // A combo box keeps the keyboard in its text field while the list is open, so the opener and
    // the target are the same widget. The day is left empty, which sends the loop into its
    // highlight branch.
    KeyboardPicker comboCase(std::string name, HourvaneComboBox *box) {
        return {std::move(name),
                box->field(),
                [box] { QTest::mouseClick(box->disclosureButton(), Qt::LeftButton); },
                [box] { return box->dropdown()->isShown(); },
                [box] { return static_cast<QWidget *>(box->field()); },
                [box] { return box->dropdown()->controller()->selectedCell(); },
                {}};
    }

    Project project;
    QLineEdit *elsewhere = nullptr;
    // The date picker writes here through its binding, so the day moves on during the test and
    // must be read afresh before each key.
    QDateTime date = QDateTime(QDate(2025, 3, 10), QTime(9, 15), QTimeZone::utc());
    // Shared by the three lists, so a pick is recognised by a rise in the count, not by its value.
    int choices = 0;
};

// For failure messages only: class and object name of the widget with the keyboard, or "none" when
// no widget has it.
std::string focusName() {
    QWidget *focus = QApplication::focusWidget();
    return focus ? focus->metaObject()->className() + (" " + focus->objectName().toStdString()) : "none";
}

// The box sits somewhere inside the picker, so it is searched for among the descendants.
HourvaneComboBox *comboOf(QWidget *picker) {
    return picker->findChild<HourvaneComboBox *>();
}

TEST_F(PickerKeyboardTest, EachPickerTakesTheKeyboardOnOpenAndEscapeGivesItBack) {
    auto *projects = new ProjectDropdownView(provider.get(), QStringLiteral("No project"), std::nullopt, nullptr, {});
    QObject::connect(projects, &ProjectDropdownView::selectedChanged, [this] { ++choices; });
    auto *tags = new TagDropdownView(provider.get(), QStringLiteral("Select tags"), {}, nullptr, {});
    QObject::connect(tags, &TagDropdownView::selectedChanged, [this] { ++choices; });
    auto *tasks = new TaskDropdownView(provider.get(), QStringLiteral("No task"), std::nullopt, project, nullptr, {});
    QObject::connect(tasks, &TaskDropdownView::selectedChanged, [this] { ++choices; });
    auto *days = new TimeEntryDatePicker(Binding<QDateTime>::to(date), std::nullopt, QTimeZone::utc());
    for (QWidget *picker : std::initializer_list<QWidget *>{projects, tags, tasks, days}) {
        layout->addWidget(picker);
    }
    show();

    const QList<KeyboardPicker> table{
        comboCase("project", comboOf(projects)),
        comboCase("tag", comboOf(tags)),
        comboCase("task", comboOf(tasks)),
        {"date",
         days->fieldPicker(),
         [days] { QTest::mouseClick(days, Qt::LeftButton, {}, QPoint(days->width() - 10, days->height() / 2)); },
         [days] { return days->isPopoverShown(); },
         [days] { return static_cast<QWidget *>(days->calendarPicker()); },
         {},
         [this] { return date.date(); }},
    };

    for (const KeyboardPicker &picker : table) {
        SCOPED_TRACE(picker.name);
        // The first round only looks and leaves with Escape. The second also picks with Return in
        // the lists; the calendar does the same in both.
        for (const bool pick : {false, true}) {
            SCOPED_TRACE(pick ? "picking" : "looking");
            // Takes the keyboard away first, so the picker has to claim it on opening and cannot
            // pass by still having it.
            elsewhere->setFocus();
            picker.openByMouse();
            ASSERT_TRUE(settle(picker.isOpen));
            QWidget *target = picker.keyboardTarget();
            ASSERT_NE(target, nullptr);
            EXPECT_TRUE(settle([target] { return target->hasFocus(); })) << "the keyboard is on " << focusName();
            if (picker.highlight) {
                // A negative number means that no row is highlighted yet. Without the wait, the
                // comparison below could start from there.
                ASSERT_TRUE(settle([&] { return picker.highlight() >= 0; }));
                const int first = picker.highlight();
                // The key goes to whichever widget has the keyboard, as a user's would, and not
                // straight to the expected target.
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
                EXPECT_GT(picker.highlight(), first);
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
                EXPECT_EQ(picker.highlight(), first);
                if (pick) {
                    // Read just before the pick, so that a choice reported earlier cannot satisfy
                    // the wait.
                    const int before = choices;
                    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
                    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
                    EXPECT_TRUE(settle([&] { return choices > before; }));
                }
            } else if (picker.day) {
                // In the first round this is 10 March, and Right must write 11 March through the
                // binding.
                const QDate before = picker.day();
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
                EXPECT_EQ(picker.day(), before.addDays(1));
            }
            // A pick may already have closed the list; Escape would then reach a widget that has
            // nothing to close.
            if (picker.isOpen()) {
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
            }
            EXPECT_TRUE(settle([&] { return !picker.isOpen(); }));
            // A user's next click comes turns of the loop later.
            spinFor(20);
            // The window may wait for the window manager to be active again; its keyboard is the opener's.
            EXPECT_TRUE(settle([&] { return picker.opener->window()->focusWidget() == picker.opener; }))
                << "the keyboard is on " << focusName();
        }
    }
}

} // namespace
} // namespace hv::test
