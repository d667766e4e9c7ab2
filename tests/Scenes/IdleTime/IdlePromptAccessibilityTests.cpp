#include "IdlePromptTestSupport.h"
#include "Scenes/AccessibleTreeSupport.h"

#include "Scenes/Pickers/ProjectDropdownView.h"
#include "Scenes/Pickers/TagDropdownView.h"
#include "Scenes/_Components/HourvaneComboBox.h"

namespace hv::test {
namespace {

class IdlePromptAccessibility : public IdlePromptTest {
protected:
    void SetUp() override {
        installAccessibleInterfaces();
        IdlePromptTest::SetUp();
    }
};

// The prompt as idle detection opens it over an entry with a project, a task and tags; each tag's remove button
// says which tag it removes.
TEST_F(IdlePromptAccessibility, EveryControlOfThePromptHasANameAndItsRole) {
    runEntry();
    IdleTimeView *view = openPrompt();
    ASSERT_NE(view, nullptr);
    spinFor(50);
    EXPECT_EQ(accessibilityFaults(prompt->window()), QStringList());
    for (const QString &tag : {alpha.name, beta.name}) {
        EXPECT_NE(findAccessible(prompt->window(), QAccessible::Button, QStringLiteral("Remove ") + tag), nullptr)
            << tag.toStdString();
    }
}

// A required row's control says so after its name, the painted marker being no word; while an empty required
// field holds the answers back, their buttons say why, and each says nothing more once the cause is gone.
TEST_F(IdlePromptAccessibility, RequiredRowsAndTheButtonsTheyHoldBackSayWhy) {
    changeSettings([](Workspace::Settings &settings) { settings.forceTags = true; });
    runEntry([](TimeEntry &entry) {
        entry.tags.clear();
        entry.tagIds.clear();
    });
    IdleTimeView *view = openPrompt();
    ASSERT_NE(view, nullptr);
    const auto description = [](QWidget *widget) {
        return QAccessible::queryAccessibleInterface(widget)->text(QAccessible::Description);
    };
    QWidget *tags = view->tagPicker()->comboBox()->field();
    QWidget *projects = view->projectPicker()->comboBox()->field();
    const QString reason = QStringLiteral("Some fields are required, please enter them before saving");
    const struct {
        std::string step;
        std::function<void()> change;
        bool required;
        bool missing;
    } steps[] = {
        {"opened without tags", [] {}, true, true},
        {"a tag chosen", [&] { view->state().setTags({alpha}); }, true, false},
        {"tags optional again",
         [&] {
             changeSettings([](Workspace::Settings &settings) { settings.forceTags = false; });
             view->state().setTags({});
         },
         false, false},
    };
    for (const auto &step : steps) {
        SCOPED_TRACE(step.step);
        step.change();
        // An empty field's placeholder is its description otherwise.
        const QString required = QStringLiteral("Required");
        EXPECT_EQ(description(tags) == required, step.required) << description(tags).toStdString();
        EXPECT_NE(description(projects), required) << "an optional row";
        for (QPushButton *button : {view->discardButton(), view->discardAndContinueButton(), view->addButton()}) {
            EXPECT_EQ(button->isEnabled(), !step.missing) << button->text().toStdString();
            EXPECT_EQ(description(button), step.missing ? reason : QString()) << button->text().toStdString();
        }
        EXPECT_EQ(description(view->keepButton()), QString()) << "Keep is never held back";
        EXPECT_EQ(accessibilityFaults(prompt->window()), QStringList());
    }
}

} // namespace
} // namespace hv::test
