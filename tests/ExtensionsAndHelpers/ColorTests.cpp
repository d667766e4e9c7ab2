#include "ExtensionsAndHelpers/AppSharedData.h"
#include "ExtensionsAndHelpers/Extensions/Color.h"

#include <gtest/gtest.h>

using hv::AppSharedData;
using hv::Color;

TEST(Color, FromHexReadsThreePairsAfterTheFirstCharacter) {
    const QColor color = Color::fromHex("#03A9F4");
    EXPECT_EQ(color.red(), 3);
    EXPECT_EQ(color.green(), 169);
    EXPECT_EQ(color.blue(), 244);
    EXPECT_EQ(color.alphaF(), 1.0f);
    EXPECT_EQ(Color::fromHex("#03a9f4"), color);
    EXPECT_EQ(Color::fromHex("#03A9F480").rgb(), color.rgb());
    EXPECT_NEAR(Color::fromHex("#03A9F4", 0.5).alphaF(), 0.5, 0.01);
    EXPECT_EQ(Color::fromHex("#zz0000"), QColor(0, 0, 0));
    EXPECT_EQ(Color::fromHex("#03A9zz"), QColor(3, 169, 0));
    EXPECT_EQ(Color::fromHex("#+10000"), QColor(0, 0, 0));
    // Short texts read what they have; a missing pair is 0.
    EXPECT_EQ(Color::fromHex(""), QColor(0, 0, 0));
    EXPECT_EQ(Color::fromHex("#FFF"), QColor(255, 0, 0));
    EXPECT_EQ(Color::gray999999(), QColor(0x99, 0x99, 0x99));
}

TEST(Color, ThemedColoursAreChosenAtTheCall) {
    AppSharedData::setUseSystemThemeEnabled(false);
    AppSharedData::setDarkModeEnabled(false);
    const QColor light = Color::projectPink();
    AppSharedData::setDarkModeEnabled(true);
    EXPECT_EQ(Color::projectPink(), QColor(0xEC, 0x40, 0x7A));
    EXPECT_EQ(Color::projectBrown(), QColor(0xA1, 0x88, 0x7F));
    EXPECT_EQ(Color::themed(Qt::white, Qt::black), QColor(Qt::black));
    AppSharedData::setDarkModeEnabled(false);
    EXPECT_EQ(light, QColor(0xE9, 0x1E, 0x63));
    EXPECT_EQ(Color::projectGreen(), QColor(0x68, 0x9F, 0x38));
    EXPECT_EQ(Color::themed(Qt::white, Qt::black), QColor(Qt::white));
}
