/*
 * Builds the pickers, the create forms and the custom field editors in a real window and saves
 * named pictures of them, running the tests of the fixture once for each theme. A test seeds the
 * model first, then puts the view into the window's layout, waits until its rows are loaded and
 * the list or popover is up, and only then saves. Popovers to be drawn over the window are handed
 * to the save call. A plain test at the end, outside the fixture, checks that certain keys have a
 * usable text in the string table.
 */
#include "Scenes/Pickers/PickersTestSupport.h"
#include "Scenes/ScreenshotSupport.h"

#include "ExtensionsAndHelpers/Localization.h"
#include "Scenes/Pickers/ClientDropdownView.h"
#include "Scenes/Pickers/CustomFieldDropdownView.h"
#include "Scenes/Pickers/CustomFieldPresentation.h"
#include "Scenes/Pickers/CustomFieldView.h"
#include "Scenes/Pickers/ProjectColorPickerView.h"
#include "Scenes/Pickers/ProjectDropdownView.h"
#include "Scenes/Pickers/ProjectView.h"
#include "Scenes/Pickers/TagDropdownView.h"
#include "Scenes/Pickers/TagView.h"
#include "Scenes/Pickers/TaskDropdownView.h"
#include "Scenes/Pickers/TaskView.h"
#include "Scenes/_Components/ControlTheme.h"
#include "Scenes/_Components/HourvaneLoaderView.h"
#include "Scenes/_Components/InfoPopover.h"

#include <QDir>
#include <QPainter>

using hv::CustomField;
using hv::CustomFieldPresentation;
using hv::CustomFieldType;
using hv::CustomFieldValue;
using hv::HourvaneComboBox;
using hv::test::checkedLabels;
using hv::test::rowLabels;
using hv::test::rowNamed;

namespace {

// Pictures of the pickers and forms for a person to look at, in the light and the dark theme, with their open
// lists and popovers drawn where they stand on screen.
class PickerScreenshotTest : public hv::test::ThemedScreenshotTest<hv::test::PickerTest> {
protected:
    void save(const QString &name, const QList<QWidget *> &popups = {}) { savePicture(name, popups); }

    // The picker alone in the window, shown, with at least the given rows loaded.
    HourvaneComboBox *showPicker(hv::PickerView *picker, qsizetype rows) {
        layout->addWidget(picker);
        // The stretch takes up the spare height, so the picker stays at the top at its own height.
        layout->addStretch(1);
        window->resize(340, 80);
        show();
        HourvaneComboBox *box = picker->comboBox();
        // The count is a floor and includes group headers and a "No ..." row, because rowLabels()
        // lists those too. EXPECT is used here because the ASSERT macros return without a value
        // and so don't compile in a function that returns one.
        EXPECT_TRUE(settle([&] { return rowLabels(box).size() >= rows; }));
        return box;
    }

    // The picture of the picker with its list open, once no load is under way.
    void saveOpen(HourvaneComboBox *box, const QString &name) {
        // A choice made just before can start a reload, as it does in the project picker, so the
        // loader must be gone before the list is opened or it would be in the picture. A failed
        // ASSERT leaves only this helper, not the test that called it.
        ASSERT_TRUE(settle([&] { return box->dropdown()->controller()->loader()->isHidden(); }));
        box->dropdown()->open();
        ASSERT_TRUE(settle([&] { return box->dropdown()->isShown(); }));
        save(name, {box->dropdown()->popover()});
    }

    // The project picker over the seeded projects, shown, its first page loaded.
    HourvaneComboBox *showProjectPicker() {
        seedProjects();
        // Seven projects and the "No project" row make eight, so waiting for nine means that group
        // headers have been laid out as well.
        return showPicker(new hv::ProjectDropdownView(provider.get(), "No project", std::nullopt, nullptr,
                                                      [](hv::HourvaneDropdown::AddProposal) {}),
                          9);
    }

