/*
 * Drives the form controls with mouse, key and hover events in a shown window, then reads their
 * state, geometry or painted pixels back. The tests add controls to the fixture's layout and call
 * show() before they click or type, since focus, sizes and visibility need a shown window.
 * Callbacks handed to the controls only count or record, so a test can tell what the control did
 * from what its owner would do. Where a choice such as bounds changes the outcome, one body runs
 * for both values and compares the result with the flag itself.
 */
#include "Scenes/_Components/ControlsTestSupport.h"

#include "ExtensionsAndHelpers/Extensions/Color.h"
#include "Scenes/Pickers/FormButton.h"
#include "Scenes/_Components/ButtonWithHover.h"
#include "Scenes/_Components/ControlTheme.h"
#include "Scenes/_Components/GroupBoxRow.h"
#include "Scenes/_Components/GroupBoxSection.h"
#include "Scenes/_Components/PlaceholderTextEditor.h"
#include "Scenes/_Components/PopoverInfoButton.h"
#include "Scenes/_Components/StyledTextLabel.h"
#include "Scenes/_Components/TextFieldWithStepper.h"
#include "Scenes/_Components/VersionedTextField.h"

#include <QAbstractButton>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>

using hv::GroupBoxRow;
using hv::GroupBoxSection;

namespace {

using FormTest = hv::test::ControlsTest;

// A row with a plain title, no subtitle and no required marker. It has no parent yet, so the
// caller has to hand it to a section.
QWidget *row(const QString &title) {
    return new GroupBoxRow(GroupBoxRow::Horizontal{}, GroupBoxRow::Title::plain(title), std::nullopt, false,
                           new QLabel("value"));
}

// Return presses the button the keyboard is on, in any window, as Space does; not with a modifier, not held, and not
// a button that toggles, which Space alone toggles. A dialog's default button keeps Qt's own Return.
TEST_F(FormTest, ReturnPressesTheButtonTheKeyboardIsOn) {
    auto *plain = new QPushButton(QStringLiteral("Change"), window.get());
    auto *toggle = new QPushButton(QStringLiteral("Listen"), window.get());
    toggle->setCheckable(true);
    layout->addWidget(plain);
    layout->addWidget(toggle);
    show();
    // Of the four presses that follow, Return and the keypad's Enter count, which makes 2. The
    // keypad modifier therefore must not be taken for a modifier that blocks the press, as Control
    // is.
    QSignalSpy pressed(plain, &QPushButton::clicked);
    plain->setFocus(Qt::TabFocusReason);
    QTest::keyClick(plain, Qt::Key_Return);
    QTest::keyClick(plain, Qt::Key_Enter, Qt::KeypadModifier);
    QTest::keyClick(plain, Qt::Key_Return, Qt::ControlModifier);
    // The last argument marks the event as an auto-repeat. It is built by hand because keyClick
    // sends a fresh press and release, not a held key.
    QKeyEvent held(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QString(), true);
    QCoreApplication::sendEvent(plain, &held);
    EXPECT_EQ(pressed.size(), 2);
    // The toggle has to hold the focus itself, otherwise an unchecked state would prove nothing
    // about Return.
    toggle->setFocus(Qt::TabFocusReason);
    QTest::keyClick(toggle, Qt::Key_Return);
    EXPECT_FALSE(toggle->isChecked());

    // Here two mechanisms could answer the same key: the handling tested above and the dialog's
    // own default button. If both did, the spy would hold 2 clicks.
    QDialog dialog;
    auto *confirm = new QPushButton(QStringLiteral("OK"), &dialog);
    confirm->setDefault(true);
    QSignalSpy confirmed(confirm, &QPushButton::clicked);
    dialog.show();
    confirm->setFocus(Qt::TabFocusReason);
    QTest::keyClick(confirm, Qt::Key_Return);
    EXPECT_EQ(confirmed.size(), 1) << "once, by the dialog's own Return";
}

// A divider belongs to the child below it and exists only if that child is visible and has a
// visible child somewhere before it. Hiding, showing and deleting children must each bring the
// answers up to date without a call from the owner.
TEST_F(FormTest, DividersFollowTheVisibleChildren) {
    auto *section = new GroupBoxSection(Qt::AlignHCenter, window.get());
    layout->addWidget(section);
    // Kept in the order of insertion, so that position i in the list of answers speaks of child i.
    QList<QWidget *> rows;
    for (const char *title : {"First", "Second", "Third", "Fourth"}) {
        rows << row(title);
        section->addChild(rows.last());
    }
    show();
    // Reads the rows anew on each call, so after one is taken out the result is one shorter.
    const auto dividers = [&] {
        QList<bool> result;
        for (QWidget *child : rows) {
            result << section->hasDividerBefore(child);
        }
        return result;
    };
    EXPECT_EQ(dividers(), (QList<bool>{false, true, true, true}));
    // With Second hidden, Third keeps its divider because First is still visible above it, while
    // the hidden Second has none of its own.
    rows.at(1)->hide();
    EXPECT_EQ(dividers(), (QList<bool>{false, false, true, true})) << "one divider between the visible neighbours";
    rows.at(0)->hide();
    EXPECT_EQ(dividers(), (QList<bool>{false, false, false, true})) << "the first visible child has none";
    // Now the hidden children stand at the end. Only Second has a visible child before it, and no
    // divider may trail after it.
    rows.at(0)->show();
    rows.at(1)->show();
    rows.at(2)->hide();
    rows.at(3)->hide();
    EXPECT_EQ(dividers(), (QList<bool>{false, true, false, false}));
    // Consecutive children stand 21 points apart, the divider in the middle.
    EXPECT_EQ(rows.at(1)->geometry().top() - rows.at(0)->geometry().bottom() - 1, 21);
    // A child that goes takes its divider with it.
    delete rows.takeAt(0);
    // Three children are left. Second has become the first visible one and loses its divider;
    // Third and Fourth are still hidden.
    EXPECT_EQ(dividers(), (QList<bool>{false, false, false}));
}

TEST_F(FormTest, RowTitlesCarryTheRequiredMarkerAndPlainTitlesAreShownAsWritten) {
    // The title looks like markup on purpose: its tags must survive as text, with the marker
    // appended after them.
    auto *required = new GroupBoxRow(GroupBoxRow::Horizontal{}, GroupBoxRow::Title::plain("<b>Project</b>"),
                                     GroupBoxRow::Title::plain("Where the time goes"), true, new QLabel);
    layout->addWidget(required);
    EXPECT_EQ(required->titleText(), "<b>Project</b> *");
    // The marker is the last run of the label's text, so its colour can be checked apart from the
    // title's.
    EXPECT_EQ(required->titleLabel()->text().runs().last().color, hv::controlTheme::systemRed());
    EXPECT_EQ(required->subtitleText(), "Where the time goes");

    // The counter makes calls of the title function visible. "Seen 2" after the reload means it
    // ran exactly twice up to then, so a needless extra call would fail the test.
    int counter = 0;
    auto *dynamic = new GroupBoxRow(GroupBoxRow::Vertical{},
                                    GroupBoxRow::Title{[&] { return QStringLiteral("Seen %1").arg(++counter); }},
                                    std::nullopt, false, new QLabel);
    EXPECT_EQ(dynamic->titleText(), "Seen 1");
    dynamic->reload();
    EXPECT_EQ(dynamic->titleText(), "Seen 2");
    EXPECT_EQ(dynamic->subtitleLabel(), nullptr);
    // This row was given neither a parent nor a place in the layout, so the test has to delete it.
    delete dynamic;
}

TEST_F(FormTest, LinkRowRunsItsActionOnAClickAnywhereAndToggleRowsFlipTheirValue) {
    int runs = 0;
    GroupBoxRow *link = GroupBoxRow::linkRow(GroupBoxRow::Title::key("Manage account"), std::nullopt, [&] { ++runs; });
    // Empty until the row reports a value, which tells "never called" from "called with false".
    std::optional<bool> written;
    GroupBoxRow *toggle = GroupBoxRow::toggleRow(GroupBoxRow::Horizontal{}, GroupBoxRow::Title::key("Start at login"),
                                                 std::nullopt, false, false, [&](bool on) { written = on; });
    layout->addWidget(link);
    layout->addWidget(toggle);
    show();
    // One click in the middle and one close to the corner show that the row's whole area is the
    // target, not just its label.
    QTest::mouseClick(link, Qt::LeftButton, {}, QPoint(link->width() / 2, link->height() / 2));
    QTest::mouseClick(link, Qt::LeftButton, {}, QPoint(2, 2));
    EXPECT_EQ(runs, 2);
    ASSERT_NE(toggle->toggle(), nullptr);
    // The row starts switched off, so a single click must report true.
    QTest::mouseClick(toggle->toggle(), Qt::LeftButton);
    EXPECT_EQ(written, true);
    // The switch carries no text of its own although the row was given a title.
    EXPECT_TRUE(toggle->toggle()->text().isEmpty());
}

// The keyboard's stop on a control drawn by hand: a link row runs on Space and Return, a click leaves the keyboard
// where it was, and a link row, each kind of form button and the info button wear the accent ring while the
// keyboard is on them, light and dark.
TEST_F(FormTest, LinkRowsAndFormButtonsAnswerTheKeyboardWithARing) {
    int runs = 0;
    GroupBoxRow *link = GroupBoxRow::linkRow(GroupBoxRow::Title::key("Manage account"), std::nullopt, [&] { ++runs; });
    auto *bordered = new hv::FormButton("Cancel", hv::FormButton::Style::bordered);
    auto *prominent = new hv::FormButton("Save", hv::FormButton::Style::prominent);
    auto *info = new hv::PopoverInfoButton("More");
    auto *field = new QLineEdit;
    // The names serve only the failure messages of the loop below, which joins them with the
    // theme, as in "link row dark".
    info->setObjectName("info button");
    link->setObjectName("link row");
    bordered->setObjectName("bordered button");
    prominent->setObjectName("prominent button");
    // The order matters: the field comes first and the link row next, so that a single Tab leads
    // from one to the other.
    for (QWidget *widget : std::initializer_list<QWidget *>{field, link, bordered, prominent, info}) {
        layout->addWidget(widget);
    }
    show();
    // The keyboard starts in the field, so that a click that wrongly took the focus would show.
    field->setFocus(Qt::TabFocusReason);
    QTest::mouseClick(link, Qt::LeftButton, {}, QPoint(link->width() / 2, link->height() / 2));
    EXPECT_EQ(QApplication::focusWidget(), field) << "a click";
    QTest::keyClick(field, Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), link);
    QTest::keyClick(link, Qt::Key_Space);
    QTest::keyClick(link, Qt::Key_Return);
    // One run from the click, one from Space and one from Return.
    EXPECT_EQ(runs, 3);

