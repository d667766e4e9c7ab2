/*
 * Checks the smaller presentation pieces one at a time: hover and first-appearance hooks, rounded
 * outlines, sign-in controls, info popovers, pills, banners, form cards and button styles. A test
 * usually puts the piece into the fixture's window, drives it with simulated input, and reads back
 * its geometry, its state or the calls its callbacks recorded. Several pieces only report to their
 * owner and change nothing themselves, which the tests pin down. Where a result arrives by posted
 * events or an animation, the test lets these run before it looks.
 */
#include "Scenes/_Components/ControlsTestSupport.h"

#include "Scenes/_Components/AuthControlWrapperView.h"
#include "Scenes/_Components/AuthScreenWrapperView.h"
#include "Scenes/_Components/AuthTextField.h"
#include "Scenes/_Components/BannerView.h"
#include "Scenes/_Components/ButtonMenuStyle.h"
#include "Scenes/_Components/ControlTheme.h"
#include "Scenes/_Components/CustomRoundedRectangle.h"
#include "Scenes/_Components/FormOverlay.h"
#include "Scenes/_Components/HoverableView.h"
#include "Scenes/_Components/InfoPopover.h"
#include "Scenes/_Components/OnFirstAppearModifier.h"
#include "Scenes/_Components/PillScrollView.h"
#include "Scenes/_Components/PopoverInfoButton.h"
#include "Scenes/_Components/ThirdPartyButtonStyle.h"
#include "Scenes/_Components/TranslucentWindow.h"
#include "Scenes/_Components/View+Extensions.h"
#include "support/CaseNames.h"

#include <QAbstractButton>
#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QLineEdit>
#include <QPainterPath>
#include <QPushButton>
#include <QScopeGuard>

using Corner = hv::CustomRoundedRectangle::Corner;