    // Fills the model with two clients and seven projects, two of them favourites. It must run
    // before the picker is made, because the picker starts loading without further prompting and
    // would otherwise see an empty workspace.
    void seedProjects() {
        changeSettings([](auto &settings) { settings.projectFavorites = true; });
        const QString acme = model.addClient("w1", "Acme Corporation").value("id").toString();
        const QString globex = model.addClient("w1", "Globex").value("id").toString();
        const auto add = [&](const QString &project, const std::optional<QString> &client, const QString &color) {
            // The returned JSON is a copy, so the colour has to be written into the model's own
            // last entry to reach the picker. The copy is used only for the id.
            QJsonObject json = model.addProject("w1", project, client);
            model.projects.last().insert("color", color);
            return json.value("id").toString();
        };
        model.favoriteProjectIds << add("Website redesign", acme, "#E91E63");
        model.favoriteProjectIds << add("Support", std::nullopt, "#689F38");
        add("Internal meetings", std::nullopt, "#8D6E63");
        add("Mobile app", acme, "#5C6BC0");
        add("Brand guidelines", acme, "#FF5722");
        add("Data migration", globex, "#039BE5");
        add("Quarterly report", globex, "#009688");
    }
};

TEST_P(PickerScreenshotTest, ProjectPickerWithFavouritesAndClients) {
    HourvaneComboBox *box = showProjectPicker();
    // The choice goes straight to the delegate, without a click on the row, so the list is still
    // closed when saveOpen() opens it.
    box->delegate()->comboBoxDidSelect(box, rowNamed(box, "Mobile app"));
    saveOpen(box, "picker-project");
}

TEST_P(PickerScreenshotTest, ProjectPickerSearchWithoutResultProposesTheProject) {
    HourvaneComboBox *box = showProjectPicker();
    type(box, "Zebra crossing");
    // Both conditions are needed: until the search is answered the list still holds the projects,
    // and an empty list alone doesn't show that there is a popover to draw.
    ASSERT_TRUE(settle([&] { return rowLabels(box).isEmpty() && box->dropdown()->isShown(); }));
    save("picker-project-no-result", {box->dropdown()->popover()});
}

TEST_P(PickerScreenshotTest, CreateProjectFormWithTheColourPalette) {
    model.addClient("w1", "Acme Corporation");
    // The form has a switch for public projects only with this feature, and the feature must be
    // set before the form is built.
    setFeatures({"PRIVATE_PROJECT_ACCESS"});
    auto *form = new hv::ProjectView(
        provider.get(), "Website redesign", [](const hv::Project &) {}, [] {});
    // The form starts with a colour of its own from the primary ones. A set colour keeps the
    // pictures, and the swatch that is marked as chosen, independent of that start.
    form->setColor("#5C6BC0");
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(form);
    window->resize(320, 10);
    show();
    // The height of 10 is only a start. Once the window is shown, adjustSize() fits it to what the
    // form asks for.
    window->adjustSize();
    save("form-create-project");
    QTest::mouseClick(form->colorButton(), Qt::LeftButton);
    ASSERT_TRUE(settle([&] { return form->colorPopover()->isVisible(); }));
    save("form-create-project-palette", {form->colorPopover()});
    // From the keyboard: the ring on the swatch the keyboard is on, one along from the chosen one.
    form->colorPopover()->hide();
    // The popover was last opened by a click, which leaves the ring off. Focusing the button as
    // Tab does and pressing Space opens it from the keyboard instead.
    form->colorButton()->setFocus(Qt::TabFocusReason);
    QTest::keyClick(form->colorButton(), Qt::Key_Space);
    ASSERT_TRUE(settle([&] { return form->colorPopover()->isVisible(); }));
    // The key goes to whatever holds the focus, which is the chosen swatch once the popover is
    // open. From #5C6BC0, the third swatch, Right moves the ring to the fourth without choosing
    // it.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
    // Nothing observable marks the end of the repaint, so the event loop simply runs for a moment
    // before the picture.
    hv::test::spinFor(20);
    save("form-create-project-palette-keyboard", {form->colorPopover()});
}

TEST_P(PickerScreenshotTest, CreateClientFormOverTheProjectForm) {
    auto *form = new hv::ProjectView(
        provider.get(), "Website redesign", [](const hv::Project &) {}, [] {});
    layout->addWidget(form, 0, Qt::AlignCenter);
    window->resize(400, 260);
    show();
    HourvaneComboBox *clients = form->clientPicker()->comboBox();
    clients->setStringValue("Initech");
    // Choosing the proposal creates the client form within the call, which is why the next line
    // asserts without waiting.
    clients->delegate()->comboBoxDidChooseAddProposal(clients);
    ASSERT_NE(form->clientForm(), nullptr);
    hv::test::spinFor(300); // the card fades in
    save("form-create-client-over-project");
}

TEST_P(PickerScreenshotTest, TaskPickerWithAChosenTask) {
    const QString website = model.addProject("w1", "Website redesign").value("id").toString();
    for (const char *name : {"Design review", "implementation", "QA pass", "Content writing", "Launch"}) {
        model.addTask("w1", website, name);
    }
    hv::Project project;
    // The id must be the one the model gave out, since the tasks were added under it.
    project.id = website;
    project.workspaceId = "w1";
    project.name = "Website redesign";
    HourvaneComboBox *box = showPicker(new hv::TaskDropdownView(provider.get(), "No task", std::nullopt, project,
                                                                nullptr, [](hv::HourvaneDropdown::AddProposal) {}),
                                       6);
    box->delegate()->comboBoxDidSelect(box, rowNamed(box, "implementation"));
    saveOpen(box, "picker-task");
}

TEST_P(PickerScreenshotTest, TagPickerWithChosenTags) {
    QList<hv::Tag> chosen;
    for (const char *name : {"Billable", "client meeting", "Deep work", "Overtime", "Research", "Urgent"}) {
        // The chosen tags are read back from the model's JSON, so they are the same tags as the
        // ones the service lists, ids included.
        const hv::Tag tag = hv::Tag::fromJson(model.addTag("w1", name));
        if (tag.name == "Urgent" || tag.name == "Deep work") {
            chosen.append(tag);
        }
    }
    HourvaneComboBox *box = showPicker(new hv::TagDropdownView(provider.get(), "Select tags", chosen, nullptr,
                                                               [](hv::HourvaneDropdown::AddProposal) {}),
                                       6);
    saveOpen(box, "picker-tag");
}

TEST_P(PickerScreenshotTest, CreateTagAndTaskForms) {
    auto *tagForm = new hv::TagView(
        provider.get(), "Urgent", [](const hv::Tag &) {}, [] {});
    hv::Project project;
    project.id = "p1";
    project.name = "Website redesign";
    auto *taskForm = new hv::TaskView(
        provider.get(), "Design review", project, [](const hv::Project::Task &) {}, [] {});
    taskForm->setEstimateText("2.5");
    taskForm->incrementEstimate();
    layout->setContentsMargins(0, 0, 0, 0);
    for (QWidget *form : {static_cast<QWidget *>(tagForm), static_cast<QWidget *>(taskForm)}) {
        // A widget hidden explicitly stays hidden when its window is shown. Without this both
        // forms would appear at once, one above the other.
        form->hide();
        layout->addWidget(form);
    }
    window->resize(320, 10);
    show();
    for (const auto &[form, name] : {std::pair<QWidget *, QString>(tagForm, "form-create-tag"),
                                     std::pair<QWidget *, QString>(taskForm, "form-create-task")}) {
        tagForm->setVisible(form == tagForm);
        taskForm->setVisible(form == taskForm);
        // The layout leaves hidden widgets out, so the window shrinks or grows to the one form
        // that is visible in this round.
        window->adjustSize();
        save(name);
    }
}

TEST_P(PickerScreenshotTest, CustomFieldEditors) {
    // Builds a visible field whose value is given as the workspace default. The options stay empty
    // except for the two selection types.
    const auto make = [](const QString &id, const QString &name, CustomFieldType type, CustomFieldValue value,
                         QStringList options = {}) {
        CustomField field;
        field.id = id;
        field.name = name;
        field.type = type;
        field.status = hv::CustomFieldStatus::visible;
        field.placeholder = "Choose";
        field.allowedValues = options;
        field.workspaceDefaultValue = value;
        return field;
    };
    // Each row is bound to its element by reference, so elements must not move when more are
    // added: a std::list guarantees that, a vector would not. The list is static because the rows
    // live until TearDown() destroys the window, after the test body and its locals are gone.
    static std::list<CustomFieldPresentation> presentations;
    // The second theme runs in the same process and finds the first one's elements here. The rows
    // bound to them went with the earlier window.
    presentations.clear();
    const auto add = [&](CustomField field, bool included, bool required = false) {
        field.isRequired = required;
        presentations.push_back(*CustomFieldPresentation::make(field, included, std::nullopt));
        auto *row = new hv::CustomFieldView(hv::Binding<CustomFieldPresentation>::to(presentations.back()), false);
        layout->addWidget(row);
        return row;
    };
    // The one row that is required, empty and not included, next to rows that carry a value.
    add(make("1", "Cost centre", CustomFieldType::text, CustomFieldValue::string()), false, true);
    auto *ticket = add(make("2", "Ticket", CustomFieldType::text, CustomFieldValue::string("HV-1024")), true);
    Q_UNUSED(ticket);
    add(make("3", "Kilometres", CustomFieldType::number, CustomFieldValue::double_(12.5)), true);
    add(make("4", "Specification", CustomFieldType::link,
             CustomFieldValue::string("https://hourvane.example/specs/timer")),
        true);
    add(make("5", "Reference", CustomFieldType::link, CustomFieldValue::string()), true);
    add(make("6", "Overtime", CustomFieldType::switch_, CustomFieldValue::bool_(true)), true);
    add(make("7", "Priority", CustomFieldType::singleSelection, CustomFieldValue::string("High"),
             {"Low", "Normal", "High"}),
        true, true);
    auto *phases =
        add(make("8", "Phases", CustomFieldType::multipleSelection,
                 CustomFieldValue::array(QStringList{"Design", "Review"}), {"Discovery", "Design", "Build", "Review"}),
            true);
    layout->addStretch(1);
    window->resize(460, 420);
    show();
    save("custom-fields");

    HourvaneComboBox *box = phases->optionPicker()->comboBox();
    // Opened only after the first picture, which therefore shows all the editors with the list
    // closed.
    box->dropdown()->open();
    ASSERT_TRUE(settle([&] { return box->dropdown()->isShown(); }));
    save("custom-field-options", {box->dropdown()->popover()});
}

// Bool() gives false and then true, so a test is reported as, for example,
// Themes/PickerScreenshotTest.TagPickerWithChosenTags/Dark.
INSTANTIATE_TEST_SUITE_P(Themes, PickerScreenshotTest, ::testing::Bool(),
                         [](const auto &info) { return info.param ? "Dark" : "Light"; });

} // namespace

// Every key of the pickers and forms that is not itself the text a user reads has a text in the string table,
// so no brace or bare identifier reaches the screen.
TEST(PickerTexts, KeysWithBracesOrFormatsHaveATextInTheStringTable) {
    const char *keys[] = {"Create new {client}",
                          "Create new {project}",
                          "{client} name",
                          "{project} name",
                          "Add {client}",
                          "Add {project}",
                          "No {client}",
                          "No client",
                          "No project",
                          "Create project",
                          "Project with the same name and client already exists",
                          "Create new {task}",
                          "{task} name",
                          "Add {task}",
                          "No {task}",
                          "No task",
                          "Create task",
                          "Task with the same name already exists"};
    for (const char *key : keys) {
        const QString text = hv::localized(key);
        // A text equal to its key counts as having no entry, so keys that already read like plain
        // English, such as "No client", need a different text too.
        EXPECT_NE(text, key);
        EXPECT_FALSE(text.contains(u'{')) << key;
        // Each text must hold a percent sign, the start of a format placeholder, even where the
        // key has no brace.
        EXPECT_TRUE(text.contains(u'%')) << key;
    }
    // This key is a bare identifier, so its exact text is checked instead.
    EXPECT_EQ(hv::localized("abbreviation.hour"), "h");
}
