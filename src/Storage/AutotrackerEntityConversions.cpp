#include "Storage/AutotrackerEntityConversions.h"

#include "ExtensionsAndHelpers/Cbor.h"
#include "ExtensionsAndHelpers/HourvaneError.h"
#include "ExtensionsAndHelpers/Logger.h"

#include <QCborValue>

namespace hv {

namespace {

std::optional<QImage> icon(const std::optional<QByteArray> &iconData) {
    if (!iconData) {
        return std::nullopt;
    }
    const auto value = parseCbor(*iconData);
    if (!value || !value->isMap()) {
        return std::nullopt;
    }
    try {
        const QImage image = AutotrackerItemIcon::fromPropertyList(value->toMap()).icon;
        return image.isNull() ? std::nullopt : std::optional(image);
    } catch (const HourvaneError &) {
        return std::nullopt;
    }
}

} // namespace

std::optional<AutotrackerItem> autotrackerItemFromEntity(const CDAutotrackerItem &entity) {
    if (!entity.timeStarted || !entity.timeStarted->isValid()) {
        Logger::log(QStringLiteral("Skipped a tracked item without a start: ") + entity.id.value_or(QString()),
                    Logger::Level::error);
        return std::nullopt;
    }
    AutotrackerItem item;
    item.itemId = entity.id.value_or(QString());
    item.itemNo = entity.itemNo;
    item.iconId = entity.iconId.value_or(QString());
    item.icon = icon(entity.iconData);
    item.name = entity.name.value_or(QString());
    item.itemDescription = entity.itemDescription.value_or(QString());
    item.itemURL = entity.itemURL.value_or(QString());
    item.timeStarted = *entity.timeStarted;
    item.timeEnded = entity.timeEnded;
    item.timeEntryAdded = entity.timeEntryAdded;
    item.color = entity.color.value_or(QStringLiteral("#000000"));
    item.idleTime = entity.idleTime;
    return item;
}

QByteArray autotrackerIconData(const AutotrackerItem &item) {
    return QCborValue(AutotrackerItemIcon{item.itemId, item.icon.value_or(QImage())}.toPropertyList()).toCbor();
}

} // namespace hv
