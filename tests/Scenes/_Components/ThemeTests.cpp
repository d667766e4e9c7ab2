#include "Scenes/_Components/ControlsTestSupport.h"

#include "ExtensionsAndHelpers/Extensions/Color.h"
#include "ExtensionsAndHelpers/Extensions/Image.h"
#include "Scenes/_Components/AuthScreenWrapperView.h"
#include "Scenes/_Components/AuthTextField.h"
#include "Scenes/_Components/BannerView.h"
#include "Scenes/_Components/BaseNSViews.h"
#include "Scenes/_Components/ControlTheme.h"
#include "Scenes/_Components/DividerNSView.h"
#include "Scenes/_Components/PillScrollView.h"
#include "Scenes/_Components/SnackbarView.h"
#include "Scenes/_Components/ThemeHandlerModifier.h"

#include <QApplication>
#include <QDialog>
#include <QMenu>
#include <QSignalSpy>

namespace {

// Counts how often its window is given the theme.
class CountingController : public hv::BaseNSWindowController {
public:
    using BaseNSWindowController::BaseNSWindowController;
    void applyTheme() override {
        ++applied;
        BaseNSWindowController::applyTheme();
    }
    int applied = 0;
};

class ThemeTest : public hv::test::ControlsTest {
protected:
    void TearDown() override {
        hv::test::setDarkTheme(false);
        ControlsTest::TearDown();
    }
};

TEST_F(ThemeTest, AThemeChangeReachesEveryThemedView) {
    hv::ThemeHandlerModifier *handler = hv::themeHandler(window.get());
    auto *banner = new hv::BannerView("Connection lost", std::nullopt, hv::BannerView::Level::warning);
    auto *snackbar = new hv::SnackbarView("Entry deleted", std::nullopt, {});
    auto *field = new hv::AuthTextField("Email");
    auto *pills = new hv::PillScrollView(
        QStringList{"design"}, false, [](const QString &s) { return s; }, [](const QString &) {});
    auto *frame = new hv::AuthScreenWrapperView("Log in", {}, new QWidget());
    for (QWidget *view : QList<QWidget *>{banner, snackbar, field, pills, frame}) {
        layout->addWidget(view);
    }
    QWidget other;
    CountingController controller(&other);
    show();
    QSignalSpy schemes(handler, &hv::ThemeHandlerModifier::themeChanged);
    ASSERT_EQ(handler->theme(), hv::ColorScheme::light);
    EXPECT_TRUE(snackbar->drawsDark()); // dark over the light window

    hv::test::setDarkTheme(true);
    EXPECT_EQ(handler->theme(), hv::ColorScheme::dark);
    EXPECT_EQ(schemes.count(), 1);
    for (QWidget *view : QList<QWidget *>{window.get(), banner, field, pills, frame}) {
        EXPECT_TRUE(hv::isDarkPalette(view->palette())) << view->metaObject()->className();
    }
    EXPECT_FALSE(snackbar->drawsDark()); // light over the dark window
    EXPECT_EQ(other.palette().color(QPalette::Window), hv::colorFromHex("#444444"));

    hv::test::setDarkTheme(false);
    EXPECT_EQ(handler->theme(), hv::ColorScheme::light);
    EXPECT_FALSE(hv::isDarkPalette(banner->palette()));
    EXPECT_EQ(other.palette().color(QPalette::Window), hv::colorFromHex("#ffffff"));
}

// What no view themes itself (a menu, a dialog) takes the theme from the application, live; back in the light theme
// nothing of the dark one is left, its button faces included.
TEST_F(ThemeTest, TheApplicationsPaletteFollowsTheTheme) {
    const QPalette light = QApplication::palette();
    QMenu menu;
    menu.addAction(QStringLiteral("Start timer"));
    QDialog dialog;

    // The application tells its widgets of a new palette on the loop's next turn.
    hv::test::setDarkTheme(true);
    QCoreApplication::processEvents();
    for (const QWidget *unthemed : QList<const QWidget *>{&menu, &dialog}) {
        const QPalette palette = unthemed->palette();
        EXPECT_TRUE(hv::isDarkPalette(palette)) << unthemed->metaObject()->className();
        EXPECT_EQ(palette.color(QPalette::Window), hv::controlTheme::windowBackground());
        EXPECT_EQ(palette.color(QPalette::WindowText), hv::controlTheme::label());
        EXPECT_NE(palette.color(QPalette::Button), light.color(QPalette::Button));
    }
    const QImage drawn = menu.grab().toImage();
    EXPECT_LT(QColor(drawn.pixel(drawn.width() - 3, drawn.height() / 2)).lightness(), 80);

    hv::test::setDarkTheme(false);
    QCoreApplication::processEvents();
    EXPECT_FALSE(hv::isDarkPalette(menu.palette()));
    for (const auto role : {QPalette::Window, QPalette::WindowText, QPalette::Button, QPalette::Light, QPalette::Mid}) {
        EXPECT_EQ(QApplication::palette().color(role), light.color(role)) << role;
    }
}

TEST_F(ThemeTest, AScreenOpenedAfterAChangeStartsInTheNewTheme) {
    hv::test::setDarkTheme(true);
    QWidget screen;
    EXPECT_EQ(hv::themeHandler(&screen)->theme(), hv::ColorScheme::dark);
    EXPECT_TRUE(hv::isDarkPalette(screen.palette()));
}

TEST_F(ThemeTest, AWindowLoadedLaterIsSetUpOnceAndReportsEachClosing) {
    CountingController controller;
    QWidget loaded;
    controller.windowDidLoad(&loaded);
    controller.windowDidLoad(&loaded);
    controller.applied = 0;
    hv::test::setDarkTheme(true);
    EXPECT_EQ(controller.applied, 1);
    EXPECT_EQ(loaded.palette().color(QPalette::Window), hv::colorFromHex("#444444"));

    loaded.show();
    loaded.close(); // without onClose: nothing
    int closings = 0;
    controller.onClose = [&] { ++closings; };
    loaded.show();
    loaded.close();
    loaded.show();
    loaded.close();
    EXPECT_EQ(closings, 2);
}

TEST_F(ThemeTest, TheDividerTakesTheNewColourWhenItsOwnerAsks) {
    hv::DividerNSView divider;
    divider.ensureSetUp();
    EXPECT_EQ(divider.shownColor(), hv::colorFromHex("#f0f0f0"));
    hv::test::setDarkTheme(true);
    EXPECT_EQ(divider.shownColor(), hv::colorFromHex("#f0f0f0"));
    divider.updateColor();
    EXPECT_EQ(divider.shownColor(), hv::colorFromHex("#666666"));
}

// A root view of a given size, and set-up that runs once however the view comes to be shown.
class SizedController : public hv::BaseStorybordlessNSViewController {
public:
    QSize viewSize() const override { return {600, 700}; }
};

class CountedView : public hv::BaseNSTableCellView {
public:
    int setups = 0;

protected:
    void setup() override { ++setups; }
};

TEST_F(ThemeTest, BaseViewsGetTheirSizeAndSetUpOnce) {
    hv::BaseStorybordlessNSViewController plain;
    EXPECT_EQ(plain.view()->size(), QSize(100, 100));
    SizedController sized;
    EXPECT_EQ(sized.view()->size(), QSize(600, 700));

    auto *cell = new CountedView();
    layout->addWidget(cell);
    cell->ensurePolished();
    show();
    cell->hide();
    cell->show();
    EXPECT_EQ(cell->setups, 1);
}

} // namespace

