/*
 * Lists the light variant of each project hue as hex text and draws one of them at random.
 */
#include "ExtensionsAndHelpers/ColorHex.h"

#include <QRandomGenerator>

namespace hv::colorHex {

QStringList primaryHexes() {
    QStringList hexes;
    for (const ColorHex color :
         {ColorHex::pink500, ColorHex::purple400, ColorHex::indigo400, ColorHex::blue700, ColorHex::lightBlue600,
          ColorHex::teal500, ColorHex::lightGreen700, ColorHex::deepOrange500, ColorHex::brown400}) {
        hexes.append(rawValue(color));
    }
    return hexes;
}

QString randomPrimaryHex() {
    const QStringList hexes = primaryHexes();
    // bounded(n) gives 0 to n - 1, so the index fits as long as the list is not empty.
    return hexes.at(QRandomGenerator::system()->bounded(int(hexes.size())));
}

} // namespace hv::colorHex
