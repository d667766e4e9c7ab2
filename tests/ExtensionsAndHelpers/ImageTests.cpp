/*
 * Checks the image helpers on pictures built in memory and on the named artwork: encoding to PNG,
 * lookup by name, resizing, and the choice between a light and a dark variant. Icons are compared
 * through the pixmaps they render, by pixels, size or cache key. The theme test changes state that
 * the whole process shares, namely the desktop appearance instance, the user defaults and the
 * values AppSharedData remembers, so it clears them at its start and again at its end. The lookup
 * test also reads the log, which has to drain its queue before a line can be counted.
 */
#include "ExtensionsAndHelpers/AppSharedData.h"
#include "ExtensionsAndHelpers/Extensions/Image.h"
#include "ExtensionsAndHelpers/HelperFunctions.h"
#include "ExtensionsAndHelpers/Logger.h"
#include "ExtensionsAndHelpers/UserDefaults.h"
#include "Platform/DesktopAppearance.h"

#include <QColorSpace>
#include <QPainter>
#include <gtest/gtest.h>

namespace {
// QImage's constructor leaves the pixels uninitialised, so the fill is what makes two images from
// here comparable. The three channels differ, so a mix-up of red and blue would show.
QImage filled(int width, int height, QImage::Format format = QImage::Format_ARGB32) {
    QImage image(width, height, format);
    image.fill(QColor(200, 30, 40));
    return image;
}
} // namespace

TEST(Image, PngDataRoundTrips) {
    QImage image = filled(3, 2);
    // One half-transparent pixel makes the round trip cover alpha too. PNG and ARGB32 both store
    // colour that is not premultiplied, so the pixel can come back exactly.
    image.setPixelColor(0, 0, QColor(0, 255, 0, 128));
    const auto png = hv::pngData(image);
    ASSERT_TRUE(png);
    EXPECT_TRUE(png->startsWith("\x89PNG\r\n\x1a\n"));
    // QImage equality also compares the format, and the decoder picks its own, hence the
    // conversion before the comparison.
    const QImage decoded = QImage::fromData(*png, "PNG").convertToFormat(QImage::Format_ARGB32);
    EXPECT_EQ(decoded, image);
    EXPECT_EQ(hv::pngData(QImage()), std::nullopt);
}

TEST(Image, NamedImagesAndSymbolsComeFromTheResources) {
    for (const QIcon &icon : {hv::statusBarIcon(), hv::alertIcon(), hv::dockIconOn(), hv::dockIconOff(),
                              hv::trackedItemIcon(), hv::checkIcon(), hv::addAsEntryIcon()}) {
        ASSERT_FALSE(icon.isNull());
        EXPECT_FALSE(icon.pixmap(QSize(32, 32)).toImage().isNull());
    }
    for (const char *symbol : {"checkmark", "plus.circle.fill", "chevron.down", "chevron.up"}) {
        const auto image = hv::systemSymbol(QString::fromUtf8(symbol), 16);
        ASSERT_TRUE(image) << symbol;
        // Square artwork fills the square, and something of it is drawn.
        EXPECT_EQ(image->size(), QSize(16, 16)) << symbol;
        int covered = 0;
        for (int y = 0; y < image->height(); ++y) {
            for (int x = 0; x < image->width(); ++x) {
                // The comparison adds 0 or 1, so this counts the pixels that are not fully
                // transparent.
                covered += qAlpha(image->pixel(x, y)) > 0;
            }
        }
        EXPECT_GT(covered, 0) << symbol;
    }
    EXPECT_EQ(hv::systemSymbol(QStringLiteral("no.such.symbol"), 16), std::nullopt);

    EXPECT_TRUE(hv::namedImage(QStringLiteral("no-such-image")).isNull());
    // The line about the missing name goes through the logger's queue; reading at once could miss
    // it.
    hv::Logger::waitForPendingWork();
    EXPECT_TRUE(hv::Logger::logLines().filter(QStringLiteral("no image named \"no-such-image\"")).size() == 1);
}

// A spinner asks for its icon at every frame: each ask draws from the one picture drawn first, so the picture cache
// holds one copy of it.
TEST(Image, AnArtworkAskedForAgainIsDrawnFromItsFirstPicture) {
    // The cache key names the pixmap's data, not its look: a second drawing with identical pixels
    // would get another key. The icon is fetched anew for each ask, so the sharing must not depend
    // on the caller keeping it.
    const qint64 first = hv::refreshIcon().pixmap(QSize(30, 30)).cacheKey();
    EXPECT_EQ(hv::refreshIcon().pixmap(QSize(30, 30)).cacheKey(), first);
}

