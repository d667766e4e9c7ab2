#pragma once

#include "ExtensionsAndHelpers/HourvaneError.h"
#include "Models/TimeEntry.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QString>

#include <optional>

namespace hv {

// The body of an entry's update: "billable", "start", "end" (not while it runs), "description" (trimmed of
// white space and line breaks at both ends), "projectId", "taskId", "tagIds" and "customFields"; a key whose
// value the entry does not have is left out, the two lists are always sent.
QJsonObject requestBody(const TimeEntry &timeEntry);
// The body of an entry's creation: the update's body with "timeZone", "type" and the "localId" custom attribute
// that holds the entry's id as the caller passed it, so the entry can be found again by that id.
QJsonObject createRequestBody(const TimeEntry &timeEntry);
// The "customAttributes" array of a request that makes an entry: the one "localId" marker with the given id.
QJsonArray localIdAttributes(const QString &localId);
// The body of a request from which the service makes a new entry (a duplicate, a continue, a split), with the new
// entry's "localId" marker when a local id is given: the id under which the caller keeps it should the answer be lost.
QJsonObject markedWithLocalId(QJsonObject body, const std::optional<QString> &localId);
// "Signature" and "Request-Id" over the entry's start, its trimmed description and a new request id; empty
// when the entry cannot be signed. Each call draws a new request id.
QMap<QString, QString> signatureHeaders(const TimeEntry &timeEntry);

// A creation of several entries that failed part-way: the error of the first creation that failed, and the
// entries the service created before it, in the order they were created, so that the caller keeps them and a
// retry does not create them again.
class TimeEntriesCreationError : public HourvaneError {
public:
    TimeEntriesCreationError(const HourvaneError &error, QList<TimeEntry> created)
        : HourvaneError(error), m_created(std::move(created)) {}

    const QList<TimeEntry> &created() const { return m_created; }

private:
    QList<TimeEntry> m_created;
};

} // namespace hv
