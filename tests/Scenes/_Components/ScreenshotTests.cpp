/*
 * Puts each control into a state worth seeing, mostly through real key and mouse events, and saves
 * one picture of it per theme. A test fills the window and layout that its base fixture provides,
 * calls show(), brings about the state and ends with save(). Tests with a list pass the dropdown
 * along, and save() checks that it is open before its popover goes into the picture. The fake
 * delegate ChosenValue stands in for a picker, so that a list has a marked row. The few other
 * assertions guard the state to be pictured, not the look of it.
 */
#include "Scenes/ScreenshotSupport.h"
#include "Scenes/_Components/ControlsTestSupport.h"

#include "Scenes/_Components/ControlTheme.h"
#include "Scenes/_Components/GroupBoxRow.h"
#include "Scenes/_Components/GroupBoxSection.h"
#include "Scenes/_Components/HourvaneComboBox.h"
#include "Scenes/_Components/HourvaneDropdownViewController.h"
#include "Scenes/_Components/HourvaneSearchField.h"
#include "Scenes/_Components/HourvaneSuggestionTextView.h"
#include "Scenes/_Components/PlaceholderTextEditor.h"
#include "Scenes/_Components/TextFieldWithStepper.h"
#include "Scenes/_Components/VersionedTextField.h"

#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>

using hv::GroupBoxRow;
using hv::HourvaneComboBox;
using hv::HourvaneDropdown;
using Item = hv::HourvaneDropdown::Item;

namespace {

// Pictures of the controls for a person to look at, in the light and the dark theme: the window with the open
// lists drawn where they stand on screen.
class ScreenshotTest : public hv::test::ThemedScreenshotTest<hv::test::ControlsTest> {
protected:
    // An assertion leaves only the function it stands in: a closed list fails the test and writes
    // no picture, but the calling test runs on. Without dropdowns the popup list stays empty.
    void save(const QString &name, const QList<HourvaneDropdown *> &open = {}) {
        QList<QWidget *> popups;
        for (const HourvaneDropdown *dropdown : open) {
            ASSERT_TRUE(dropdown->isShown()) << name.toStdString();
            popups << dropdown->popover();
        }
        savePicture(name, popups);
    }

