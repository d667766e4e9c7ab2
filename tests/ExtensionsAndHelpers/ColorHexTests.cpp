/*
 * Pins the colour enum and its helpers: which texts turn into a case, which nine hexes count as
 * primary and in what order, and that the random pick stays among those nine.
 */
#include "ExtensionsAndHelpers/ColorHex.h"

#include <QSet>
#include <gtest/gtest.h>

using hv::ColorHex;

TEST(ColorHex, RawValuesMatchExactly) {
    EXPECT_EQ(hv::enumFromRaw<ColorHex>(QStringLiteral("#E91E63")), ColorHex::pink500);
    EXPECT_EQ(hv::enumFromRaw<ColorHex>(QStringLiteral("#A1887F")), ColorHex::brown300);
    for (const char *text : {"#e91e63", "E91E63", " #E91E63", ""}) {
        EXPECT_EQ(hv::enumFromRaw<ColorHex>(QString::fromLatin1(text)), std::nullopt) << text;
    }
}

TEST(ColorHex, PrimaryHexesAreTheNineLightVariantsInPaletteOrder) {
    EXPECT_EQ(hv::colorHex::primaryHexes(), QStringList({"#E91E63", "#AB47BC", "#5C6BC0", "#1976D2", "#039BE5",
                                                         "#009688", "#689F38", "#FF5722", "#8D6E63"}));
}

TEST(ColorHex, RandomPrimaryHexDrawsEveryPrimaryAndNoDarkVariant) {
    const QStringList primaries = hv::colorHex::primaryHexes();
    QSet<QString> seen;
    // If the nine are equally likely, 2000 draws miss one of them with a chance far below 1e-100,
    // so the count after the loop is stable.
    for (int i = 0; i < 2000; ++i) {
        const QString hex = hv::colorHex::randomPrimaryHex();
        ASSERT_TRUE(primaries.contains(hex)) << hex.toStdString();
        seen.insert(hex);
    }
    EXPECT_EQ(seen.size(), 9);
}
