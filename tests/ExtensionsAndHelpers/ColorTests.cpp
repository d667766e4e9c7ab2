/*
 * Checks the way of a colour from hex text to QColor and back, then the colours that depend on a
 * theme. Two kinds of theme are kept apart: dynamic colours are resolved against a palette handed
 * in by the caller, while the functions in hv::colors look up the application's dark mode when
 * called and return a plain QColor. The second kind reads process-wide state, so its test runs in
 * a fixture that installs a fixed desktop appearance. The last test covers how a tracked
 * application gets a colour that is not taken yet.
 */
#include "ExtensionsAndHelpers/AppSharedData.h"
#include "ExtensionsAndHelpers/ColorHex.h"
#include "ExtensionsAndHelpers/Extensions/Color.h"
#include "ExtensionsAndHelpers/UserDefaults.h"
#include "Platform/DesktopAppearance.h"

#include <QPalette>
#include <QRegularExpression>
#include <gtest/gtest.h>

using hv::colorFromHex;
using hv::ColorHex;
using hv::hexString;
using Scheme = hv::DesktopAppearance::ColorScheme;

namespace {

struct Rgb {
    int red;
    int green;
    int blue;
    friend bool operator==(const Rgb &, const Rgb &) = default;
};

// Reduces a colour to its three 8-bit channels. QColor's own comparison also looks at the alpha
// and the colour model, which the tests here check apart from the channels.
Rgb rgb(const QColor &color) {
    return {color.red(), color.green(), color.blue()};
}

std::ostream &operator<<(std::ostream &out, const Rgb &value) {
    return out << value.red << "," << value.green << "," << value.blue;
}

QPalette palette(const QColor &window, const QColor &text) {
    QPalette result;
    result.setColor(QPalette::Window, window);
    result.setColor(QPalette::WindowText, text);
    return result;
}

// Stored settings and remembered values are dropped before the appearance goes in, so that a
// choice left by an earlier test cannot decide the theme. The installed instance is a member of
// the fixture: TearDown has to take it out again, or the global pointer would outlive the object.
class ThemedColorTest : public ::testing::Test {
protected:
    void SetUp() override {
        hv::UserDefaults::shared().removePersistentDomain();
        hv::AppSharedData::forgetValuesForTesting();
        hv::DesktopAppearance::setInstance(&appearance);
    }
    void TearDown() override { hv::DesktopAppearance::setInstance(nullptr); }

    hv::FixedDesktopAppearance appearance{Scheme::preferLight};
};

} // namespace

TEST(ColorTest, HexTextsParseByPairsAndMalformedTextsNeverFail) {
    struct Case {
        const char *hex;
        Rgb expected;
    };
    // Two digits make a channel, and a pair that is missing, incomplete or not hexadecimal counts
    // as 0: "#FF80F" gives 255, 128 and, for the lone F, 0. Three digits are the short form, each
    // one doubled: "#0a8" is 00, AA, 88, or 0, 170, 136. Four digits are not a short form, so
    // "#FFFF" has no blue.
    const QList<Case> cases{
        {"#03A9F4", {3, 169, 244}},
        {"#03a9f4", {3, 169, 244}},
        {"#03A9F480", {3, 169, 244}}, // what follows the blue pair is not read
        {"#zz0000", {0, 0, 0}},
        {"#03A9zz", {3, 169, 0}},
        {"x03A9F4", {3, 169, 244}}, // the first character is skipped unread
        {"#FFF", {255, 255, 255}},
        {"#0a8", {0, 170, 136}},
        {"#F", {0, 0, 0}},
        {"#FFFF", {255, 255, 0}},
        {"#FF80F", {255, 128, 0}},
        {"", {0, 0, 0}},
        {"#", {0, 0, 0}},
        {"#é3A9F4", {0, 169, 244}},
    };
    for (const Case &c : cases) {
        const QColor color = colorFromHex(QString::fromUtf8(c.hex));
        EXPECT_EQ(rgb(color), c.expected) << c.hex;
        EXPECT_EQ(color.alphaF(), 1.0f) << c.hex;
    }
    // The opacity comes from the argument, not from the trailing 80. QColor keeps alpha in 16
    // bits, so 0.29 comes back slightly changed and needs a tolerance.
    EXPECT_NEAR(colorFromHex("#03A9F480", 0.29).alphaF(), 0.29, 1e-4);
}

