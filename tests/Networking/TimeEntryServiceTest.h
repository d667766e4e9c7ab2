#pragma once

#include "ExtensionsAndHelpers/Constants.h"
#include "Networking/NetworkManager.h"
#include "Networking/NetworkTestSupport.h"
#include "stand-in/StandInModel.h"
#include "stand-in/StandInService.h"
#include "stand-in/TestKeys.h"
#include "support/CoroutineTest.h"

#include <QTimeZone>
#include <gtest/gtest.h>

namespace hv::test {

// One key pair for the whole run: making one takes a while.
inline const TestKeyPair &signingKeys() {
    static const TestKeyPair pair = generateTestKeyPair();
    return pair;
}

inline QDateTime utc(const QString &text) {
    return QDateTime::fromString(text, Qt::ISODateWithMs).toUTC();
}

// A signed-in client and the stand-in service, which verifies signatures with the test key the client signs with.
class TimeEntryServiceTest : public ::testing::Test {
protected:
    static constexpr const char *workspaceId = "ws-1";

    TimeEntryServiceTest() : client(settingsFor(service)) {
        credentials.accessToken = service.issueAccessToken(QDateTime::currentDateTimeUtc().addSecs(3600));
        client.setTokenProvider(credentials.provider());
        service.setSigningPublicKey(signingKeys().publicKeyDer);
        Constants::setRequestSigningKey(signingKeys().privateKeyBase64);
    }
    ~TimeEntryServiceTest() override { Constants::resetRequestSigningKey(); }

    TimeEntryData &stored() { return service.model().timeEntries; }

    // Stores the entry on the service under a new id, in the test's workspace and for the signed-in user unless
    // the entry names others.
    StoredTimeEntry seed(StoredTimeEntry entry) {
        entry.id = entry.id.isEmpty() ? service.model().newId() : entry.id;
        entry.workspaceId = entry.workspaceId.isEmpty() ? QString::fromLatin1(workspaceId) : entry.workspaceId;
        entry.userId = entry.userId.isEmpty() ? QString::fromLatin1(StandInService::userId) : entry.userId;
        stored().entries.append(entry);
        return entry;
    }

    // The client's form of an entry.
    static TimeEntry entry(const QString &id, const QDateTime &start, std::optional<QDateTime> end,
                           std::optional<QString> description) {
        TimeEntry timeEntry;
        timeEntry.id = id;
        timeEntry.start = start;
        timeEntry.end = end;
        timeEntry.timeZone = QTimeZone("UTC");
        timeEntry.description = description;
        return timeEntry;
    }

    RecordedRequest lastRequest() const { return service.requests().last(); }

    StandInService service;
    FakeCredentials credentials;
    NetworkManager client;
};

} // namespace hv::test
