#pragma once

#include "ExtensionsAndHelpers/RawValue.h"

#include <QString>
#include <QStringList>

namespace hv {

// The project colours: nine hues, each a light (primary) and a dark variant, written "#" and six upper-case
// hexadecimal digits.
enum class ColorHex {
    pink500,
    pink400,
    purple400,
    purple300,
    indigo400,
    indigo300,
    blue700,
    blue600,
    lightBlue600,
    lightBlue400,
    teal500,
    teal300,
    lightGreen700,
    lightGreen600,
    deepOrange500,
    deepOrange400,
    brown400,
    brown300,
};

template <> struct RawValues<ColorHex> {
    static constexpr std::array cases{
        std::pair{ColorHex::pink500, "#E91E63"},       std::pair{ColorHex::pink400, "#EC407A"},
        std::pair{ColorHex::purple400, "#AB47BC"},     std::pair{ColorHex::purple300, "#BA68C8"},
        std::pair{ColorHex::indigo400, "#5C6BC0"},     std::pair{ColorHex::indigo300, "#7986CB"},
        std::pair{ColorHex::blue700, "#1976D2"},       std::pair{ColorHex::blue600, "#1E88E5"},
        std::pair{ColorHex::lightBlue600, "#039BE5"},  std::pair{ColorHex::lightBlue400, "#29B6F6"},
        std::pair{ColorHex::teal500, "#009688"},       std::pair{ColorHex::teal300, "#26A69A"},
        std::pair{ColorHex::lightGreen700, "#689F38"}, std::pair{ColorHex::lightGreen600, "#7CB342"},
        std::pair{ColorHex::deepOrange500, "#FF5722"}, std::pair{ColorHex::deepOrange400, "#FF7043"},
        std::pair{ColorHex::brown400, "#8D6E63"},      std::pair{ColorHex::brown300, "#A1887F"},
    };
};

namespace colorHex {
// The nine primary colours in palette order, as hex texts.
QStringList primaryHexes();
// One of the primary hex texts, drawn uniformly at random; the colour a new project starts with.
QString randomPrimaryHex();
} // namespace colorHex

} // namespace hv