    // The ring's colour at the middle of its left side, where no label is drawn over it: at the edge, or on a
    // filled face set in from it.
    const auto edge = [&](QWidget *widget) {
        // The grabbed image is measured in device pixels, so the point is scaled by the ratio: at
        // a ratio of 2, x = 1 is read at 2. The prominent button is read at 3, because its ring
        // lies further in.
        const QImage image = widget->grab().toImage();
        const int x = widget == prominent ? 3 : 1;
        return QColor(image.pixel(QPoint(x, image.height() / 2) * image.devicePixelRatio()));
    };
    for (const bool dark : {false, true}) {
        hv::test::setDarkTheme(dark);
        for (QWidget *control : std::initializer_list<QWidget *>{link, bordered, prominent, info}) {
            // Takes the keyboard off the control first, so that the two samples differ by the ring
            // alone.
            field->setFocus(Qt::TabFocusReason);
            const QColor unfocused = edge(control);
            control->setFocus(Qt::TabFocusReason);
            const QColor focused = edge(control);
            // Read inside the loop, after the theme was set, because the accent may differ between
            // light and dark.
            const QColor accent = hv::controlTheme::controlAccent();
            // The sum of the differences in red, green and blue. For example, (10, 20, 30) against
            // (0, 0, 50) gives 10 + 20 + 20 = 50, and a smaller sum is nearer to the accent.
            const auto distance = [&](const QColor &c) {
                return std::abs(c.red() - accent.red()) + std::abs(c.green() - accent.green()) +
                       std::abs(c.blue() - accent.blue());
            };
            const std::string what = control->objectName().toStdString() + (dark ? " dark" : " light");
            EXPECT_NE(focused, unfocused) << what;
            // For the prominent button a change of colour is enough; the others must also come
            // nearer to the accent.
            if (control != prominent) {
                EXPECT_LT(distance(focused), distance(unfocused)) << what;
            }
        }
    }
}