// A symbol is drawn from its artwork once per size and tinted per colour: two tints of one size share their
// shape pixel for pixel, and each covered pixel takes its own colour; a scale of two draws twice the pixels.
TEST(ControlThemeSymbol, EachTintOfOneShapeKeepsTheShape) {
    const QImage red = hv::controlTheme::symbol(QStringLiteral("checkmark"), QColor(0xFF, 0, 0), 16).toImage();
    const QImage blue = hv::controlTheme::symbol(QStringLiteral("checkmark"), QColor(0, 0, 0xFF), 16).toImage();
    ASSERT_EQ(red.size(), QSize(16, 16));
    ASSERT_EQ(blue.size(), red.size());
    int covered = 0;
    for (int y = 0; y < red.height(); ++y) {
        for (int x = 0; x < red.width(); ++x) {
            const QRgb r = red.pixel(x, y);
            const QRgb b = blue.pixel(x, y);
            EXPECT_EQ(qAlpha(r), qAlpha(b)) << x << "," << y;
            if (qAlpha(r) == 255) {
                ++covered;
                EXPECT_EQ(r, qRgb(0xFF, 0, 0));
                EXPECT_EQ(b, qRgb(0, 0, 0xFF));
            }
        }
    }
    EXPECT_GT(covered, 0);

    const QPixmap doubled = hv::controlTheme::symbol(QStringLiteral("checkmark"), QColor(0xFF, 0, 0), 16, 2.0);
    EXPECT_EQ(doubled.size(), QSize(32, 32));
    EXPECT_EQ(doubled.devicePixelRatio(), 2.0);
    EXPECT_TRUE(hv::controlTheme::symbol(QStringLiteral("no.such.symbol"), Qt::red, 16).isNull());
}

// An image keeps its own colours and proportions: a wide logo fits the height it is given, at the device's pixels;
// asked again it is the same pixmap, not drawn anew.
TEST(ControlThemeImage, AnImageFitsItsBoundsInItsOwnProportionsAndIsDrawnOnce) {
    const QSize natural = hv::drawnImage(QStringLiteral("logo-time-tracker"), QSize(1000, 1000))->size();
    ASSERT_GT(natural.width(), natural.height());
    const QPixmap logo = hv::controlTheme::image(QStringLiteral("logo-time-tracker"), QSizeF(1000, 28), 2.0);
    EXPECT_EQ(logo.height(), 56);
    EXPECT_NEAR(logo.width(), 56.0 * natural.width() / natural.height(), 1.0);
    EXPECT_EQ(logo.devicePixelRatio(), 2.0);
    EXPECT_EQ(hv::controlTheme::image(QStringLiteral("logo-time-tracker"), QSizeF(1000, 28), 2.0).cacheKey(),
              logo.cacheKey());

    // A square image fills a square as its artwork draws it, in the artwork's own colours.
    const QImage button = hv::controlTheme::image(QStringLiteral("time-tracker-timer"), QSizeF(24, 24)).toImage();
    ASSERT_EQ(button.size(), QSize(24, 24));
    EXPECT_EQ(button, *hv::drawnImage(QStringLiteral("time-tracker-timer"), QSize(24, 24)));
    EXPECT_TRUE(hv::controlTheme::image(QStringLiteral("no-such-image"), QSizeF(24, 24)).isNull());
}
