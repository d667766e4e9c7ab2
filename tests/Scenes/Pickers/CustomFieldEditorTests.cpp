/*
 * Checks custom field editing from the plain rules up to the widgets. The presentation, number and
 * link rules are called directly with tables of cases. The row tests bind a CustomFieldView to a
 * presentation held by the fixture, act through clicks, keys or the combo box delegate, and read
 * the value and source back from that presentation. When a test writes to the presentation itself,
 * it calls reload() before it looks at what the row draws. The link tests also record alerts and
 * opened addresses.
 */
#include "Scenes/Pickers/PickersTestSupport.h"
#include "Scenes/_Components/ControlsTestSupport.h"

#include "Scenes/Pickers/CustomFieldDropdownView.h"
#include "Scenes/Pickers/CustomFieldLinkView.h"
#include "Scenes/Pickers/CustomFieldPresentation.h"
#include "Scenes/Pickers/CustomFieldView.h"
#include "Scenes/Pickers/FormButton.h"
#include "Scenes/_Components/GroupBoxRow.h"
#include "Scenes/_Components/PillScrollView.h"
#include "Scenes/_Components/TextFieldWithStepper.h"
#include "Scenes/_Components/VersionedTextField.h"

#include <QAbstractButton>
#include <QDesktopServices>

using hv::Binding;
using hv::CustomField;
using hv::CustomFieldPresentation;
using hv::CustomFieldProjectDefaultValue;
using hv::CustomFieldSource;
using hv::CustomFieldStatus;
using hv::CustomFieldType;
using hv::CustomFieldValue;
using hv::HourvaneComboBox;
using hv::TimeEntryCustomField;

// Stands for the desktop's handler of addresses, so no browser starts.
class LinkOpener : public QObject {
    Q_OBJECT
public:
    QList<QUrl> urls;
public slots:
    // QDesktopServices calls this slot by name, so it has to match the "open" given to
    // setUrlHandler and take a QUrl.
    void open(const QUrl &url) { urls.append(url); }
};