TEST(Image, AnImageWithoutPixelsBecomesTheTrackedItemIcon) {
    const QImage fallback = hv::cgImage(QImage());
    EXPECT_EQ(fallback.size(), QSize(60, 60));
    const QImage own = filled(4, 4);
    EXPECT_EQ(hv::cgImage(own), own);
}

TEST(Image, ResizeShrinksInTheSourceFormat) {
    const QImage source = filled(100, 80, QImage::Format_RGB32);
    // Fractions are cut off, not rounded: 50.9 becomes 50.
    const auto half = hv::resize(source, QSizeF(50.9, 40.2));
    ASSERT_TRUE(half);
    EXPECT_EQ(half->size(), QSize(50, 40));
    EXPECT_EQ(half->format(), QImage::Format_RGB32);
    // A source of one colour must keep it exactly, whatever the scaling blends and although the
    // result is tagged as sRGB.
    EXPECT_EQ(half->pixelColor(25, 20), QColor(200, 30, 40));
    EXPECT_EQ(half->colorSpace(), QColorSpace(QColorSpace::SRgb));

    // Taller is fine (rows keep their length); wider, empty or from nothing is not.
    EXPECT_TRUE(hv::resize(source, QSizeF(100, 160)));
    EXPECT_EQ(hv::resize(source, QSizeF(101, 80)), std::nullopt);
    // A width of 0.9 is cut to 0, so this counts as empty although the size asked for is above
    // zero.
    EXPECT_EQ(hv::resize(source, QSizeF(0.9, 10)), std::nullopt);
    EXPECT_EQ(hv::resize(QImage(), QSizeF(10, 10)), std::nullopt);

    // Where resize refuses a null image, resizeImage still yields a picture of the size asked for.
    const auto icon = hv::resizeImage(QImage(), QSizeF(30, 30));
    ASSERT_TRUE(icon);
    EXPECT_EQ(icon->size(), QSize(30, 30));
}

TEST(Image, ThemedImagesFollowTheEffectiveTheme) {
    hv::FixedDesktopAppearance appearance(hv::DesktopAppearance::ColorScheme::preferLight);
    // The instance is a local of this test, so the nullptr set at the end belongs to this line.
    hv::DesktopAppearance::setInstance(&appearance);
    // The stored settings go first, then the remembered copies, so the next read starts from an
    // empty domain.
    hv::UserDefaults::shared().removePersistentDomain();
    hv::AppSharedData::forgetValuesForTesting();

    struct Case {
        QIcon (*accessor)();
        const char *light;
        const char *dark;
    };
    const Case cases[] = {
        {hv::refreshIcon, "refresh1", "refresh1-white"},
        {hv::forwardArrowIcon, "autotracker-forward-arrow", "autotracker-forward-arrow-white"},
        {hv::backArrowIcon, "autotracker-back-arrow", "autotracker-back-arrow-white"},
    };
    // QIcon has no equality operator, so two icons count as the same when they render the same
    // pixels at 16 by 16.
    const auto same = [](const QIcon &a, const QIcon &b) {
        return a.pixmap(QSize(16, 16)).toImage() == b.pixmap(QSize(16, 16)).toImage();
    };
    for (const Case &c : cases) {
        const QIcon light = hv::namedImage(QString::fromUtf8(c.light));
        const QIcon dark = hv::namedImage(QString::fromUtf8(c.dark));
        // If both variants rendered alike, the checks below would pass whichever one the accessor
        // chose.
        ASSERT_FALSE(same(light, dark)) << c.light;

        EXPECT_TRUE(same(c.accessor(), light)) << c.light; // following a light desktop
        // Nothing is reset between this switch and the next call, so the accessor has to notice
        // the new scheme by itself.
        appearance.setColorScheme(hv::DesktopAppearance::ColorScheme::preferDark);
        EXPECT_TRUE(same(c.accessor(), dark)) << c.dark;
        // The desktop is still dark here, so a light icon shows that the desktop no longer
        // decides.
        hv::AppSharedData::setUseSystemThemeEnabled(false); // the user's own choice: light
        EXPECT_TRUE(same(c.accessor(), light)) << c.light;
        hv::AppSharedData::setDarkModeEnabled(true);
        EXPECT_TRUE(same(c.accessor(), dark)) << c.dark;

        // Back to a light desktop that is followed, the state in which the next row expects to
        // begin.
        appearance.setColorScheme(hv::DesktopAppearance::ColorScheme::preferLight);
        hv::AppSharedData::setUseSystemThemeEnabled(true);
        hv::AppSharedData::setDarkModeEnabled(false);
    }

    hv::UserDefaults::shared().removePersistentDomain();
    hv::AppSharedData::forgetValuesForTesting();
    hv::DesktopAppearance::setInstance(nullptr);
}