TEST(ColorTest, HexStringGivesBackTheDigitsInUpperCase) {
    EXPECT_EQ(hexString(colorFromHex("#ff8000")), "#FF8000");
    for (const ColorHex hex : hv::allCases<ColorHex>()) {
        EXPECT_EQ(hexString(colorFromHex(hv::rawValue(hex))), hv::rawValue(hex));
    }
    // A colour of another model converts first.
    EXPECT_EQ(hexString(QColor::fromHsvF(0.0f, 1.0f, 1.0f)), "#FF0000");

    const QRegularExpression sixDigits(QStringLiteral("^#[0-9A-F]{6}$"));
    for (int i = 0; i < 50; ++i) {
        const QColor random = hv::randomColor();
        EXPECT_EQ(random.alphaF(), 1.0f);
        EXPECT_TRUE(sixDigits.match(hexString(random)).hasMatch());
    }
}

TEST(ColorTest, TheColourOfANameDependsOnItsCodePointsOnly) {
    EXPECT_EQ(hv::colorHashOf("ab"), hv::colorHashOf("ba"));
    EXPECT_NE(hv::colorHashOf("ab"), hv::colorHashOf("ac"));
    // The code point of "A" is 65, which becomes a hue of 65 degrees out of 360; saturation and
    // value are the same fixed numbers for a name of one letter as checked here.
    const QColor a = hv::colorHashOf("A");
    EXPECT_NEAR(a.hsvHueF(), 65.0 / 360.0, 1e-4);
    EXPECT_NEAR(a.hsvSaturationF(), 0.7, 1e-3);
    EXPECT_NEAR(a.valueF(), 0.8, 1e-3);
    EXPECT_NEAR(hv::colorHashOf("").hsvHueF(), 0.0, 1e-4);
    // A character outside the basic plane counts once, by its code point, not by its two UTF-16 halves.
    EXPECT_NEAR(hv::colorHashOf(QString::fromUtf8("\U0001F600")).hsvHueF(), double(0x1F600 % 360) / 360.0, 1e-4);
}

TEST(ColorTest, DynamicColoursResolveByThePaletteTheyArePaintedWith) {
    // One DynamicColor object serves both palettes: it holds no fixed colour and takes the window
    // colour of whichever palette it is resolved with.
    const hv::DynamicColor surface = hv::viewColors::surface();
    const QPalette light = palette(Qt::white, Qt::black);
    const QPalette dark = palette(QColor("#202020"), QColor("#eeeeee"));
    EXPECT_FALSE(hv::isDarkPalette(light));
    EXPECT_TRUE(hv::isDarkPalette(dark));
    EXPECT_EQ(hexString(surface.resolved(light)), "#FFFFFF");
    EXPECT_EQ(hexString(surface.resolved(dark)), "#202020");
    EXPECT_EQ(hexString(hv::viewColors::windowBackground().resolved(dark)), "#323232");

    const QColor fill = hv::viewColors::systemFill().resolved(dark);
    EXPECT_EQ(rgb(fill), (Rgb{255, 255, 255}));
    EXPECT_NEAR(fill.alphaF(), 0.1, 1e-3);
    EXPECT_EQ(rgb(hv::viewColors::quaternarySystemFill().resolved(light)), (Rgb{0, 0, 0}));

    // Label colours follow the text of the palette.
    EXPECT_EQ(rgb(hv::viewColors::label(dark)), (Rgb{0xee, 0xee, 0xee}));
    EXPECT_NEAR(hv::viewColors::secondaryLabel(light).alphaF(), 0.5, 1e-3);
}