namespace {

class PresentationTest : public hv::test::ControlsTest {};

// Delivers the move straight to the view, without a real pointer and whether or not the view
// tracks the mouse. It returns once the event is handled, so callers can check the result at once.
void sendMove(QWidget *view, QPoint at) {
    QMouseEvent move(QEvent::MouseMove, at, view->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(view, &move);
}

TEST_F(PresentationTest, AHoverActionFollowsTheAreaGivenAtInstallation) {
    QWidget view;
    view.resize(100, 50);
    QStringList calls;
    hv::setHoverableAction(&view, new hv::HoverableAction([&] { calls << "entered"; }, [&] { calls << "exited"; }),
                           QSize(100, 50));
    QEnterEvent enter(QPointF(10, 10), QPointF(10, 10), QPointF(10, 10));
    QApplication::sendEvent(&view, &enter);
    sendMove(&view, QPoint(20, 20)); // no moved callback: ignored
    // The view grows but the hover area stays 100 wide, so the move to x = 150 counts as leaving
    // and the one to x = 30 as entering again. That gives the second and third of the four calls.
    view.resize(200, 50);
    sendMove(&view, QPoint(150, 20)); // beyond the area given at installation
    sendMove(&view, QPoint(30, 20));
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&view, &leave);
    EXPECT_EQ(calls, QStringList({"entered", "exited", "entered", "exited"}));

    QPointer<hv::HoverableAction> first = hv::hoverableAction(&view);
    int moves = 0;
    // Installing a new action destroys the old one immediately, which the null QPointer and the
    // count of one child confirm. Two live actions would both answer the same events.
    hv::setHoverableAction(&view, new hv::HoverableAction({}, {}, [&] { ++moves; }), QSize(20, 20));
    EXPECT_FALSE(first);
    EXPECT_EQ(view.findChildren<hv::HoverableAction *>().size(), 1);
    sendMove(&view, QPoint(5, 5));
    sendMove(&view, QPoint(6, 6));
    sendMove(&view, QPoint(50, 5));
    // Of the three moves, (5, 5) brings the pointer in, (6, 6) moves inside the area, and (50, 5)
    // lies outside the 20 × 20 area, so only one is reported as a move.
    EXPECT_EQ(moves, 1);
    hv::setHoverableAction(&view, nullptr, {});
    EXPECT_FALSE(hv::hoverableAction(&view));
}

TEST_F(PresentationTest, TheFirstAppearanceRunsOnceAndLaterOnesTheirOwnAction) {
    auto *view = new QWidget(window.get());
    layout->addWidget(view);
    QStringList calls;
    hv::onFirstAppear(
        view, [&] { calls << "first"; }, [&] { calls << "again"; });
    auto *silent = new QWidget(window.get());
    layout->addWidget(silent);
    int silentFirst = 0;
    // Without an action for later appearances, showing the widget again does nothing; it must not
    // fall back to the first action.
    hv::onFirstAppear(silent, [&] { ++silentFirst; });
    show();
    view->hide();
    silent->hide();
    view->show();
    silent->show();
    EXPECT_EQ(calls, QStringList({"first", "again"}));
    EXPECT_EQ(silentFirst, 1);
}

struct CornerCase {
    hv::CustomRoundedRectangle::CornerOptions corners;
    qreal radius;
    // True means that the corner is square, so a point close to it still lies inside the path.
    bool topLeftSquare, topRightSquare, bottomRightSquare, bottomLeftSquare;
};

// Serves both as the source of the test name and as the text of a failure. The radius is cut to a
// whole number, so radii that differ only in the fraction would read alike.
std::string describe(const CornerCase &row) {
    return "corners " + std::to_string(int(row.corners)) + " radius " + std::to_string(int(row.radius));
}
// GoogleTest finds this by argument type and uses it to print the parameter; without it a failure
// would show the struct as raw bytes.
void PrintTo(const CornerCase &row, std::ostream *os) {
    *os << describe(row);
}

class RoundedRectangleTest : public ::testing::TestWithParam<CornerCase> {};

TEST_P(RoundedRectangleTest, RoundsOnlyTheNamedCorners) {
    const CornerCase &row = GetParam();
    const QRectF rect(0, 0, 100, 40);
    const QPainterPath path = hv::CustomRoundedRectangle{row.radius, row.corners}.path(rect);
    EXPECT_EQ(path.boundingRect(), rect);
    // This holds for every row, also when the top-left corner is square: with no corners named and
    // a radius of 4 the path still starts at (0, 4).
    EXPECT_EQ(QPointF(path.elementAt(0)), QPointF(0, row.radius)); // starts r below the top-left corner
    // A point half a point into each corner lies inside only when that corner is square.
    EXPECT_EQ(path.contains(QPointF(0.5, 0.5)), row.topLeftSquare);
    // With a radius of 4 the arc's centre is 4 from both edges, so the probe is 3.5 away in each
    // direction, about 4.95 in all, and falls outside the arc. A rounded row with a radius below
    // about 1.7 would contain the probe and fail here.
    EXPECT_EQ(path.contains(QPointF(99.5, 0.5)), row.topRightSquare);
    EXPECT_EQ(path.contains(QPointF(99.5, 39.5)), row.bottomRightSquare);
    EXPECT_EQ(path.contains(QPointF(0.5, 39.5)), row.bottomLeftSquare);
    EXPECT_TRUE(path.contains(QPointF(50, 20)));
}

// Two different inputs give a plain rectangle: no corners named with a radius of 4, and all
// corners named with a radius of 0.
INSTANTIATE_TEST_SUITE_P(Table, RoundedRectangleTest,
                         ::testing::Values(CornerCase{{}, 4, true, true, true, true},
                                           CornerCase{Corner::allCorners, 4, false, false, false, false},
                                           CornerCase{Corner::topLeft | Corner::topRight, 4, false, false, true, true},
                                           CornerCase{Corner::bottomLeft | Corner::bottomRight, 4, true, true, false,
                                                      false},
                                           CornerCase{Corner::allCorners, 0, true, true, true, true}),
                         [](const auto &info) { return hv::test::caseName(describe(info.param), info.index); });

TEST_F(PresentationTest, AWindowsNewHeightKeepsItsTopEdge) {
    QWidget other;
    other.setGeometry(40, 100, 300, 600);
    // The top stays at y = 100 and the bottom edge moves, both when the window shrinks to 500 and
    // when it grows to 700.
    hv::setHeight(&other, 500);
    EXPECT_EQ(other.geometry(), QRect(40, 100, 300, 500));
    hv::setHeight(&other, 700);
    EXPECT_EQ(other.geometry(), QRect(40, 100, 300, 700));
    // The horizontal inset comes first: 8 goes to left and right, 4 to top and bottom.
    EXPECT_EQ(hv::edgeInsets(8, 4), QMargins(8, 4, 8, 4));
    EXPECT_EQ(hv::drawnControlSize(hv::ControlSize::extraLarge), hv::ControlSize::large);
    EXPECT_EQ(hv::inverted(hv::ColorScheme::light), hv::ColorScheme::dark);
}

TEST_F(PresentationTest, FiveQuickClicksOnTheLogoOpenTheHiddenMenuOnce) {
    int menus = 0;
    int cancels = 0;
    auto *frame = new hv::AuthScreenWrapperView(
        "Log in", {.subtitle = std::nullopt, .onCancel = [&] { ++cancels; }, .onLogoHiddenMenu = [&] { ++menus; }},
        new QWidget());
    layout->addWidget(frame);
    show();
    // The clicks follow one another without a wait. Four must not be enough; the fifth, below,
    // opens the menu.
    for (int i = 0; i < 4; ++i) {
        QTest::mouseClick(frame->logo(), Qt::LeftButton);
    }
    EXPECT_EQ(menus, 0);
    QTest::mouseClick(frame->logo(), Qt::LeftButton);
    EXPECT_EQ(menus, 1);
    // A click on the title right after the logo's must not count towards the hidden menu.
    QTest::mouseClick(frame->titleLabel(), Qt::LeftButton);
    EXPECT_EQ(menus, 1);

    ASSERT_TRUE(frame->cancelButton());
    // No cancel title was given, so this is the default text.
    EXPECT_EQ(frame->cancelButton()->text(), "Log in with different account");
    QTest::mouseClick(frame->cancelButton(), Qt::LeftButton);
    EXPECT_EQ(cancels, 1);
    EXPECT_FALSE(frame->subtitleLabel());
}

TEST_F(PresentationTest, WithoutACancelActionThereIsNoCancelLink) {
    // A cancel title alone makes no link; the link depends on the cancel action, which is absent
    // here.
    hv::AuthScreenWrapperView frame("Log in", {.subtitle = "Welcome back", .cancelTitle = "Back"}, new QWidget());
    EXPECT_FALSE(frame.cancelButton());
    ASSERT_TRUE(frame.subtitleLabel());
    EXPECT_EQ(frame.subtitleLabel()->text(), "Welcome back");
}

TEST_F(PresentationTest, TheBoxShowsTheFocusOfItsFieldOnlyWhenAskedTo) {
    auto *field = new hv::AuthTextField("Email", "https://", "Enter a valid email");
    auto *plainEdit = new QLineEdit();
    // The false is what turns the focus display off: further down the edit inside this box has the
    // focus, yet the box reports none.
    auto *plain = new hv::AuthControlWrapperView(plainEdit, false);
    layout->addWidget(field);
    layout->addWidget(plain);
    show();
    field->field()->setFocus();
    QCoreApplication::processEvents();
    EXPECT_TRUE(field->box()->focused());
    EXPECT_EQ(field->box()->borderWidth(), 2.0);
    plainEdit->setFocus();
    QCoreApplication::processEvents();
    EXPECT_FALSE(field->box()->focused());
    EXPECT_EQ(field->box()->borderWidth(), 0.5);
    EXPECT_FALSE(plain->focused());

    EXPECT_TRUE(field->errorLabel()->isVisible());
    // QRect::bottom() is the last row inside the rectangle, so the + 1 steps to the real edge and
    // the 2 is the gap. The 8 after the prefix is reached the same way from right().
    EXPECT_EQ(field->errorLabel()->geometry().top(), field->box()->geometry().bottom() + 1 + 2);
    EXPECT_EQ(field->prefixLabel()->geometry().right() + 1 + 8, field->field()->geometry().left());
    field->setError(std::nullopt);
    EXPECT_FALSE(field->errorLabel()->isVisible());
    // Without an error the box is back to, or still at, its fixed height, so the message never
    // takes space from inside it.
    EXPECT_EQ(field->box()->height(), hv::AuthControlWrapperView::boxHeight);
}

TEST_F(PresentationTest, TheInfoButtonIsDisabledWhileItsPopoverIsOpen) {
    auto *button = new hv::PopoverInfoButton("Shortcuts work in every application.");
    layout->addWidget(button);
    show();
    QTest::mouseClick(button, Qt::LeftButton);
    ASSERT_TRUE(button->isShown());
    EXPECT_FALSE(button->isEnabled());
    // The popover is a window of its own with a position on the screen, so the button's right edge
    // is mapped to the screen before the two are compared.
    EXPECT_GE(button->popover()->geometry().left(), button->mapToGlobal(QPoint(button->width(), 0)).x());
    // Closing the popover by any hide() has to enable the button again, or it could be opened only
    // once.
    button->popover()->hide();
    EXPECT_TRUE(button->isEnabled());
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_TRUE(button->isShown());
    button->popover()->hide();

    // Opened from the keyboard, it has the keyboard back once the popover closes.
    button->setFocus(Qt::TabFocusReason);
    // Opening disables the button, and Qt takes the focus from a widget that is disabled. The
    // focus has to be handed back explicitly on closing.
    QTest::keyClick(button, Qt::Key_Space);
    ASSERT_TRUE(button->isShown());
    button->popover()->hide();
    EXPECT_TRUE(button->hasFocus());
}

TEST_F(PresentationTest, AnInfoPopoverHugsItsTextAndIsNeverWiderThan400Points) {
    hv::InfoPopover empty("");
    // The popover is never shown, so its layout is brought up to date by hand before positions are
    // read. Even an empty text keeps the margin of 10 on both sides of the corner.
    empty.contentViewController()->view()->adjustSize();
    EXPECT_EQ(empty.contentViewController()->label()->geometry().topLeft(), QPoint(10, 10));
    hv::InfoPopover longText(QString("Screenshots are taken while the timer runs. ").repeated(10));
    QWidget *content = longText.contentViewController()->view();
    content->adjustSize();
    EXPECT_LE(content->width(), 400);
    // More than three lines of height shows that the long text wraps at the limit instead of being
    // cut off.
    EXPECT_GT(content->height(), 3 * longText.contentViewController()->label()->fontMetrics().height());
}

TEST_F(PresentationTest, WithoutACompositorARoundedWindowIsCutToItsOutlineAndWithOneIsWhole) {
    QWidget window;
    window.resize(100, 60);
    QPainterPath outline;
    // The outline is inset by half a pixel with a radius of 8, so the four corner pixels lie
    // outside it while points 2 pixels from the middle of an edge lie inside.
    outline.addRoundedRect(QRectF(0.5, 0.5, 99, 59), 8, 8);

    hv::fitToOutline(&window, outline, false);
    const QRegion cut = window.mask();
    for (const QPoint corner : {QPoint(0, 0), QPoint(99, 0), QPoint(0, 59), QPoint(99, 59)}) {
        EXPECT_FALSE(cut.contains(corner)) << corner.x() << "," << corner.y();
    }
    for (const QPoint inside : {QPoint(50, 30), QPoint(50, 2), QPoint(2, 30), QPoint(97, 30), QPoint(50, 57)}) {
        EXPECT_TRUE(cut.contains(inside)) << inside.x() << "," << inside.y();
    }

    // The same window still carries the mask from the call above, so this also checks that an old
    // mask is removed. An empty mask means that Qt cuts nothing.
    hv::fitToOutline(&window, outline, true);
    EXPECT_TRUE(window.mask().isEmpty());
}

TEST_F(PresentationTest, ARemovedPillIsReportedOnceAndTheRowItselfKeepsIt) {
    QStringList removed;
    auto *row = new hv::PillScrollView(
        QStringList{"design", "review"}, false, [](const QString &s) { return s; },
        [&](const QString &item) { removed << item; });
    layout->addWidget(row);
    show();
    ASSERT_EQ(row->removeButtons().size(), 2);
    QTest::mouseClick(row->removeButtons()[1], Qt::LeftButton);
    EXPECT_EQ(removed, QStringList({"review"}));
    // The click only reports the item. Both pills stay until the owner passes a new list to
    // setItems().
    EXPECT_EQ(row->pillCount(), 2);

    row->setItems(
        QStringList{"design"}, true, [](const QString &s) { return s; }, [&](const QString &) {});
    EXPECT_EQ(row->pillCount(), 1);
    EXPECT_TRUE(row->removeButtons().isEmpty());
    // The replaced pills wait for deferred deletion, which no event loop carries out here. Until
    // they are gone, findChild() could return a label of the old row.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); // the pills before go
    EXPECT_EQ(row->findChild<QLabel *>("pillLabel")->text(), "design");  // no trailing space when disabled
}

TEST_F(PresentationTest, TheBannerButtonRunsItsActionAndTheBannerStays) {
    int opened = 0;
    int closed = 0;
    auto *banner = new hv::BannerView("Update available", hv::BannerView::Button{"Update now", [&] { ++opened; }},
                                      hv::BannerView::Level::info, [&] { ++closed; });
    layout->addWidget(banner);
    show();
    QTest::mouseClick(banner->button(), Qt::LeftButton);
    QTest::mouseClick(banner->closeButton(), Qt::LeftButton);
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(closed, 1);
    // Neither callback hides the banner, and the banner does not hide itself on closing either;
    // taking it away is up to its owner.
    EXPECT_TRUE(banner->isVisible());
}

TEST_F(PresentationTest, AFormUnderACreateCardIsDisabledWhileTheCardStaysUsable) {
    auto *form = new QWidget(window.get());
    auto *name = new QLineEdit(form);
    (new QVBoxLayout(form))->addWidget(name);
    layout->addWidget(form);
    hv::FormOverlay *overlay = hv::formOverlay(form);
    show();
    EXPECT_TRUE(name->isEnabled());
    EXPECT_FALSE(overlay->isVisible());

    auto *card = new QLineEdit();
    // The card is created without a parent and given to the overlay. Qt disables children along
    // with their parent, so a card inside the form would be disabled with it.
    overlay->setCard(card);
    EXPECT_FALSE(name->isEnabled());
    EXPECT_TRUE(card->isEnabled());
    EXPECT_TRUE(overlay->geometry().contains(form->geometry()));
    // The card's parent is what gets centred, so its centre is compared with the overlay's. The
    // tolerance of 2 allows for rounding to whole pixels.
    const QPoint offset = card->parentWidget()->geometry().center() - overlay->rect().center();
    EXPECT_LE(offset.manhattanLength(), 2); // the card in the middle

    overlay->setCard(nullptr);
    EXPECT_TRUE(name->isEnabled());
    // The form is usable again at once, while the overlay may take a moment to disappear, so its
    // hiding is waited for.
    ASSERT_TRUE(hv::test::spinUntil([&] { return !overlay->isVisible(); }));
}

// The card's shadow is a graphics effect, and Qt draws none inside another: under the fade's, every repaint of a
// field in the card failed, and the card showed blank or grey blocks where the typed text should be.
TEST_F(PresentationTest, ACardShownInFullRepaintsWhatIsTypedInIt) {
    // The message handler is a plain function pointer, so its lambda can capture nothing and has
    // to write to a static list. The list outlives the test and is cleared for a repeated run.
    static QStringList painterWarnings;
    painterWarnings.clear();
    const QtMessageHandler previous =
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &text) {
            if (text.contains(QLatin1String("QPainter"))) {
                painterWarnings << text;
            }
        });
    // Puts the previous handler back however the test ends, including the early return of a failed
    // ASSERT.
    const auto restore = qScopeGuard([previous] { qInstallMessageHandler(previous); });
    auto *form = new QWidget(window.get());
    (new QVBoxLayout(form))->addWidget(new QLineEdit(form));
    layout->addWidget(form);
    hv::FormOverlay *overlay = hv::formOverlay(form);
    show();
    auto *card = new QLineEdit();
    overlay->setCard(card);
    // Waits until the fade has been removed or has reached full opacity, so that the typing below
    // meets the card in its final state.
    ASSERT_TRUE(hv::test::spinUntil([&] {
        const auto *fade = qobject_cast<QGraphicsOpacityEffect *>(overlay->graphicsEffect());
        return !fade || fade->opacity() == 1.0;
    }));
    card->setFocus();
    QTest::keyClicks(card, "Design");
    // Paints immediately instead of queueing an update, so any painter warning is in the list
    // before it is compared.
    window->repaint();
    EXPECT_EQ(painterWarnings, QStringList());
}