// Rows given the same title width line up whatever their titles are. The second number of
// Horizontal is that width, and a title too long for it grows in height instead of pushing the
// content aside.
TEST_F(FormTest, TitleColumnAlignsTheContentsOfRows) {
    auto *section = new GroupBoxSection(Qt::AlignHCenter, window.get());
    layout->addWidget(section);
    QList<GroupBoxRow *> rows;
    for (const char *title : {"Idle", "A much longer title"}) {
        rows << new GroupBoxRow(GroupBoxRow::Horizontal{20, 80}, GroupBoxRow::Title::plain(title), std::nullopt, false,
                                new QLabel("x"));
        section->addChild(rows.last());
    }
    show();
    for (GroupBoxRow *row : rows) {
        // The width is held by the widget around the label, not by the label itself, so that is
        // where 80 is measured.
        EXPECT_EQ(row->titleLabel()->parentWidget()->width(), 80);
        EXPECT_EQ(row->content()->geometry().right(), rows.first()->content()->geometry().right());
    }
    EXPECT_GT(rows.at(1)->titleLabel()->height(), rows.at(0)->titleLabel()->height()) << "a long title wraps";
}

// The stepper only reports steps; the number stays with the owner. With bounds, a step down also
// replaces the stepper and the control's id; without bounds both stay.
TEST_F(FormTest, StepperOwnsNoValueAndARenewedIdentityGivesAFreshStepper) {
    for (const bool hasBounds : {false, true}) {
        int increments = 0;
        int decrements = 0;
        auto *control = new hv::TextFieldWithStepper(
            std::nullopt, "15", {.hasBounds = hasBounds}, [&] { ++increments; }, [&] { ++decrements; }, window.get());
        layout->addWidget(control);
        show();
        EXPECT_EQ(control->label(), nullptr);
        EXPECT_EQ(control->field()->width(), 70);
        // A guarded pointer, because the control may delete this stepper when it renews it. It
        // then reads as null, and the comparisons below still hold.
        QPointer<hv::Stepper> first = control->stepper();
        const QUuid id = control->id();
        // Three points from the top hits the up arrow, and three points from the bottom, below,
        // the down arrow.
        QTest::mouseClick(first, Qt::LeftButton, {}, QPoint(5, 3));
        EXPECT_EQ(control->stepper(), first.data()) << "the up arrow never renews";
        QTest::mouseClick(first, Qt::LeftButton, {}, QPoint(5, first->height() - 3));
        EXPECT_EQ(increments, 1);
        EXPECT_EQ(decrements, 1);
        // The callbacks merely count, so "15" must stand after a step up and a step down.
        EXPECT_EQ(control->text(), "15") << "the owner changes the text";
        // Compared with the flag itself: with bounds the stepper must be another one, without them
        // the same one.
        EXPECT_EQ(control->stepper() != first.data(), hasBounds);
        EXPECT_EQ(control->id() != id, hasBounds);

        QString seen;
        QObject::connect(control, &hv::TextFieldWithStepper::textChanged, [&](const QString &text) { seen = text; });
        control->field()->setFocus();
        // Selecting the text first makes the letters replace "15"; otherwise the owner would see
        // "15ab".
        control->field()->selectAll();
        QTest::keyClicks(control->field(), "ab");
        EXPECT_EQ(seen, "ab") << "typed letters reach the owner unchanged";
        // Removed within the round, because its callbacks refer to counters that end with the
        // round.
        delete control;
    }
    auto *seconds = hv::TextFieldWithStepper::withPlainLabel(
        "seconds", "5", {.fieldWidth = 55, .textAlignment = Qt::AlignRight}, {}, {}, window.get());
    EXPECT_EQ(seconds->label()->text(), "seconds");
    EXPECT_EQ(seconds->label()->textFormat(), Qt::PlainText);
    EXPECT_EQ(seconds->field()->width(), 55);
    EXPECT_TRUE(seconds->field()->alignment() & Qt::AlignRight);
}

