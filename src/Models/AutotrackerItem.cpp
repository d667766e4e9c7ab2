#include "Models/AutotrackerItem.h"

#include "ExtensionsAndHelpers/Clock.h"
#include "ExtensionsAndHelpers/Extensions/DateFormats.h"
#include "ExtensionsAndHelpers/Extensions/Image.h"
#include "ExtensionsAndHelpers/HourvaneError.h"

namespace hv {

AutotrackerItem AutotrackerItem::make(QString iconId, QString name, QString itemDescription, QString itemURL,
                                      QDateTime timeStarted, std::optional<QDateTime> timeEnded, QString color,
                                      double idleTime, std::optional<QImage> icon) {
    AutotrackerItem item;
    // Main thread only, like the numbers.
    static QDateTime lastMoment;
    QDateTime moment = Clock::now();
    if (lastMoment.isValid() && moment <= lastMoment) {
        moment = lastMoment.addMSecs(1);
    }
    lastMoment = moment;
    item.itemId = iso8601String(moment);
    item.itemNo = nextItemNo();
    item.iconId = std::move(iconId);
    item.icon = std::move(icon);
    item.name = std::move(name);
    item.itemDescription = std::move(itemDescription);
    item.itemURL = std::move(itemURL);
    item.timeStarted = std::move(timeStarted);
    item.timeEnded = std::move(timeEnded);
    item.color = std::move(color);
    item.idleTime = idleTime;
    return item;
}

// Advanced on the main thread only, where items are made.
qint64 AutotrackerItem::nextItemNo() {
    static qint64 itemCounter = 0;
    return ++itemCounter;
}

std::optional<double> AutotrackerItem::duration() const {
    if (!timeEnded) {
        return std::nullopt;
    }
    return double(timeStarted.msecsTo(*timeEnded)) / 1000.0;
}

std::optional<qint64> AutotrackerItem::durationInSeconds() const {
    const auto seconds = duration();
    return seconds ? std::optional(qint64(*seconds)) : std::nullopt;
}

double AutotrackerItem::idleRatio() const {
    const double seconds = duration().value_or(0);
    return seconds == 0 ? 0 : idleTime / seconds;
}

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
