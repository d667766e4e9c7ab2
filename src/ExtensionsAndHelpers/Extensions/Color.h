#pragma once

#include <QColor>
#include <QString>

namespace hv {

// The colours the system writes as hex texts ("#RRGGBB"), and the choice between a light and a dark colour.
struct Color {
    // The colour of a hex text: the first character is skipped unlooked at, then two hexadecimal digits each for
    // red, green and blue (either case); characters after the seventh are ignored. A pair that is not two
    // hexadecimal digits, or is missing because the text is short, counts 0.
    static QColor fromHex(const QString &hex, double alpha = 1.0);

    // The dark colour while the application's theme is dark at the moment of the call, else the light one. The
    // result does not follow later theme changes.
    static QColor themed(const QColor &light, const QColor &dark);

    // The colour of a project without a colour.
    static const QColor &gray999999();

    // The nine project colours, light and dark variants of the palette, chosen at each read.
    static QColor projectPink();
    static QColor projectPurple();
    static QColor projectIndigo();
    static QColor projectBlue();
    static QColor projectLightBlue();
    static QColor projectTeal();
    static QColor projectGreen();
    static QColor projectDeepOrange();
    static QColor projectBrown();
};

} // namespace hv
