#pragma once

#include "ExtensionsAndHelpers/OfflineStatus.h"
#include "Models/Client.h"
#include "Models/Project.h"
#include "Models/Tag.h"
#include "Models/TimeEntry.h"
#include "Storage/Entities.h"
#include "Storage/StoreContext.h"

#include <QList>

#include <optional>

// The row writes that the store's adds are made of, run inside a transaction of the caller. Each one is an
// upsert by `id`: it writes the columns it lists into the stored row with that id, or into a new row, and gives
// the row's key. They throw HourvaneError; the caller's transaction then rolls back.
namespace hv {

// What a write does with a row's offline mark. A record written for its own sake sets the mark. A record
// written because another one names it (an entry's project, task and tags, a project's client) sets the mark
// its own record carries; when it carries none, the stored row keeps its mark, so that storing an entry never
// clears the "CREATE" of a project, task or tag still to be uploaded, and a new row gets none.
class OfflineMark {
public:
    // The status's raw value, the empty text for none.
    static OfflineMark writing(std::optional<OfflineStatus> status) { return OfflineMark(status, false); }
    // For a record that another one names, with the status the record carries, if any.
    static OfflineMark named(std::optional<OfflineStatus> carried) { return OfflineMark(carried, true); }
    static OfflineMark keepingStored() { return named(std::nullopt); }

    // Whether the record is written because another one names it: its row is then most likely stored as it is.
    bool isNamed() const { return m_isNamed; }

    template <typename Row> void apply(RowValues<Row> &values, std::optional<QString> Row::*member) const {
        if (m_isNamed && !m_status) {
            values.setOnInsert(member, QString(QLatin1String("")));
        } else {
            values.set(member, m_status ? rawValue(*m_status) : QString(QLatin1String("")));
        }
    }

private:
    OfflineMark(std::optional<OfflineStatus> status, bool isNamed) : m_status(status), m_isNamed(isNamed) {}

    std::optional<OfflineStatus> m_status;
    bool m_isNamed;
};

qint64 upsertClient(StoreContext &context, const Client &client, OfflineMark offlineMark);
qint64 upsertTag(StoreContext &context, const Tag &tag, OfflineMark offlineMark);
// The rows of an entry's tags, in list order; a stored tag keeps its mark.
QList<qint64> upsertTags(StoreContext &context, const QList<Tag> &tags);
qint64 upsertTask(StoreContext &context, const Project::Task &task, OfflineMark offlineMark);
// With the project's client, written as a record that the project names.
qint64 upsertProject(StoreContext &context, const Project &project, OfflineMark offlineMark);
// With the entry's project, task and tags, written as records that the entry names.
qint64 upsertTimeEntry(StoreContext &context, const TimeEntry &entry, OfflineMark offlineMark);

} // namespace hv