TEST_F(PresentationTest, AWidthReaderTellsZeroFirstThenEachNewWidth) {
    QList<int> widths;
    auto *reader = new hv::BackgroundGeometryReader(new QWidget(), [&](int width) { widths << width; });
    layout->addWidget(reader);
    show();
    window->resize(300, window->height());
    QCoreApplication::processEvents();
    window->resize(300, window->height() + 40); // a change of height alone tells nothing
    QCoreApplication::processEvents();
    // At least three reports are due: the initial 0, the width on first showing and the width
    // after the resize to 300.
    ASSERT_GE(widths.size(), 3);
    EXPECT_EQ(widths.first(), 0);
    EXPECT_EQ(widths.last(), reader->width());
    // A report on the change of height would list the final width twice.
    EXPECT_EQ(widths.count(reader->width()), 1);
}

TEST_F(PresentationTest, AMenuRowHighlightsWhileThePointerIsOverIt) {
    auto *first = new QPushButton("Reports");
    auto *second = new QPushButton("Preferences");
    layout->addWidget(first);
    layout->addWidget(second);
    hv::ButtonMenuStyle::applyToAll(window.get());
    show();
    // The style object is a child of the button it serves, so each row keeps its own hover state
    // and is found through its button.
    auto *style = first->findChild<hv::ButtonMenuStyle *>();
    ASSERT_TRUE(style);
    EXPECT_EQ(first->width(), second->width()); // the whole width, whatever the label
    QEvent enter(QEvent::Enter);
    QApplication::sendEvent(first, &enter);
    EXPECT_TRUE(style->hovering());
    EXPECT_FALSE(second->findChild<hv::ButtonMenuStyle *>()->hovering());
    QImage row = first->grab().toImage();
    // The probe is 2 pixels below the top edge, above the label's text, so it meets the highlight
    // and not a letter.
    EXPECT_EQ(row.pixelColor(row.width() / 2, 2), hv::controlTheme::controlAccent());
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(first, &leave);
    EXPECT_FALSE(style->hovering());
}

TEST_F(PresentationTest, AProviderButtonIsItsLabelPlus19PointsHighAndStretches) {
    auto *button = new QPushButton("Continue with Google");
    hv::ThirdPartyButtonStyle::apply(button);
    layout->addWidget(button);
    show();
    // Measured with the button's own font and text, so the check holds whatever font the machine
    // uses.
    const int label = hv::ThirdPartyLabelStyle::size(button->font(), button->text()).height();
    EXPECT_EQ(button->height(), label + 19);
    EXPECT_EQ(button->width(), window->width() - layout->contentsMargins().left() - layout->contentsMargins().right());
    QImage face = button->grab().toImage();
    // Four pixels in at half height is past the left border and well before the centred label, so
    // the colour read is that of the button's face.
    EXPECT_EQ(face.pixelColor(4, face.height() / 2), QColor(Qt::white));
}

} // namespace
