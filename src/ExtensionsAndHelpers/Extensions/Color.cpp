#include "ExtensionsAndHelpers/Extensions/Color.h"

#include "ExtensionsAndHelpers/AppSharedData.h"
#include "ExtensionsAndHelpers/ColorHex.h"

namespace hv {

namespace {
int channel(const QString &hex, qsizetype at) {
    const QString pair = hex.mid(at, 2);
    if (pair.size() != 2) {
        return 0;
    }
    int value = 0;
    for (const QChar c : pair) {
        const char16_t u = c.unicode();
        int digit = -1;
        if (u >= u'0' && u <= u'9') {
            digit = u - u'0';
        } else if (u >= u'a' && u <= u'f') {
            digit = u - u'a' + 10;
        } else if (u >= u'A' && u <= u'F') {
            digit = u - u'A' + 10;
        }
        if (digit < 0) {
            return 0;
        }
        value = value * 16 + digit;
    }
    return value;
}

QColor themedPair(ColorHex light, ColorHex dark) {
    return Color::themed(Color::fromHex(rawValue(light)), Color::fromHex(rawValue(dark)));
}
} // namespace

QColor Color::fromHex(const QString &hex, double alpha) {
    QColor color(channel(hex, 1), channel(hex, 3), channel(hex, 5));
    color.setAlphaF(float(qBound(0.0, alpha, 1.0)));
    return color;
}

QColor Color::themed(const QColor &light, const QColor &dark) {
    return AppSharedData::isDarkMode() ? dark : light;
}

const QColor &Color::gray999999() {
    static const QColor color = fromHex(QStringLiteral("#999999"));
    return color;
}

QColor Color::projectPink() {
    return themedPair(ColorHex::pink500, ColorHex::pink400);
}
QColor Color::projectPurple() {
    return themedPair(ColorHex::purple400, ColorHex::purple300);
}
QColor Color::projectIndigo() {
    return themedPair(ColorHex::indigo400, ColorHex::indigo300);
}
QColor Color::projectBlue() {
    return themedPair(ColorHex::blue700, ColorHex::blue600);
}
QColor Color::projectLightBlue() {
    return themedPair(ColorHex::lightBlue600, ColorHex::lightBlue400);
}
QColor Color::projectTeal() {
    return themedPair(ColorHex::teal500, ColorHex::teal300);
}
QColor Color::projectGreen() {
    return themedPair(ColorHex::lightGreen700, ColorHex::lightGreen600);
}
QColor Color::projectDeepOrange() {
    return themedPair(ColorHex::deepOrange500, ColorHex::deepOrange400);
}
QColor Color::projectBrown() {
    return themedPair(ColorHex::brown400, ColorHex::brown300);
}

} // namespace hv
