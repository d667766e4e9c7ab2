#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <optional>

namespace hv::test {

// A time entry as the service stores it.
struct StoredTimeEntry {
    QString id = {};
    QString workspaceId = {};
    QString userId = {};
    QDateTime start = {};
    std::optional<QDateTime> end = {};
    QString timeZone = QStringLiteral("UTC");
    std::optional<QString> description = {};
    bool billable = false;
    std::optional<QString> projectId = {};
    std::optional<QString> taskId = {};
    QStringList tagIds = {};
    // As they were written: "customFieldId", "sourceType" and "value".
    QJsonArray customFields = {};
    QString type = QStringLiteral("REGULAR");
    // Values by attribute name, by namespace.
    QMap<QString, QMap<QString, QString>> customAttributes = {};
    // Deleted entries are kept until they are restored.
    bool deleted = false;
};

// One part of a multipart form as it arrived.
struct ReceivedFormPart {
    QByteArray name = {};
    std::optional<QByteArray> filename = {};
    std::optional<QByteArray> contentType = {};
    QByteArray data = {};
};

struct StoredScreenshot {
    QString id = {};
    QString workspaceId = {};
    QString timeEntryId = {};
    QList<ReceivedFormPart> parts = {};
};

// The time entries of every workspace and user, and the screenshots uploaded for them.
struct TimeEntryData {
    QList<StoredTimeEntry> entries;
    QList<StoredScreenshot> screenshots;
    // Entries that start before a workspace's lock date can be neither written nor created.
    QMap<QString, QDateTime> lockedBefore;
    // The reporting period of each workspace's list header; "WEEKLY" when not set.
    QMap<QString, QString> approvalPeriods;
    // Entries of a page of the entry list.
    int pageSize = 50;

    // The entry with the id in the workspace, deleted ones only when asked for.
    StoredTimeEntry *find(const QString &workspaceId, const QString &id, bool includingDeleted = false);
    // The entries of the user in the workspace that are not deleted, newest first: by start, or in the aggregated
    // time view by the wall-clock start in each entry's own time zone.
    QList<StoredTimeEntry> entriesOf(const QString &workspaceId, const QString &userId,
                                     bool byWallClockStart = false) const;
    bool isLocked(const StoredTimeEntry &entry) const;
};

// The data of the stand-in service, one section per kind of the service's data. Routes answer from it; tests seed
// it with what they need and read back what the client wrote.
class StandInModel {
public:
    // A new identifier in the service's form: 24 hexadecimal digits.
    QString newId();
    // How many ids were made, for a service that keeps its data across restarts.
    int serial() const { return m_serial; }
    void setSerial(int serial) { m_serial = serial; }

    TimeEntryData timeEntries;

private:
    int m_serial = 0;
};

} // namespace hv::test
