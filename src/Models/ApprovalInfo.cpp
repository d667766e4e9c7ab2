#include "Models/ApprovalInfo.h"

#include "ExtensionsAndHelpers/Extensions/DateFormats.h"
#include "ExtensionsAndHelpers/JsonReader.h"

namespace hv {

ApprovalInfo::DateRange::DateRange(QDateTime start, QDateTime end)
    : id(QUuid::createUuid()), start(std::move(start)), end(std::move(end)) {}

QString ApprovalInfo::DateRange::formatted() const {
    const QString pattern = QStringLiteral("dd/MM/yyyy");
    return string(start, pattern) + QStringLiteral(" - ") + string(end, pattern);
}

ApprovalInfo ApprovalInfo::fromJson(const QJsonObject &object) {
    const JsonReader reader(object);
    // A range that is missing or not an object leaves both dates unread, which makes them the present moment.
    const auto rangeObject = reader.lenientObject(QStringLiteral("dateRange"));
    const std::optional<JsonReader> range =
        rangeObject ? std::optional(JsonReader(*rangeObject, QStringLiteral("dateRange"))) : std::nullopt;
    const QString id = reader.string(QStringLiteral("id"));
    const QString workspaceName = reader.string(QStringLiteral("workspaceName"));
    const auto dateAt = [&range](const QString &key) {
        const QString text = (range ? range->optionalString(key) : std::nullopt).value_or(QString());
        return dateFromString(text, dateFormatISO8601Milliseconds);
    };
    const QDateTime start = dateAt(QStringLiteral("start"));
    const QDateTime end = dateAt(QStringLiteral("end"));
    return {id, workspaceName, DateRange(start, end)};
}

} // namespace hv
