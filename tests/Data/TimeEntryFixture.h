#pragma once

#include "ExtensionsAndHelpers/Constants.h"
#include "Storage/Entities.h"
#include "stand-in/TestKeys.h"
#include "support/DataProviderFixture.h"

#include <QTimeZone>

namespace hv::test {

// The provider of DataProviderTest signing its writes with a key the stand-in verifies, with the running-entry
// manager and the snackbar stood in for by records of what they were handed.
class TimeEntryTest : public DataProviderTest {
protected:
    void SetUp() override {
        DataProviderTest::SetUp();
        static const TestKeyPair keys = generateTestKeyPair();
        service.setSigningPublicKey(keys.publicKeyDer);
        Constants::setRequestSigningKey(keys.privateKeyBase64);
        DataProvider::Services &services = provider->services();
        services.runningEntry = [this] { return heldEntry; };
        services.setRunningEntry = [this](const TimeEntry &entry) { heldEntry = entry; };
        services.clearRunningEntry = [this] { heldEntry.reset(); };
        services.showSnackbar = [this](const QString &message, double seconds,
                                       std::optional<DataProvider::SnackbarButton> button) {
            snackbars.append({message, seconds, std::move(button)});
        };
    }

    void TearDown() override {
        Constants::resetRequestSigningKey();
        DataProviderTest::TearDown();
    }

    CoreDataDBAdapter &store() { return provider->dbAdapter(); }

    // Every stored entry row by id with its offline status ("" for a synchronised one).
    QMap<QString, QString> storedMarks() {
        const auto rows = store().get(FetchRequest<CDTimeEntry>(), [](const CDTimeEntry &row) {
            return std::optional(std::pair(row.id.value_or(QString()), row.offlineStatus.value_or(QString())));
        });
        QMap<QString, QString> marks;
        for (const auto &[id, mark] : rows.value_or(QList<std::pair<QString, QString>>())) {
            marks.insert(id, mark);
        }
        return marks;
    }

    std::optional<TimeEntry> storedEntry(const QString &id) {
        for (const TimeEntry &entry : provider->storedTimeEntries()) {
            if (entry.id == id) {
                return entry;
            }
        }
        return std::nullopt;
    }

    // An entry of the signed-in user in w1, in UTC, as a builder would make it but with the given id.
    static TimeEntry entry(const QString &id, const QDateTime &start, std::optional<QDateTime> end,
                           const QString &description = QStringLiteral("Work")) {
        TimeEntry made;
        made.id = id;
        made.userId = QString::fromLatin1(StandInService::userId);
        made.workspaceId = QStringLiteral("w1");
        made.start = start;
        made.end = end;
        made.timeZone = QTimeZone("UTC");
        made.description = description;
        return made;
    }

    static TimeEntry inZone(TimeEntry tracked, const char *zone) {
        tracked.timeZone = QTimeZone(zone);
        return tracked;
    }

    static QDateTime utc(const char *text) { return QDateTime::fromString(QString::fromLatin1(text), Qt::ISODate); }

    // The service's copy of a client entry, under the same id.
    StoredTimeEntry &addServiceEntry(const TimeEntry &client) {
        StoredTimeEntry &stored = DataProviderTest::addServiceEntry(client.id, 0, std::nullopt, client.projectId);
        stored.start = client.start;
        stored.end = client.end;
        stored.description = client.description;
        return stored;
    }

    std::optional<TimeEntry> heldEntry;
    // What the provider showed at the bottom of the main window.
    struct ShownSnackbar {
        QString message;
        double seconds;
        std::optional<DataProvider::SnackbarButton> button;
    };
    QList<ShownSnackbar> snackbars;
};

} // namespace hv::test