    // Headings take an index like rows do, so index and value drift apart: value 2 sits at index
    // 2, but value 3 at index 4, because the second heading is index 3.
    static QList<Item> pickerRows() {
        return {Item::group("Recent"),
                Item::row(1, HourvaneDropdown::LeadingImage{"circle.fill", QColor("#E91E63")}, "Design review", true),
                Item::row(2, HourvaneDropdown::LeadingImage{"circle.fill", QColor("#03A9F4")}, "Desktop client", true),
                Item::group("All projects"),
                Item::row(3, HourvaneDropdown::LeadingImage{"circle.fill", QColor("#4CAF50")}, "Design system", true),
                Item::row(4, HourvaneDropdown::LeadingImage{"circle.fill", QColor("#9E9E9E")},
                          "Deskside support (archived)", false),
                Item::row(5, HourvaneDropdown::LeadingImage{"circle.fill", QColor("#FF9800")}, "Destination research",
                          true)};
    }
};

// Checks the rows of value 2, as a picker does for its chosen value.
class ChosenValue : public QObject, public hv::HourvaneComboBoxDelegate {
public:
    // The tests drive the box themselves, so the notifications need no answer; only
    // comboBoxIsSelected() has a say in the picture.
    void comboBoxTextDidChange(HourvaneComboBox *) override {}
    void comboBoxDidRequestSearch(HourvaneComboBox *) override {}
    void comboBoxDidBeginEditing(HourvaneComboBox *) override {}
    void comboBoxDidEndEditing(HourvaneComboBox *) override {}
    void comboBoxDidShow(HourvaneComboBox *) override {}
    void comboBoxDidClose(HourvaneComboBox *) override {}
    void comboBoxDidChooseAddProposal(HourvaneComboBox *) override {}
    // A row that carries no int value casts to null and counts as not selected, so any kind of row
    // may be passed in.
    bool comboBoxIsSelected(HourvaneComboBox *, const RowConfig &row) override {
        const auto *value = dynamic_cast<const HourvaneDropdown::ValueRowConfig<int> *>(&row);
        return value && value->value == 2;
    }
    void comboBoxDidSelect(HourvaneComboBox *, const std::shared_ptr<const RowConfig> &) override {}
    void comboBoxDidReachEnd(HourvaneComboBox *) override {}
};

// Shows the list under a field with typed text, with icons, group headings, a checked row, a
// highlighted row and the proposal to add what was typed.
TEST_P(ScreenshotTest, DropdownUnderAField) {
    window->resize(340, 80);
    auto *comboBox = new HourvaneComboBox(HourvaneComboBox::Config::searchable("circle.fill"), window.get());
    ChosenValue chosen;
    comboBox->setDelegate(&chosen);
    comboBox->setPlaceholder(QStringLiteral("Select project"));
    layout->addWidget(comboBox);
    layout->addStretch();
    show();
    comboBox->focus();
    // Typed as a user would, after focus(), since the keys go to the inner field; the add proposal
    // below quotes the same text.
    QTest::keyClicks(comboBox->field(), "Des");
    comboBox->setIconTint(QColor("#03A9F4"));
    comboBox->setItems(pickerRows(), true);
    comboBox->setAddProposal(QStringLiteral("Create new project \"Des\""));
    comboBox->dropdown()->open();
    comboBox->dropdown()->controller()->selectNextRow();
    // In pickerRows() index 2 is "Desktop client", the row that ChosenValue checks. If the
    // highlight lands elsewhere, the test stops here and saves no misleading picture.
    ASSERT_EQ(comboBox->dropdown()->controller()->selectedCell(), 2);
    save("dropdown-open", {comboBox->dropdown()});
}

// Three boxes side by side: the first stays closed, the second is opened and the third is
// disabled. The last value is long on purpose to fill its box.
TEST_P(ScreenshotTest, ComboBoxClosedOpenAndDisabled) {
    window->resize(660, 90);
    auto *row = new QHBoxLayout;
    row->setSpacing(20);
    layout->addLayout(row);
    layout->addStretch();
    QList<HourvaneComboBox *> boxes;
    for (const char *value : {"Acme Corporation", "Globex", "Initech International Holdings"}) {
        boxes << new HourvaneComboBox(window.get());
        boxes.last()->setStringValue(value);
        row->addWidget(boxes.last());
    }
    // Value 2 is "Globex", the text this box already holds, so the row that ChosenValue checks
    // agrees with the field above it.
    boxes.at(1)->setItems({Item::row(1, std::nullopt, "Acme Corporation", true),
                           Item::row(2, std::nullopt, "Globex", true), Item::row(3, std::nullopt, "Hooli", true),
                           Item::row(4, std::nullopt, "Initech International Holdings", true)},
                          true);
    ChosenValue chosen;
    boxes.at(1)->setDelegate(&chosen);
    boxes.at(2)->setEnabled(false);
    show();
    // The disabled box is clicked while no list is open, so the check that follows sees the effect
    // of this click alone.
    QTest::mouseClick(boxes.at(2)->field(), Qt::LeftButton, {}, QPoint(30, 10));
    ASSERT_FALSE(boxes.at(2)->dropdown()->isShown());
    // A click in the text is enough to open the enabled box; save() fails if it did not.
    QTest::mouseClick(boxes.at(1)->field(), Qt::LeftButton, {}, QPoint(30, 10));
    save("combobox", {boxes.at(1)->dropdown()});
}

TEST_P(ScreenshotTest, SearchFieldWithText) {
    window->resize(320, 70);
    auto *field = new hv::HourvaneSearchField(window.get());
    field->setPlaceholderText(QStringLiteral("Search"));
    layout->addWidget(field);
    layout->addStretch();
    show();
    field->setFocus();
    QTest::keyClicks(field, "Sla");
    // Nothing opens the list by hand: it appears because the field receives suggestions, and
    // save() depends on that.
    field->setSuggestions({"Slack", "Slack Huddle", "Slides"});
    save("search-field", {field->dropdown()});
}

// The upper field has no text and so shows its placeholder with the marker for a required entry;
// the lower one has text in place of the same placeholder. The focus goes to the lower field,
// which leaves the upper one pictured without it.
TEST_P(ScreenshotTest, SuggestionFieldWithPlaceholderAndRequiredMarker) {
    window->resize(360, 190);
    auto *empty = new hv::HourvaneSuggestionTextView(window.get());
    empty->setPlaceholder(QStringLiteral("What are you working on?"));
    empty->setRequired(true);
    auto *filled = new hv::HourvaneSuggestionTextView(window.get());
    filled->setPlaceholder(QStringLiteral("What are you working on?"));
    filled->setText(QStringLiteral("Quarterly planning with the design team"));
    layout->addWidget(empty);
    layout->addWidget(filled);
    show();
    filled->focus();
    save("suggestion-field");
}

// Stacks the kinds of rows a form uses: toggles with and without a second line, two steppers, a
// text field and a link.
TEST_P(ScreenshotTest, FormSection) {
    window->resize(480, 330);
    auto *section = new hv::GroupBoxSection(Qt::AlignHCenter, window.get());
    section->addChild(GroupBoxRow::toggleRow(GroupBoxRow::Horizontal{}, GroupBoxRow::Title::key("Start at login"),
                                             GroupBoxRow::Title::key("Open the app when you sign in"), false, true,
                                             {}));
    section->addChild(GroupBoxRow::toggleRow(GroupBoxRow::Horizontal{}, GroupBoxRow::Title::key("Idle detection"),
                                             std::nullopt, false, false, {}));
    section->addChild(new GroupBoxRow(GroupBoxRow::Horizontal{},
                                      GroupBoxRow::Title::key("Remind me to track time every"), std::nullopt, false,
                                      new hv::TextFieldWithStepper("minutes", "15", {}, {}, {})));
    // Names only the two options that differ from the stepper above, which passes an empty set;
    // options not named keep their defaults.
    section->addChild(new GroupBoxRow(
        GroupBoxRow::Horizontal{}, GroupBoxRow::Title::key("Minimum activity time"), std::nullopt, false,
        new hv::TextFieldWithStepper("seconds", "10", {.fieldWidth = 55, .textAlignment = Qt::AlignRight}, {}, {})));
    auto *name = new hv::VersionedTextField(QStringLiteral("Name"), QString());
    // A fixed width keeps the empty field from being sized by the row.
    name->setFixedWidth(160);
    section->addChild(new GroupBoxRow(GroupBoxRow::Horizontal{}, GroupBoxRow::Title::key("Workspace name"),
                                      std::nullopt, true, name));
    section->addChild(GroupBoxRow::linkRow(GroupBoxRow::Title::key("Manage account"),
                                           GroupBoxRow::Title::key("Profile, password and sessions"), [] {}));
    layout->addWidget(section);
    layout->addStretch();
    show();
    save("form-section");
}

// The parameter is the dark flag, and the lambda turns it into the end of the test name, as in
// Themes/ScreenshotTest.FormSection/dark. The two names must differ, or GoogleTest rejects the
// suite.
INSTANTIATE_TEST_SUITE_P(Themes, ScreenshotTest, ::testing::Values(false, true),
                         [](const auto &info) { return info.param ? "dark" : "light"; });

} // namespace
