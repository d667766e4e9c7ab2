/*
 * Builds the JSON bodies and the signature headers of requests that write time entries. A creation
 * starts from the update's body and adds its own keys, so a change in requestBody reaches both.
 * The signature formats the start and trims the description with the same functions as the body,
 * and the two must change together.
 */
#include "Networking/TimeEntryRequests.h"

#include "ExtensionsAndHelpers/Extensions/DateFormats.h"
#include "Models/CustomAttribute.h"
#include "Networking/RequestSignature.h"

#include <QJsonArray>

namespace hv {

namespace {
// The description as it is sent and signed: the same text in both, so the service can check one by the other.
std::optional<QString> trimmedDescription(const TimeEntry &timeEntry) {
    // A missing description stays missing, but one of white space alone becomes an empty text that
    // is still present: "  " is sent as "".
    return timeEntry.description ? std::optional<QString>(timeEntry.description->trimmed()) : std::nullopt;
}
} // namespace

QJsonObject requestBody(const TimeEntry &timeEntry) {
    QJsonObject body{
        {QStringLiteral("billable"), timeEntry.billable},
        {QStringLiteral("start"), iso8601String(timeEntry.start)},
        {QStringLiteral("tagIds"), QJsonArray::fromStringList(timeEntry.tagIds)},
    };
    if (timeEntry.end) {
        body.insert(QStringLiteral("end"), iso8601String(*timeEntry.end));
    }
    if (const auto description = trimmedDescription(timeEntry)) {
        body.insert(QStringLiteral("description"), *description);
    }
    if (timeEntry.projectId) {
        body.insert(QStringLiteral("projectId"), *timeEntry.projectId);
    }
    if (timeEntry.taskId) {
        body.insert(QStringLiteral("taskId"), *timeEntry.taskId);
    }
    QJsonArray customFields;
    for (const TimeEntryCustomField &field : timeEntry.customFields) {
        customFields.append(field.requestDictionary());
    }
    body.insert(QStringLiteral("customFields"), customFields);
    return body;
}

QJsonObject createRequestBody(const TimeEntry &timeEntry) {
    QJsonObject body = requestBody(timeEntry);
    body.insert(QStringLiteral("timeZone"), QString::fromUtf8(timeEntry.timeZone.id()));
    body.insert(QStringLiteral("type"), rawValue(timeEntry.type));
    body.insert(QStringLiteral("customAttributes"), localIdAttributes(timeEntry.id));
    return body;
}

QJsonArray localIdAttributes(const QString &localId) {
    return QJsonArray{QJsonObject{
        {QStringLiteral("namespace"), QString::fromLatin1(customAttributeNamespace)},
        {QStringLiteral("name"), rawValue(CustomAttribute::localId)},
        {QStringLiteral("value"), localId},
    }};
}

QJsonObject markedWithLocalId(QJsonObject body, const std::optional<QString> &localId) {
    if (localId) {
        // Inserting replaces what the key already held, so the body ends up with this marker as
        // its one custom attribute. The body is a copy, and the caller's object stays as it was.
        body.insert(QStringLiteral("customAttributes"), localIdAttributes(*localId));
    }
    return body;
}

QMap<QString, QString> signatureHeaders(const TimeEntry &timeEntry) {
    // A missing description is signed as an empty text, the same as a blank one, although the body
    // leaves the key out in the first case and sends "" in the second.
    const auto signature =
        signRequest({iso8601String(timeEntry.start), trimmedDescription(timeEntry).value_or(QString())});
    if (!signature) {
        return {};
    }
    return {{QStringLiteral("Signature"), signature->signature}, {QStringLiteral("Request-Id"), signature->requestId}};
}

} // namespace hv
