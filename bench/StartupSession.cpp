// What a user who has signed in and scrolled through a long history leaves for the next start, made the way the
// program makes it: the local service's data folder with the demo account and a history of finished entries,
// and, in the user's own folders (the environment's HOME and XDG folders), the credentials in the keyring, the
// servers' addresses, the workspace and the entries in the user's store, read from the service page by page as
// the main screen loads them. bench/desktop-figures runs it before it times the program's start; with "running"
// the user's newest entry, started an hour ago, is still running.
//
//   StartupSession <service data folder> <entries> [running]
//
// Its last lines name the ports the service and its change feed answered on, which the stored addresses name:
// "Feed port: <port>", "Port: <port>".

#include "BuildInfo.h"
#include "Data/DataProvider.h"
#include "ExtensionsAndHelpers/UserDefaults.h"
#include "LocalService.h"
#include "ModelRecords.h"
#include "Models/AuthInfo.h"
#include "Networking/NetworkManager.h"
#include "Networking/NetworkSettings.h"
#include "RecordFile.h"
#include "SigningKeys.h"
#include "Storage/CoreDataDBAdapter.h"
#include "stand-in/StandInModel.h"
#include "stand-in/StandInService.h"
#include "support/CoroutineTest.h"

#include <QCoreApplication>
#include <QDir>
#include <QUrl>

#include <algorithm>
#include <cstdio>
#include <exception>
#include <memory>

namespace {

using namespace hv;

constexpr int entriesPerDay = 8;

void fail(const QString &message) {
    std::fprintf(stderr, "%s\n", qPrintable(message));
    std::exit(1);
}

// The history of the demo account's first workspace, which the user works in, replaces its entries: it goes
// back from yesterday, entriesPerDay a day, each entry with the project, task, tags and custom fields of one of
// the demo's entries.
QString addHistory(test::StandInService &service, int count, bool running) {
    if (service.account.workspaces.isEmpty()) {
        fail(QStringLiteral("The demo account has no workspace."));
    }
    const QString workspaceId = service.account.workspaces.first().id();
    test::StoredTimeEntries &entries = service.model().timeEntries.entries;
    QList<test::StoredTimeEntry> patterns;
    for (const test::StoredTimeEntry &entry : std::as_const(entries)) {
        if (entry.workspaceId == workspaceId) {
            patterns.append(entry);
        }
    }
    if (patterns.isEmpty()) {
        fail(QStringLiteral("The demo workspace has no entries to follow."));
    }
    entries.removeIf([&](const test::StoredTimeEntry &entry) { return entry.workspaceId == workspaceId; });
    const QTimeZone zone(patterns.first().timeZone.toUtf8());
    const QDate yesterday = QDateTime::currentDateTimeUtc().toTimeZone(zone).date().addDays(-1);
    for (int i = 0; i < count; ++i) {
        test::StoredTimeEntry entry = patterns.at(i % patterns.size());
        const QDateTime start(yesterday.addDays(-(i / entriesPerDay)), QTime(8, 0).addSecs(i % entriesPerDay * 3600),
                              zone);
        entry.id = service.model().newId();
        entry.start = start.toUTC();
        entry.end = start.addSecs(50 * 60).toUTC();
        entries.append(entry);
    }
    if (running) {
        test::StoredTimeEntry entry = patterns.first();
        entry.id = service.model().newId();
        entry.start = QDateTime::currentDateTimeUtc().addSecs(-3600);
        entry.end = std::nullopt;
        entries.append(entry);
    }
    return workspaceId;
}

QCoro::Task<> signInAndScroll(test::StandInService &service, QString workspaceId, int expected) {
    const QString userId = QString::fromLatin1(test::StandInService::userId);
    const QString accessToken = service.issueAccessTokenWithoutExpiry();
    const QString refreshToken = service.issueRefreshToken(QDateTime::currentDateTimeUtc().addDays(30));

    NetworkManager client(NetworkSettings::withFrontendURL(service.frontendURL()));
    co_await client.boot();
    client.saveSettings();
    const User user = co_await client.getUser(userId, accessToken);
    const QList<Workspace> workspaces = co_await client.getWorkspaces(accessToken);
    const auto chosen = std::find_if(workspaces.begin(), workspaces.end(),
                                     [&](const Workspace &workspace) { return workspace.id == workspaceId; });
    if (chosen == workspaces.end()) {
        fail(QStringLiteral("The demo user is no member of %1.").arg(workspaceId));
    }
    const Workspace &workspace = *chosen;
    co_await AuthInfo::save(AuthInfo(accessToken, refreshToken, userId));

    auto store = std::make_unique<CoreDataDBAdapter>(userId);
    store->add(user);
    store->add(workspace);
    DataProvider provider(AuthInfo(accessToken, refreshToken, userId),
                          std::make_unique<NetworkManager>(client.settings()), std::move(store), user, workspace);
    // What the first start after a sign-in does once for every installation.
    provider.migrateStoreIfNeeded();
    co_await provider.synchronize();
    for (int page = 2; !(co_await provider.loadTimeEntries(page)).isEmpty(); ++page) {
    }
    const qsizetype stored =
        provider.dbAdapter()
            .getTimeEntries(workspace.id, userId, 1, true, std::nullopt, TimeViewMode::timeSensitiveView)
            .value_or(QList<TimeEntry>())
            .size();
    if (stored < expected) {
        fail(QStringLiteral("The store holds %1 entries, not %2.").arg(stored).arg(expected));
    }
    std::printf("Stored %lld entries for %s in %s\n", qlonglong(stored), qPrintable(user.email),
                qPrintable(workspace.name.value_or(workspace.id)));
}

} // namespace

int main(int argc, char *argv[]) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QString::fromUtf8(BuildInfo::bundleIdentifier));
    const bool running = argc == 4 && QByteArray(argv[3]) == "running";
    if (argc != 3 && !running) {
        fail(QStringLiteral("usage: StartupSession <service data folder> <entries> [running]"));
    }
    const QString folder = QDir::cleanPath(QString::fromLocal8Bit(argv[1]));
    const int count = QByteArray(argv[2]).toInt();
    if (!QDir().mkpath(folder) || QDir(folder).exists(QStringLiteral("local-service.sqlite"))) {
        fail(QStringLiteral("The service's data folder must be new: %1").arg(folder));
    }
    try {
        const local::SigningKeys keys = local::signingKeysIn(folder);
        qputenv("HOURVANE_REQUEST_SIGNING_KEY_FILE", keys.privateKeyFile.toLocal8Bit());
        const QString dataFile = QDir(folder).filePath(QStringLiteral("local-service.sqlite"));
        local::LocalService service(
            {.dataFile = dataFile, .port = 0, .signingPublicKey = keys.publicKeyDer, .codeIssued = {}});
        const QString workspaceId = addHistory(service.service(), count, running);
        test::await(signInAndScroll(service.service(), workspaceId, count));
        local::RecordFile file(dataFile);
        if (!file.write(local::changesBetween(file.read().value_or(local::ModelRecords()),
                                              local::recordsOf(service.service())))) {
            fail(QStringLiteral("The service's data cannot be written."));
        }
        std::printf("Feed port: %d\n", QUrl(service.service().websocketURL()).port());
        std::printf("Port: %d\n", QUrl(service.frontendURL()).port());
    } catch (const std::exception &error) {
        fail(QString::fromUtf8(error.what()));
    }
    UserDefaults::shared().synchronize();
    return 0;
}