// The arrows are the pointer's; the keyboard steps with Up and Down in the field, and keeps its place there. With a
// modifier, or in a field that cannot be edited, the keys step nothing.
TEST_F(FormTest, UpAndDownInTheStepperFieldStepAsTheArrowsDo) {
    for (const bool hasBounds : {false, true}) {
        int increments = 0;
        int decrements = 0;
        auto *control = new hv::TextFieldWithStepper(
            std::nullopt, "15", {.hasBounds = hasBounds}, [&] { ++increments; }, [&] { ++decrements; }, window.get());
        layout->addWidget(control);
        show();
        // Guarded for the same reason as in the mouse test: Down may delete the stepper it points
        // to.
        QPointer<hv::Stepper> first = control->stepper();
        control->field()->setFocus(Qt::TabFocusReason);
        QTest::keyClick(control->field(), Qt::Key_Up);
        QTest::keyClick(control->field(), Qt::Key_Up);
        EXPECT_EQ(control->stepper(), first.data()) << "Up never renews";
        QTest::keyClick(control->field(), Qt::Key_Down);
        // Neither of these two presses may count, which leaves 2 steps up and 1 down.
        QTest::keyClick(control->field(), Qt::Key_Up, Qt::ShiftModifier);
        QTest::keyClick(control->field(), Qt::Key_Down, Qt::ControlModifier);
        EXPECT_EQ(increments, 2) << hasBounds;
        EXPECT_EQ(decrements, 1) << hasBounds;
        EXPECT_EQ(control->stepper() != first.data(), hasBounds) << "Down renews as the down arrow does";
        // Renewing the stepper must not pull the keyboard out of the field, or a second Down would
        // go nowhere.
        EXPECT_EQ(QApplication::focusWidget(), control->field());
        // The count stays at 2 after one more Up, so the step is refused by the field's state and
        // not by the key.
        control->field()->setReadOnly(true);
        QTest::keyClick(control->field(), Qt::Key_Up);
        EXPECT_EQ(increments, 2) << hasBounds;
        delete control;
    }
}