namespace {

// Tests that update or merge entries match on the id cf1, and the single choice test expects this
// placeholder in its box. Allowed values, project defaults and the required flag are left for the
// test to set.
CustomField field(CustomFieldType type, CustomFieldValue workspaceDefault = CustomFieldValue::string(),
                  CustomFieldStatus status = CustomFieldStatus::visible) {
    CustomField f;
    f.id = "cf1";
    f.workspaceId = "w1";
    f.name = "Ticket";
    f.placeholder = "Ticket number";
    f.type = type;
    f.status = status;
    f.workspaceDefaultValue = workspaceDefault;
    return f;
}

CustomFieldProjectDefaultValue projectDefault(const QString &projectId, CustomFieldStatus status,
                                              CustomFieldValue value) {
    return {projectId, status, value};
}

// MARK: - Presentation

TEST(CustomFieldPresentation, TheProjectsDefaultComesBeforeTheWorkspacesAndItsStatusDecides) {
    struct Case {
        const char *name;
        CustomFieldStatus fieldStatus;
        QList<CustomFieldProjectDefaultValue> defaults;
        std::optional<QString> projectId;
        std::optional<CustomFieldSource> source; // none: no presentation
        // Compared only when a source is expected; rows without a presentation carry an absent
        // text as filler.
        CustomFieldValue value;
    };
    const auto text = [](std::optional<QString> p = std::nullopt) { return CustomFieldValue::string(p); };
    // Each row runs with the workspace default "ws". An empty project default shows that value and
    // source are settled separately: the project gives "", so the value falls back to "ws" while
    // the source stays project. With two defaults for p1, the invisible second one would remove
    // the presentation if it were used. The default with an empty project id is inactive for the
    // same reason: if "no project" matched it, no presentation would come out.
    const Case cases[] = {
        {"workspace default without a project default",
         CustomFieldStatus::visible,
         {},
         "p1",
         CustomFieldSource::workspace,
         text("ws")},
        {"inactive field", CustomFieldStatus::inactive, {}, "p1", std::nullopt, text()},
        {"invisible field", CustomFieldStatus::invisible, {}, std::nullopt, std::nullopt, text()},
        {"project default of an invisible field",
         CustomFieldStatus::invisible,
         {projectDefault("p1", CustomFieldStatus::visible, text("proj"))},
         "p1",
         CustomFieldSource::project,
         text("proj")},
        {"inactive project default of a visible field",
         CustomFieldStatus::visible,
         {projectDefault("p1", CustomFieldStatus::inactive, text("proj"))},
         "p1",
         std::nullopt,
         text()},
        {"the first of two project defaults",
         CustomFieldStatus::visible,
         {projectDefault("p1", CustomFieldStatus::visible, text("first")),
          projectDefault("p1", CustomFieldStatus::invisible, text("second"))},
         "p1",
         CustomFieldSource::project,
         text("first")},
        {"an empty project default falls back",
         CustomFieldStatus::visible,
         {projectDefault("p1", CustomFieldStatus::visible, text(""))},
         "p1",
         CustomFieldSource::project,
         text("ws")},
        {"no project uses no project default",
         CustomFieldStatus::visible,
         {projectDefault("", CustomFieldStatus::inactive, text("empty id"))},
         std::nullopt,
         CustomFieldSource::workspace,
         text("ws")},
        {"another project's default",
         CustomFieldStatus::visible,
         {projectDefault("p2", CustomFieldStatus::visible, text("other"))},
         "p1",
         CustomFieldSource::workspace,
         text("ws")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        CustomField f = field(CustomFieldType::text, text("ws"), c.fieldStatus);
        f.projectDefaultValues = c.defaults;
        // Inclusion is passed through and must not influence which default is chosen, so each case
        // runs with both values.
        for (const bool included : {false, true}) {
            const auto presentation = CustomFieldPresentation::make(f, included, c.projectId);
            // Stops the test on a mismatch, so the source is not dereferenced below when the case
            // has none.
            ASSERT_EQ(presentation.has_value(), c.source.has_value());
            if (presentation) {
                EXPECT_EQ(presentation->source, *c.source);
                EXPECT_EQ(presentation->value, c.value);
                EXPECT_EQ(presentation->isIncludedInTimeEntry, included);
            }
        }
    }
}

TEST(CustomFieldPresentation, OptionsTakeTheEntrysValuesAndMergeBack) {
    CustomField f = field(CustomFieldType::multipleSelection, CustomFieldValue::array());
    f.allowedValues = {"b", "a", "b", "c", "a"};
    // Dereferenced without a check, which holds because a visible field without a project yields a
    // presentation.
    CustomFieldPresentation presentation = *CustomFieldPresentation::make(f, false, std::nullopt);
    // Repeats are dropped and the first occurrence sets the order: b, a, b, c, a becomes b, a, c.
    EXPECT_EQ(presentation.options(), QStringList({"b", "a", "c"}));

    presentation.update({});
    EXPECT_FALSE(presentation.isIncludedInTimeEntry);
    // The item with another id is passed over. Of the two cf1 items the later one decides, so the
    // value ends as the absent list from the entry and not as "a" from the project.
    presentation.update({{"other", CustomFieldSource::entry, CustomFieldValue::array(QStringList{"x"})},
                         {"cf1", CustomFieldSource::project, CustomFieldValue::array(QStringList{"a"})},
                         {"cf1", CustomFieldSource::entry, CustomFieldValue::array()}});
    EXPECT_TRUE(presentation.isIncludedInTimeEntry);
    EXPECT_EQ(presentation.source, CustomFieldSource::entry);
    EXPECT_EQ(presentation.value, CustomFieldValue::array());

    // This stored value belongs to a field without a presentation; merging must keep it, or saving
    // an entry would lose it.
    const QList<TimeEntryCustomField> stored{{"gone", CustomFieldSource::entry, CustomFieldValue::string("kept")}};
    EXPECT_EQ(CustomFieldPresentation::merged({}, stored), stored);
    CustomFieldPresentation twice = presentation;
    // The same field given twice yields one item: the kept "gone" value comes first, then a single
    // cf1.
    const auto merged = CustomFieldPresentation::merged({presentation, twice}, stored);
    ASSERT_EQ(merged.size(), 2);
    EXPECT_EQ(merged.at(0).value, CustomFieldValue::string("kept"));
    EXPECT_EQ(merged.at(1).id, "cf1");
    // A stored value is replaced by its presentation's, included or not.
    CustomFieldPresentation notIncluded = presentation;
    notIncluded.isIncludedInTimeEntry = false;
    notIncluded.value = CustomFieldValue::array(QStringList{"c"});
    const auto replaced = CustomFieldPresentation::merged(
        {notIncluded}, {{"cf1", CustomFieldSource::entry, CustomFieldValue::array(QStringList{"a"})}});
    ASSERT_EQ(replaced.size(), 1);
    EXPECT_EQ(replaced.first().value, CustomFieldValue::array(QStringList{"c"}));
}

// MARK: - Row editor

class CustomFieldRowTest : public hv::test::ControlsTest {
protected:
    // Requires a field that yields a presentation without a project, as the result is
    // dereferenced. The presentation is set before the binding is made to it. A later call assigns
    // into the same optional, so rows made earlier in the test share the new value.
    hv::CustomFieldView *makeRow(CustomField f, bool included, bool disabled = false) {
        presentation = *CustomFieldPresentation::make(f, included, std::nullopt);
        auto *row = new hv::CustomFieldView(Binding<CustomFieldPresentation>::to(*presentation), disabled);
        layout->addWidget(row);
        return row;
    }
    // Empty until makeRow() fills it, so a test may dereference it only after that call.
    std::optional<CustomFieldPresentation> presentation;
};

TEST_F(CustomFieldRowTest, TheAddRowIncludesTheFieldWithItsDefaultAndSource) {
    CustomField f = field(CustomFieldType::text, CustomFieldValue::string("ABC-1"));
    f.isRequired = true;
    auto *row = makeRow(f, false);
    show();
    EXPECT_EQ(row->row()->subtitleText(), "Add this custom field on this time entry");
    EXPECT_TRUE(row->row()->isRequired());
    // While the field is not included, control() is the control that adds it.
    QTest::mouseClick(row->control(), Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_TRUE(presentation->isIncludedInTimeEntry);
    // Adding the field takes over the default and its source; the source turns to entry only with
    // the edit further down.
    EXPECT_EQ(presentation->source, CustomFieldSource::workspace);
    // control() is asked again because adding the field has put a text field in the place of the
    // add control.
    auto *text = qobject_cast<hv::VersionedTextField *>(row->control());
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->text(), "ABC-1");

    // Clearing the text stores an empty text, which the required check counts as empty.
    text->setFocus();
    text->selectAll();
    QTest::keyClick(text, Qt::Key_Backspace);
    EXPECT_EQ(presentation->value, CustomFieldValue::string(""));
    EXPECT_EQ(presentation->source, CustomFieldSource::entry);
    EXPECT_TRUE(presentation->value.isEmpty());

    // makeRow() starts over with a field that is not included, so the control checked here is the
    // disabled add control.
    auto *disabled = makeRow(f, false, true);
    EXPECT_FALSE(disabled->control()->isEnabled());
}

TEST(CustomFieldNumber, ShownAndTypedNumbers) {
    const auto number = [](std::optional<double> p = std::nullopt) { return CustomFieldValue::double_(p); };
    // The flag selects the form used while the field has the keyboard: 12 reads "12.0" without it
    // and "12" with it. A number with a fraction keeps it, and an absent number gives an empty
    // text.
    EXPECT_EQ(hv::numberFieldText(number(12), false), "12.0");
    EXPECT_EQ(hv::numberFieldText(number(12), true), "12");
    EXPECT_EQ(hv::numberFieldText(number(12.5), true), "12.5");
    EXPECT_EQ(hv::numberFieldText(number(0.1), false), "0.1");
    EXPECT_EQ(hv::numberFieldText(number(), false), "");
    // A comma counts as the decimal separator, so "1,5" is 1.5. Spaces around the number are
    // accepted, but a tab or a space inside it is not. Text with both separators, trailing letters
    // or "inf" gives no number, while an exponent is read: "-2e3" is -2000.
    const std::pair<const char *, std::optional<double>> typed[] = {
        {"1,5", 1.5},       {" 7 ", 7.0},      {"\t7", std::nullopt},   {"7a", std::nullopt}, {"1.000,5", std::nullopt},
        {"", std::nullopt}, {"-2e3", -2000.0}, {"1 000", std::nullopt}, {"inf", std::nullopt}};
    for (const auto &[text, expected] : typed) {
        EXPECT_EQ(hv::typedNumber(text), expected) << text;
    }
}

TEST_F(CustomFieldRowTest, TheNumberRowStoresTypedNumbersAndItsStepsChangeTheValueAlone) {
    auto *row = makeRow(field(CustomFieldType::number, CustomFieldValue::double_()), true);
    show();
    hv::TextFieldWithStepper *number = row->numberField();
    ASSERT_NE(number, nullptr);
    // The field must not have the keyboard here, or the text would take the short form "1" instead
    // of "1.0".
    number->field()->clearFocus();
    // The point lies near the top of the stepper, which steps up. An absent number counts as 0, so
    // one step gives 1.0.
    QTest::mouseClick(number->stepper(), Qt::LeftButton, {}, QPoint(6, 3));
    EXPECT_EQ(presentation->value, CustomFieldValue::double_(1.0));
    // A step leaves the source alone, unlike typing, which sets it to entry below.
    EXPECT_EQ(presentation->source, CustomFieldSource::workspace);
    EXPECT_EQ(number->text(), "1.0");

    // While the field has the keyboard a whole number shows without its fraction.
    number->field()->setFocus();
    EXPECT_EQ(number->text(), "1");
    // With everything selected, the typed text replaces the "1" instead of being added to it.
    number->field()->selectAll();
    QTest::keyClicks(number->field(), "2,5");
    EXPECT_EQ(presentation->value, CustomFieldValue::double_(2.5));
    EXPECT_EQ(presentation->source, CustomFieldSource::entry);
    // The added letter makes the whole text unreadable as a number, so the value becomes absent
    // and does not stay at 2.5.
    QTest::keyClicks(number->field(), "x");
    EXPECT_EQ(presentation->value, CustomFieldValue::double_());
}

TEST_F(CustomFieldRowTest, TheSwitchRowStoresItsState) {
    auto *row = makeRow(field(CustomFieldType::switch_, CustomFieldValue::bool_()), true);
    show();
    auto *toggle = qobject_cast<QAbstractButton *>(row->control());
    ASSERT_NE(toggle, nullptr);
    // An absent state shows as off, so the first click stores true.
    EXPECT_FALSE(toggle->isChecked());
    QTest::mouseClick(toggle, Qt::LeftButton);
    EXPECT_EQ(presentation->value, CustomFieldValue::bool_(true));
    EXPECT_EQ(presentation->source, CustomFieldSource::entry);
}

// MARK: - Option picker

TEST_F(CustomFieldRowTest, ASingleChoiceTogglesItsOptionAndClosesTheList) {
    CustomField f = field(CustomFieldType::singleSelection, CustomFieldValue::string());
    // Red and RED differ only in case and have to remain two options; choosing Red must not check
    // RED as well.
    f.allowedValues = {"Red", "Green", "RED"};
    auto *row = makeRow(f, true);
    show();
    hv::CustomFieldDropdownView *picker = row->optionPicker();
    HourvaneComboBox *box = picker->comboBox();
    EXPECT_EQ(box->placeholder(), "Ticket number");
    // Opened first so that the closing caused by the choice can be observed.
    box->dropdown()->open();
    box->delegate()->comboBoxDidSelect(box, hv::test::rowNamed(box, "Red"));
    EXPECT_EQ(presentation->value, CustomFieldValue::string("Red"));
    EXPECT_EQ(presentation->source, CustomFieldSource::entry);
    EXPECT_FALSE(box->dropdown()->isShown());
    EXPECT_EQ(box->stringValue(), "Red");
    EXPECT_EQ(hv::test::checkedLabels(box), QStringList({"Red"}));

    // The search respects case: "re" is found in Green, but neither in Red nor in RED.
    box->setStringValue("re");
    box->delegate()->comboBoxDidRequestSearch(box);
    EXPECT_EQ(hv::test::rowLabels(box), QStringList({"Green"}));
    // A choice also ends the search, so the full list is back afterwards.
    box->delegate()->comboBoxDidSelect(box, hv::test::rowNamed(box, "Green"));
    EXPECT_EQ(hv::test::rowLabels(box), QStringList({"Red", "Green", "RED"}));
    // Choosing the current option again takes it back, which leaves an absent text and not an
    // empty one.
    box->delegate()->comboBoxDidSelect(box, hv::test::rowNamed(box, "Green"));
    EXPECT_EQ(presentation->value, CustomFieldValue::string());
    EXPECT_EQ(box->stringValue(), "");
}

TEST_F(CustomFieldRowTest, SeveralChoicesKeepTheOptionOrderWithUnknownValuesLastAndShowAsPills) {
    CustomField f = field(CustomFieldType::multipleSelection, CustomFieldValue::array());
    // The repeated A gives a single row in the list.
    f.allowedValues = {"A", "B", "A", "C"};
    auto *row = makeRow(f, true);
    show();
    HourvaneComboBox *box = row->optionPicker()->comboBox();
    EXPECT_EQ(hv::test::rowLabels(box), QStringList({"A", "B", "C"}));
    EXPECT_FALSE(row->pills()->isVisible());
    box->dropdown()->open();
    // C is chosen before A, yet the stored list reads A, C, because it follows the order of the
    // options and not that of the clicks.
    for (const char *option : {"C", "A"}) {
        box->delegate()->comboBoxDidSelect(box, hv::test::rowNamed(box, option));
    }
    // Unlike a single choice, the list stays open for further choices.
    EXPECT_TRUE(box->dropdown()->isShown());
    EXPECT_EQ(presentation->value, CustomFieldValue::array(QStringList{"A", "C"}));
    EXPECT_EQ(hv::test::checkedLabels(box), QStringList({"A", "C"}));
    // The chosen values appear as pills, so the box keeps its text empty.
    EXPECT_EQ(box->stringValue(), "");
    EXPECT_EQ(row->pills()->pillCount(), 2);

    // A value the field no longer offers stays, after the known ones.
    presentation->value = CustomFieldValue::array(QStringList{"Z", "C"});
    // Z, C plus B gives B, C, Z. The test has written the value without a reload, so the choice
    // has to start from the bound value and not from what the row drew last.
    box->delegate()->comboBoxDidSelect(box, hv::test::rowNamed(box, "B"));
    EXPECT_EQ(presentation->value, CustomFieldValue::array(QStringList{"B", "C", "Z"}));

    // The remove control of a pill takes out every occurrence of its value.
    presentation->value = CustomFieldValue::array(QStringList{"C", "B", "C"});
    // The pills are drawn anew from the value written above. Repeats are not folded here: C, B, C
    // gives three pills.
    row->reload();
    ASSERT_EQ(row->pills()->removeButtons().size(), 3);
    // The first pill is a C, so both C go and B remains. The result is awaited, which also covers
    // a removal that is carried out by the event loop.
    QTest::mouseClick(row->pills()->removeButtons().first(), Qt::LeftButton);
    ASSERT_TRUE(
        hv::test::spinUntil([&] { return presentation->value == CustomFieldValue::array(QStringList{"B"}); }, 2000));

    auto *disabled = makeRow(f, true, true);
    // Written after makeRow(), since that call replaces the presentation, and then drawn by the
    // reload.
    presentation->value = CustomFieldValue::array(QStringList{"A"});
    disabled->reload();
    EXPECT_TRUE(disabled->pills()->removeButtons().isEmpty());
    EXPECT_FALSE(disabled->optionPicker()->comboBox()->isEnabled());
}

TEST_F(CustomFieldRowTest, AChoiceOnAValueOfAnotherKindOnlyMarksTheFieldEdited) {
    // The default is a number although the field offers texts, so the value's kind does not fit
    // the picker.
    CustomField f = field(CustomFieldType::singleSelection, CustomFieldValue::double_(3));
    f.allowedValues = {"Red"};
    auto *row = makeRow(f, false);
    row->reload();
    // Sets the inclusion directly instead of clicking the add control; the reload then gives the
    // row its option picker while the value is still 3.
    presentation->isIncludedInTimeEntry = true;
    row->reload();
    HourvaneComboBox *box = row->optionPicker()->comboBox();
    box->delegate()->comboBoxDidSelect(box, hv::test::rowNamed(box, "Red"));
    // The choice does not convert or replace a value of another kind: 3 stays, and only the source
    // moves to entry.
    EXPECT_EQ(presentation->value, CustomFieldValue::double_(3));
    EXPECT_EQ(presentation->source, CustomFieldSource::entry);
}

// MARK: - Link editor

class CustomFieldLinkTest : public CustomFieldRowTest {
protected:
    void SetUp() override {
        CustomFieldRowTest::SetUp();
        hv::AlertService::shared().setPresenter(&alerts);
        QDesktopServices::setUrlHandler("https", &opened, "open");
        QDesktopServices::setUrlHandler("http", &opened, "open");
        // File addresses are expected to be refused; the handler is there so that one that got
        // through would be recorded and not reach the desktop.
        QDesktopServices::setUrlHandler("file", &opened, "open");
    }
    void TearDown() override {
        // The handlers are registered for the whole process, so they are removed here to keep
        // later tests from inheriting them.
        for (const char *scheme : {"https", "http", "file"}) {
            QDesktopServices::unsetUrlHandler(scheme);
        }
        hv::AlertService::shared().setPresenter(nullptr);
        CustomFieldRowTest::TearDown();
    }

    // The field is made as included, so the row starts with the link editor and not with the add
    // control.
    hv::CustomFieldLinkView *makeLink(CustomFieldValue value, bool disabled = false) {
        return makeRow(field(CustomFieldType::link, value), true, disabled)->linkView();
    }

    // Types the text and moves the keyboard away, as leaving the field does.
    void enter(hv::CustomFieldLinkView *link, const QString &text) {
        link->textField()->setFocus();
        // Typing replaces the current text; without the selection it would be inserted into a link
        // already there.
        link->textField()->selectAll();
        QTest::keyClicks(link->textField(), text);
        // Return is what ends the edit here. The events are processed afterwards so that work
        // posted by it has run before the caller checks.
        QTest::keyClick(link->textField(), Qt::Key_Return);
        QCoreApplication::processEvents();
    }

    LinkOpener opened;
    hv::test::AlertRecorder alerts;
};

TEST_F(CustomFieldLinkTest, StoresTheLinksThatPassAndRefusesTheOthers) {
    const std::pair<const char *, std::optional<QString>> cases[] = {
        {"a.b", "https://a.b"},        {"http://a.b", "http://a.b"}, {"https://a.b/c?d=e", "https://a.b/c?d=e"},
        {"abc", std::nullopt},         {"abc.", std::nullopt},       {".abc", std::nullopt},
        {"https://abc", std::nullopt}, {"a b.c", std::nullopt}};
    for (const auto &[typed, stored] : cases) {
        EXPECT_EQ(hv::storedLink(typed), stored) << typed;
    }

    auto *link = makeLink(CustomFieldValue::string());
    show();
    // Without a stored link there is nothing to show as a button, so the view starts in editing.
    EXPECT_TRUE(link->isEditing());
    enter(link, "abc");
    ASSERT_TRUE(hv::test::spinUntil([&] { return alerts.alerts.size() == 1; }, 2000));
    EXPECT_EQ(alerts.alerts.first().message, "Link format is not valid.");
    EXPECT_EQ(alerts.alerts.first().title, "");
    // A refused text is dropped and the view returns to the stored value. That is absent here, so
    // the field is empty and editing goes on.
    EXPECT_TRUE(link->isEditing());
    EXPECT_EQ(link->textField()->text(), "");
    EXPECT_EQ(presentation->value, CustomFieldValue::string());

    enter(link, "hourvane.example/timer");
    EXPECT_FALSE(link->isEditing());
    EXPECT_EQ(presentation->value, CustomFieldValue::string("https://hourvane.example/timer"));
    EXPECT_EQ(presentation->source, CustomFieldSource::entry);
    EXPECT_EQ(link->linkButton()->text(), "https://hourvane.example/timer");

    QTest::mouseClick(link->linkButton(), Qt::LeftButton);
    ASSERT_EQ(opened.urls.size(), 1);
    EXPECT_EQ(opened.urls.first(), QUrl("https://hourvane.example/timer"));

    // An invalid edit brings the stored link back.
    QTest::mouseClick(link->editButton(), Qt::LeftButton);
    EXPECT_EQ(link->textField()->text(), "https://hourvane.example/timer");
    enter(link, "nothing");
    // The recorder still holds the first refusal, so the second one brings the count to 2.
    ASSERT_TRUE(hv::test::spinUntil([&] { return alerts.alerts.size() == 2; }, 2000));
    // Editing ends this time, in contrast to the first refusal, because a stored link exists that
    // can be shown again.
    EXPECT_FALSE(link->isEditing());
    EXPECT_EQ(presentation->value, CustomFieldValue::string("https://hourvane.example/timer"));
}

TEST_F(CustomFieldLinkTest, OnlyWebAndMailAddressesAreOpened) {
    // Given as the field's default, the address does not pass through the check for typed links,
    // so the refusal has to come when it is opened.
    auto *link = makeLink(CustomFieldValue::string("file:///etc/passwd"));
    show();
    EXPECT_FALSE(link->isEditing());
    link->openLink();
    ASSERT_TRUE(hv::test::spinUntil([&] { return alerts.alerts.size() == 1; }, 2000));
    // The refusal shows as an alert, and the handler for file addresses has received nothing.
    EXPECT_TRUE(opened.urls.isEmpty());

    auto *disabled = makeLink(CustomFieldValue::string("https://a.b"), true);
    // A disabled view has no edit button at all, so callers have to expect null here.
    EXPECT_EQ(disabled->editButton(), nullptr);
    // A number is not a link that could be shown, so the view falls back to its text field, which
    // is disabled along with the row.
    auto *number = makeLink(CustomFieldValue::double_(2), true);
    EXPECT_TRUE(number->isEditing());
    EXPECT_FALSE(number->textField()->isEnabled());
}

} // namespace

#include "CustomFieldEditorTests.moc"
