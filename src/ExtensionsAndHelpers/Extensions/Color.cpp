/*
 * Converts between hex texts and colours and chooses the application's colours for the light or
 * the dark look. The choice is made in two ways: themed() asks the application's shared state at
 * the moment of the call, while a DynamicColor carries both variants until resolved() picks one by
 * the palette. Fixed colours are built once and handed out by reference. Themed ones are returned
 * by value and do not follow a later theme change, so callers have to ask again.
 */
#include "ExtensionsAndHelpers/Extensions/Color.h"

#include "ExtensionsAndHelpers/AppSharedData.h"
#include "ExtensionsAndHelpers/ColorHex.h"
#include "ExtensionsAndHelpers/HelperFunctions.h"

#include <QPalette>

#include <algorithm>
#include <cmath>

namespace hv {

namespace {

// The value of one hexadecimal digit in either case, 0 to 15, or -1 for any other character, which
// the callers turn into a channel of 0.
int hexDigit(QChar character) {
    const char16_t c = character.unicode();
    if (c >= u'0' && c <= u'9') {
        return c - u'0';
    }
    if (c >= u'a' && c <= u'f') {
        return c - u'a' + 10;
    }
    if (c >= u'A' && c <= u'F') {
        return c - u'A' + 10;
    }
    return -1;
}

// Two digits starting at the position. A pair that is cut off or holds a bad digit gives 0 for
// this channel alone: "#FF80" reads as red 255, green 128, blue 0.
int channel(const QString &hex, qsizetype at) {
    if (hex.size() < at + 2) {
        return 0;
    }
    const int high = hexDigit(hex.at(at));
    const int low = hexDigit(hex.at(at + 1));
    return high < 0 || low < 0 ? 0 : high * 16 + low;
}

// Multiplying by 17 repeats the digit, since 17d is 16d + d: "8" stands for "88", which is 136,
// and "F" for 255. The position is not checked here; colorFromHex() calls this only for texts of
// four characters.
int shortChannel(const QString &hex, qsizetype at) {
    const int digit = hexDigit(hex.at(at));
    return digit < 0 ? 0 : digit * 17;
}

// Rounds to the nearest step, so 0.5 gives 127.5 and then 128. The clamp keeps the result within
// two hexadecimal digits.
int rounded255(float component) {
    return std::clamp(int(std::lround(double(component) * 255.0)), 0, 255);
}

QColor withAlpha(const QString &hex, double alpha) {
    return colorFromHex(hex, alpha);
}

DynamicColor blackAndWhite(double alpha) {
    QColor black(Qt::black);
    QColor white(Qt::white);
    black.setAlphaF(float(alpha));
    white.setAlphaF(float(alpha));
    return {black, white};
}

// Scales the alpha the text colour already has instead of replacing it: a text colour at 0.5 faded
// by 0.5 ends at 0.25.
QColor faded(const QPalette &palette, double alpha) {
    QColor color = palette.color(QPalette::WindowText);
    color.setAlphaF(color.alphaF() * float(alpha));
    return color;
}

// Resolves the pair at the time of the call; the result is a plain colour that no longer knows its
// other variant.
QColor project(ColorHex light, ColorHex dark) {
    return themed(colorFromHex(rawValue(light)), colorFromHex(rawValue(dark)));
}

} // namespace

// The first character is skipped without a look, so the text has to begin with "#". Four
// characters are the short form, "#F80" giving 255, 136, 0; any other length is read as pairs at
// 1, 3 and 5, and characters after the third pair are ignored. There is no failure result: an
// empty text gives black.
QColor colorFromHex(const QString &hex, double alpha) {
    int red = 0;
    int green = 0;
    int blue = 0;
    if (hex.size() == 4) {
        red = shortChannel(hex, 1);
        green = shortChannel(hex, 2);
        blue = shortChannel(hex, 3);
    } else {
        red = channel(hex, 1);
        green = channel(hex, 3);
        blue = channel(hex, 5);
    }
    return QColor::fromRgbF(float(red / 255.0), float(green / 255.0), float(blue / 255.0),
                            float(std::clamp(alpha, 0.0, 1.0)));
}

// Converts to RGB first, because a colour may be held in another model such as the HSV of
// colorHashOf(). Each channel is padded to two digits, 5 becoming "05", and the alpha is not
// written.
QString hexString(const QColor &color) {
    const QColor rgb = color.toRgb();
    return QStringLiteral("#%1%2%3")
        .arg(rounded255(rgb.redF()), 2, 16, QLatin1Char('0'))
        .arg(rounded255(rgb.greenF()), 2, 16, QLatin1Char('0'))
        .arg(rounded255(rgb.blueF()), 2, 16, QLatin1Char('0'))
        .toUpper();
}

QColor randomColor() {
    const double red = randomUnitInterval();
    const double green = randomUnitInterval();
    const double blue = randomUnitInterval();
    return QColor::fromRgbF(float(red), float(green), float(blue), 1.0f);
}

// The same text gives the same hue on every run. Only the sum of the code points counts, so "ab"
// and "ba" share a colour, and an empty text has hue 0.
QColor colorHashOf(const QString &text) {
    quint32 sum = 0;
    for (const char32_t scalar : text.toUcs4()) {
        sum += quint32(scalar); // names are short; a sum past 32 bits wraps around
    }
    // "abcd" sums to 394, which leaves hue 34 of 360. The remainder stays below 360, so the
    // fraction stays below 1; saturation and value are fixed, and only the hue varies.
    return QColor::fromHsvF(float((sum % 360) / 360.0), 0.7f, 0.8f, 1.0f);
}

// Judges by contrast rather than by a threshold: the palette is dark when its window is darker
// than the text on it. Equal lightness counts as light.
bool isDarkPalette(const QPalette &palette) {
    return palette.color(QPalette::Window).lightness() < palette.color(QPalette::WindowText).lightness();
}

QColor DynamicColor::resolved(const QPalette &palette) const {
    return resolved(isDarkPalette(palette));
}

// Follows the application's theme, not a palette, so a widget with a palette of its own gets the
// same answer as the rest.
QColor themed(const QColor &light, const QColor &dark) {
    return AppSharedData::isDarkMode() ? dark : light;
}

namespace colors {

// The static is built on the first call and lives until the program ends, so the reference may be
// kept; the other fixed colours below work the same way.
const QColor &recordingRed() {
    static const QColor color = colorFromHex(QStringLiteral("#FF2D55"));
    return color;
}

const QColor &primaryBlue() {
    static const QColor color = colorFromHex(QStringLiteral("#03A9F4"));
    return color;
}

const QColor &primaryBlueHover() {
    static const QColor color = colorFromHex(QStringLiteral("#0091D2"));
    return color;
}

const QColor &whiteFFFFFF() {
    static const QColor color = colorFromHex(QStringLiteral("#ffffff"));
    return color;
}

const QColor &recordingBackgroundLight() {
    static const QColor color = colorFromHex(QStringLiteral("#FFDCE3"));
    return color;
}

const QColor &recordingBackgroundDark() {
    static const QColor color = colorFromHex(QStringLiteral("#5B363D"));
    return color;
}

const QColor &grayF0F0F0() {
    static const QColor color = colorFromHex(QStringLiteral("#f0f0f0"));
    return color;
}

const QColor &gray999999() {
    static const QColor color = colorFromHex(QStringLiteral("#999999"));
    return color;
}

const QColor &gray666666() {
    static const QColor color = colorFromHex(QStringLiteral("#666666"));
    return color;
}

const QColor &gray444444() {
    static const QColor color = colorFromHex(QStringLiteral("#444444"));
    return color;
}

const QColor &gray333333() {
    static const QColor color = colorFromHex(QStringLiteral("#333333"));
    return color;
}

// Returned by value, unlike the fixed colours it chooses from, because the choice can differ at
// the next call.
QColor appBackground() {
    return themed(whiteFFFFFF(), gray444444());
}

QColor divider() {
    return themed(grayF0F0F0(), gray666666());
}

QColor popoverText() {
    return themed(gray333333(), grayF0F0F0());
}

QColor recordingBackground() {
    return themed(recordingBackgroundLight(), recordingBackgroundDark());
}

// The two looks differ in alpha as well as in colour, so both belong inside the themed pair.
QColor autotrackerPanel() {
    return themed(withAlpha(QStringLiteral("#f6f6f6"), 0.6), withAlpha(QStringLiteral("#000000"), 0.29));
}

QColor autotrackerBorder() {
    return themed(withAlpha(QStringLiteral("#000000"), 0.1), withAlpha(QStringLiteral("#f6f6f6"), 0.36));
}

QColor autotrackerBackground() {
    return themed(QColor(Qt::white), withAlpha(QStringLiteral("#202020"), 0.9));
}

QColor autotrackerTranslucentBackground() {
    return themed(withAlpha(QStringLiteral("#f6f6f6"), 0.7), withAlpha(QStringLiteral("#282828"), 0.58));
}

QColor projectPink() {
    return project(ColorHex::pink500, ColorHex::pink400);
}

QColor projectPurple() {
    return project(ColorHex::purple400, ColorHex::purple300);
}

QColor projectIndigo() {
    return project(ColorHex::indigo400, ColorHex::indigo300);
}

QColor projectBlue() {
    return project(ColorHex::blue700, ColorHex::blue600);
}

QColor projectLightBlue() {
    return project(ColorHex::lightBlue600, ColorHex::lightBlue400);
}

QColor projectTeal() {
    return project(ColorHex::teal500, ColorHex::teal300);
}

QColor projectGreen() {
    return project(ColorHex::lightGreen700, ColorHex::lightGreen600);
}

QColor projectDeepOrange() {
    return project(ColorHex::deepOrange500, ColorHex::deepOrange400);
}

QColor projectBrown() {
    return project(ColorHex::brown400, ColorHex::brown300);
}

// The set has no dependable order, so nothing may rely on the position of a colour. Lookups
// compare the exact text, and the entries are upper-case, as hexString() writes them.
const QSet<QString> &autotrackerPalette() {
    // Shades 800, 700, 500, 300 and 200 of each hue; blue grey takes its shade 900 in place of 800.
    static const QSet<QString> palette{
        "#C62828", "#D32F2F", "#F44336", "#E57373", "#EF9A9A", // red
        "#AD1457", "#C2185B", "#E91E63", "#F06292", "#F48FB1", // pink
        "#6A1B9A", "#7B1FA2", "#9C27B0", "#BA68C8", "#CE93D8", // purple
        "#4527A0", "#512DA8", "#673AB7", "#9575CD", "#B39DDB", // deep purple
        "#283593", "#303F9F", "#3F51B5", "#7986CB", "#9FA8DA", // indigo
        "#1565C0", "#1976D2", "#2196F3", "#64B5F6", "#90CAF9", // blue
        "#0277BD", "#0288D1", "#03A9F4", "#4FC3F7", "#81D4FA", // light blue
        "#00838F", "#0097A7", "#00BCD4", "#4DD0E1", "#80DEEA", // cyan
        "#00695C", "#00796B", "#009688", "#4DB6AC", "#80CBC4", // teal
        "#2E7D32", "#388E3C", "#4CAF50", "#81C784", "#A5D6A7", // green
        "#558B2F", "#689F38", "#8BC34A", "#AED581", "#C5E1A5", // light green
        "#9E9D24", "#AFB42B", "#CDDC39", "#DCE775", "#E6EE9C", // lime
        "#F9A825", "#FBC02D", "#FFEB3B", "#FFF176", "#FFF59D", // yellow
        "#FF8F00", "#FFA000", "#FFC107", "#FFD54F", "#FFE082", // amber
        "#EF6C00", "#F57C00", "#FF9800", "#FFB74D", "#FFCC80", // orange
        "#D84315", "#E64A19", "#FF5722", "#FF8A65", "#FFAB91", // deep orange
        "#4E342E", "#5D4037", "#795548", "#A1887F", "#BCAAA4", // brown
        "#263238", "#455A64", "#607D8B", "#90A4AE", "#B0BEC5", // blue grey
    };
    return palette;
}

// Picks from the palette entries not yet taken. The comparison is by text, so a taken colour
// counts only when written as in the palette: "#c62828" does not rule out "#C62828".
QString autotrackerColorHex(const QSet<QString> &taken) {
    QStringList free;
    for (const QString &hex : autotrackerPalette()) {
        if (!taken.contains(hex)) {
            free << hex;
        }
    }
    // With the whole palette taken, a random colour is given as hex text; it is not compared with
    // the taken ones.
    if (free.isEmpty()) {
        return hexString(randomColor());
    }
    return free.at(qsizetype(randomInt(0, free.size())));
}

} // namespace colors

namespace viewColors {

QColor label(const QPalette &palette) {
    return palette.color(QPalette::WindowText);
}

// This level and the two below keep the palette's text colour and lower only its alpha, by factors
// of 0.5, 0.26 and 0.1, so they follow any palette they are given.
QColor secondaryLabel(const QPalette &palette) {
    return faded(palette, 0.5);
}

QColor tertiaryLabel(const QPalette &palette) {
    return faded(palette, 0.26);
}

QColor quaternaryLabel(const QPalette &palette) {
    return faded(palette, 0.1);
}

QColor link(const QPalette &palette) {
    return palette.color(QPalette::Link);
}

// The fills are black and white at one shared alpha, falling from 0.1 here to 0.02 for the
// quaternary one. They are translucent, so what lies beneath shows through.
DynamicColor systemFill() {
    return blackAndWhite(0.1);
}

DynamicColor secondarySystemFill() {
    return blackAndWhite(0.08);
}

DynamicColor tertiarySystemFill() {
    return blackAndWhite(0.05);
}

DynamicColor quaternarySystemFill() {
    return blackAndWhite(0.02);
}

// The pair is built once but returned as a copy; the caller settles it with resolved().
DynamicColor windowBackground() {
    static const DynamicColor color{colorFromHex(QStringLiteral("#ECECEC")), colorFromHex(QStringLiteral("#323232"))};
    return color;
}

DynamicColor systemRed() {
    static const DynamicColor color{colorFromHex(QStringLiteral("#FF3B30")), colorFromHex(QStringLiteral("#FF453A"))};
    return color;
}

DynamicColor surface() {
    return {colorFromHex(QStringLiteral("#FFFFFF")), colorFromHex(QStringLiteral("#202020"))};
}

} // namespace viewColors

} // namespace hv