// Blank means nothing but white space, not just empty, and the placeholder is decided anew at each
// change, whether by code or by typing.
TEST_F(FormTest, PlaceholderEditorShowsItsPlaceholderWhileTheTextIsBlank) {
    auto *editor = new hv::PlaceholderTextEditor("Tell us your idea", window.get());
    layout->addWidget(editor);
    show();
    EXPECT_EQ(editor->height(), 108);
    EXPECT_TRUE(editor->showsPlaceholder());
    editor->setText(" \n ");
    EXPECT_TRUE(editor->showsPlaceholder());
    editor->editor()->setFocus();
    // The letter goes in at the end, so that Backspace afterwards removes just that letter and
    // leaves the blank text as it was.
    editor->editor()->moveCursor(QTextCursor::End);
    QTest::keyClick(editor->editor(), Qt::Key_I);
    EXPECT_FALSE(editor->showsPlaceholder());
    QTest::keyClick(editor->editor(), Qt::Key_Backspace);
    EXPECT_TRUE(editor->showsPlaceholder());
}

// The button has a normal and a hovered look for each configuration. A new configuration resets it
// to the normal look even under the pointer, and the hovered one returns only with the next enter.
TEST_F(FormTest, RecordingButtonShowsItsConfigurationsOnHover) {
    auto *button = new hv::ButtonWithHoverAutotrackerRecording(window.get());
    layout->addWidget(button);
    show();
    using Config = hv::ButtonWithHoverAutotrackerRecording::Config;
    EXPECT_EQ(button->text(), "Start recording");
    // Enter and leave are sent by hand, so the result does not depend on where the real pointer
    // is.
    QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), QPointF(2, 2));
    QApplication::sendEvent(button, &enter);
    EXPECT_EQ(hv::hexString(button->shownBackground()), "#0091D2");
    EXPECT_EQ(button->text(), "Start recording");
    button->update(Config::recording());
    EXPECT_EQ(button->text(), "Recording...") << "a new configuration shows its normal state at once";
    // Without this leave and a second enter the button would go on showing "Recording...", as the
    // update put it back to normal.
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(button, &leave);
    QApplication::sendEvent(button, &enter);
    EXPECT_EQ(button->text(), "Stop recording");
    EXPECT_EQ(hv::hexString(button->shownBorder()), "#FF2D55");

    // The configuration is made anew after each change of theme, so its colours are those of the
    // theme at that moment.
    hv::test::setDarkTheme(true);
    EXPECT_EQ(hv::hexString(Config::recording().normalStateColor), "#5B363D");
    hv::test::setDarkTheme(false);
    EXPECT_EQ(hv::hexString(Config::recording().normalStateColor), "#FFDCE3");

    auto *image = new hv::ButtonWithHover(window.get());
    QApplication::sendEvent(image, &enter);
    EXPECT_TRUE(image->highlight());
    EXPECT_TRUE(image->icon().isNull()) << "no images were given";
    EXPECT_EQ(hv::mouseTrackingAreaFromRaw("ButtonWithHover"), hv::MouseTrackingArea::buttonWithHover);
    // An unknown name gives no value instead of falling back to some area.
    EXPECT_EQ(hv::mouseTrackingAreaFromRaw("Other"), std::nullopt);
}

} // namespace
