#pragma once

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QHash>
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

// The stored time entries, in the order they were added: a list that counts the accesses that may change it (any
// non-const one), so that the ordered views of TimeEntryData know when to sort again. A reference into it that is
// kept and written later, past a request, goes unnoticed: take it anew.
class StoredTimeEntries : private QList<StoredTimeEntry> {
    using List = QList<StoredTimeEntry>;

public:
    using List::const_iterator;
    using List::iterator;
    using List::value_type;

    StoredTimeEntries() = default;
    StoredTimeEntries(List entries) : List(std::move(entries)) {}
    StoredTimeEntries &operator=(List entries) {
        touch();
        List::operator=(std::move(entries));
        return *this;
    }

    // The entries as a list, to read.
    const List &list() const { return *this; }
    // Moves on at every access that may change the entries.
    quint64 revision() const { return m_revision; }

    using List::at;
    using List::cbegin;
    using List::cend;
    using List::constFirst;
    using List::constLast;
    using List::count;
    using List::isEmpty;
    using List::size;
    const_iterator begin() const { return List::begin(); }
    const_iterator end() const { return List::end(); }
    const StoredTimeEntry &operator[](qsizetype i) const { return List::operator[](i); }
    const StoredTimeEntry &first() const { return List::first(); }
    const StoredTimeEntry &last() const { return List::last(); }

    iterator begin() { return touch(), List::begin(); }
    iterator end() { return touch(), List::end(); }
    StoredTimeEntry &operator[](qsizetype i) { return touch(), List::operator[](i); }
    StoredTimeEntry &first() { return touch(), List::first(); }
    StoredTimeEntry &last() { return touch(), List::last(); }
    void append(const StoredTimeEntry &entry) { touch(), List::append(entry); }
    void append(StoredTimeEntry &&entry) { touch(), List::append(std::move(entry)); }
    void removeAt(qsizetype i) { touch(), List::removeAt(i); }
    void clear() { touch(), List::clear(); }
    template <typename Predicate> qsizetype removeIf(Predicate predicate) {
        touch();
        return List::removeIf(std::move(predicate));
    }

private:
    void touch() { ++m_revision; }

    quint64 m_revision = 1;
};

// The time entries of every workspace and user, and the screenshots uploaded for them.
struct TimeEntryData {
    StoredTimeEntries entries;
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

    // The same entries as positions in `entries`, with the key of their order (milliseconds of the start, or of the
    // wall-clock start read as UTC) and the day each started on in its own time zone. Sorted once for each change
    // of the entries and kept, so that a page of a long history costs its own size rather than the history's.
    struct Ordered {
        quint64 revision = 0;
        QList<qsizetype> positions;
        QList<qint64> keys;
        QList<QDate> localDays;
    };
    const Ordered &ordered(const QString &workspaceId, const QString &userId, bool byWallClockStart = false) const;

private:
    mutable QHash<QString, Ordered> m_ordered;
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
