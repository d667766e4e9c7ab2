#include "Models/AutotrackerItem.h"

#include "ExtensionsAndHelpers/Extensions/Image.h"
#include "ExtensionsAndHelpers/HourvaneError.h"

namespace hv {

AutotrackerItemIcon AutotrackerItemIcon::fromPropertyList(const QCborMap &map) {
    const QCborValue id = map.value(QStringLiteral("id"));
    const QCborValue icon = map.value(QStringLiteral("icon"));
    if (!id.isString()) {
        throw HourvaneError::decoding(QStringLiteral("id"));
    }
    if (icon.isUndefined()) {
        return {id.toString(), QImage()};
    }
    QImage image;
    if (!icon.isByteArray() || !image.loadFromData(icon.toByteArray(), "PNG")) {
        throw HourvaneError::decoding(QStringLiteral("icon"));
    }
    return {id.toString(), image};
}

QCborMap AutotrackerItemIcon::toPropertyList() const {
    QCborMap map;
    map.insert(QStringLiteral("id"), id);
    if (!icon.isNull()) {
        const auto data = pngData(icon);
        if (!data) {
            throw HourvaneError::unknown(QStringLiteral("The icon of the item could not be written."));
        }
        map.insert(QStringLiteral("icon"), *data);
    }
    return map;
}

} // namespace hv
