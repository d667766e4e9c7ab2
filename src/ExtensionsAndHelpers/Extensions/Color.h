#pragma once

#include <QColor>
#include <QSet>
#include <QString>

#include <utility>

class QPalette;

// The application's colours. Colours are written "#RRGGBB" in code, in the service's data and in stored
// colours; colorFromHex() makes them into colours. Light and dark variants pair up in two ways that are not
// interchangeable: a DynamicColor keeps both and is resolved against the palette it is painted with, so it
// follows a change of theme by itself; themed() picks one side by the effective theme at the moment of the
// call, so a view that must follow a change of theme asks again.

namespace hv {

// The colour of a hex text with the alpha. The first character is skipped unread ("#"), the next three pairs
// are red, green and blue; a pair that is not two hexadecimal digits (either case) gives 0 for its channel,
// and characters after the blue pair are ignored. A four-character text is the short form "#RGB", each digit
// standing for itself twice. No text makes the parser fail.
QColor colorFromHex(const QString &hex, double alpha = 1.0);
// "#RRGGBB" in upper case, each channel rounded to the nearest whole number.
QString hexString(const QColor &color);
// Random red, green and blue, opaque.
QColor randomColor();
// The avatar colour of a name: the hue is the sum of the text's code points modulo 360 (so the order of the
// letters does not matter), saturation 0.7, brightness 0.8.
QColor colorHashOf(const QString &text);

// Whether a palette paints dark: its window is darker than its text.
bool isDarkPalette(const QPalette &palette);

class DynamicColor {
public:
    DynamicColor(QColor light, QColor dark) : m_light(std::move(light)), m_dark(std::move(dark)) {}

    const QColor &light() const { return m_light; }
    const QColor &dark() const { return m_dark; }
    QColor resolved(bool dark) const { return dark ? m_dark : m_light; }
    // The side for the palette a widget paints with; call it while painting.
    QColor resolved(const QPalette &palette) const;

    friend bool operator==(const DynamicColor &, const DynamicColor &) = default;

private:
    QColor m_light;
    QColor m_dark;
};

// The dark colour while the effective theme is dark, else the light one; the result does not change later.
QColor themed(const QColor &light, const QColor &dark);

namespace colors {

// Made once, at first use, and kept for the process.
const QColor &recordingRed();
const QColor &primaryBlue();
const QColor &primaryBlueHover();
const QColor &whiteFFFFFF();
const QColor &recordingBackgroundLight();
const QColor &recordingBackgroundDark();
const QColor &grayF0F0F0();
const QColor &gray999999();
const QColor &gray666666();
const QColor &gray444444();
const QColor &gray333333();

// Themed, by the effective theme of the moment.
QColor appBackground();
QColor divider();
QColor popoverText();
QColor recordingBackground();
QColor autotrackerPanel();
QColor autotrackerBorder();
QColor autotrackerBackground();
QColor autotrackerTranslucentBackground();

// The project colours: the light and dark cases of one ColorHex hue each.
QColor projectPink();
QColor projectPurple();
QColor projectIndigo();
QColor projectBlue();
QColor projectLightBlue();
QColor projectTeal();
QColor projectGreen();
QColor projectDeepOrange();
QColor projectBrown();

// The 90 hex texts from which tracked applications get their colours: five shades of each of 18 hues.
const QSet<QString> &autotrackerPalette();
// A colour for a newly tracked application: a palette text that none of the taken ones is, drawn at random,
// or a random colour once every palette text is taken.
QString autotrackerColorHex(const QSet<QString> &taken);

} // namespace colors

// The colours of the screens' text and surfaces. Text and link colours come from the palette being painted
// with; the fills and surfaces are the design's own light and dark pairs.
namespace viewColors {

QColor label(const QPalette &palette);
QColor secondaryLabel(const QPalette &palette);
QColor tertiaryLabel(const QPalette &palette);
QColor quaternaryLabel(const QPalette &palette);
QColor link(const QPalette &palette);

DynamicColor systemFill();
DynamicColor secondarySystemFill();
DynamicColor tertiarySystemFill();
DynamicColor quaternarySystemFill();
DynamicColor windowBackground();
DynamicColor systemRed();
DynamicColor surface();

} // namespace viewColors

} // namespace hv