TEST_F(ThemedColorTest, ThemedColoursPickTheirSideWhenAskedAndKeepIt) {
    // The result is a plain QColor, settled at the time of the call. After the switch to dark it
    // is still white, so a caller that wants the new theme has to ask again.
    const QColor takenInLight = hv::colors::appBackground();
    EXPECT_EQ(hexString(takenInLight), "#FFFFFF");
    EXPECT_EQ(hexString(hv::colors::projectPink()), "#E91E63");
    EXPECT_NEAR(hv::colors::autotrackerPanel().alphaF(), 0.6, 1e-3);

    appearance.setColorScheme(Scheme::preferDark);
    // Stops the test here if the switch did not arrive, since the dark values below would then all
    // fail for that one reason.
    ASSERT_TRUE(hv::AppSharedData::isDarkMode());
    EXPECT_EQ(hexString(takenInLight), "#FFFFFF");
    EXPECT_EQ(hexString(hv::colors::appBackground()), "#444444");
    EXPECT_EQ(hexString(hv::colors::divider()), "#666666");
    EXPECT_EQ(hexString(hv::colors::popoverText()), "#F0F0F0");
    EXPECT_EQ(hexString(hv::colors::recordingBackground()), "#5B363D");
    const QColor panel = hv::colors::autotrackerPanel();
    // hexString writes no alpha: a panel that is 29 percent opaque reads as plain black, hence the
    // separate check of the opacity.
    EXPECT_EQ(hexString(panel), "#000000");
    EXPECT_NEAR(panel.alphaF(), 0.29, 1e-3);

    // Each project colour is a light case and the dark case after it.
    const QList<QColor (*)()> projects{
        hv::colors::projectPink,  hv::colors::projectPurple,     hv::colors::projectIndigo,
        hv::colors::projectBlue,  hv::colors::projectLightBlue,  hv::colors::projectTeal,
        hv::colors::projectGreen, hv::colors::projectDeepOrange, hv::colors::projectBrown};
    const auto cases = hv::allCases<ColorHex>();
    // Ties the order of the list above to the order of the enum: entry i must match cases 2i and
    // 2i + 1, so projectBrown at index 8 stands for cases 16 and 17. Inserting a case among the
    // first eighteen breaks this pairing. The scheme is set back to light in each round because
    // the one before ended in dark.
    for (qsizetype i = 0; i < projects.size(); ++i) {
        appearance.setColorScheme(Scheme::preferLight);
        EXPECT_EQ(hexString(projects[i]()), hv::rawValue(cases[size_t(2 * i)])) << i;
        appearance.setColorScheme(Scheme::preferDark);
        EXPECT_EQ(hexString(projects[i]()), hv::rawValue(cases[size_t(2 * i + 1)])) << i;
    }
}

TEST(ColorTest, TrackedApplicationsTakeFreePaletteColoursThenRandomOnes) {
    const QSet<QString> &palette = hv::colors::autotrackerPalette();
    EXPECT_EQ(palette.size(), 90);
    const QRegularExpression sixDigits(QStringLiteral("^#[0-9A-F]{6}$"));
    for (const QString &hex : palette) {
        EXPECT_TRUE(sixDigits.match(hex).hasMatch()) << hex.toStdString();
    }
    EXPECT_TRUE(palette.contains("#263238"));  // blue grey 900
    EXPECT_FALSE(palette.contains("#37474F")); // in place of its 800

    // With the whole palette taken except one entry, the choice has a single possible result,
    // whatever order the set is walked in.
    QSet<QString> taken = palette;
    taken.remove("#4CAF50");
    EXPECT_EQ(hv::colors::autotrackerColorHex(taken), "#4CAF50");

    // Once no palette entry is free, the answer is still a well-formed hex, but one from outside
    // the palette.
    const QString outside = hv::colors::autotrackerColorHex(palette);
    EXPECT_TRUE(sixDigits.match(outside).hasMatch()) << outside.toStdString();
    EXPECT_FALSE(palette.contains(outside));
}
