#include "Networking/NetworkManager.h"

#include "ExtensionsAndHelpers/Extensions/DateFormats.h"
#include "ExtensionsAndHelpers/Extensions/Dictionary.h"
#include "ExtensionsAndHelpers/Logger.h"
#include "ExtensionsAndHelpers/ModuleSwitches.h"
#include "ExtensionsAndHelpers/TaskTimer.h"
#include "Networking/TimeEntryRequests.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QPointer>

#include <memory>
#include <vector>

namespace hv {

namespace {

// Between the starts of the creations of several entries, so a long list does not arrive at once.
constexpr TimeInterval creationSpacing = 0.3;

QString timeEntryPath(const QString &workspaceId, const QString &timeEntryId) {
    return workspacePath(workspaceId) + QStringLiteral("/timeEntries/") + percentEncodedPathSegment(timeEntryId);
}

QString userTimeEntriesPath(const QString &workspaceId, const QString &userId) {
    return QStringLiteral("/v1") + workspacePath(workspaceId) + QStringLiteral("/user/") +
           percentEncodedPathSegment(userId) + QStringLiteral("/time-entries");
}

QList<URLQueryItem> timeViewModeItem(TimeViewMode timeViewMode) {
    if (!timeViewModeEnabled) {
        return {};
    }
    return {{QStringLiteral("timeViewMode"), rawValue(timeViewMode)}};
}

// Pages are counted from 1 by the callers and from 0 by the service; 0 and below ask for the first page.
QString servicePage(int page) {
    return QString::number(page > 0 ? page - 1 : 0);
}

Endpoint timeEntriesPage(const QString &workspaceId, const QString &userId, int page, TimeViewMode timeViewMode) {
    return Endpoint{
        .method = Endpoint::Method::get,
        .path = workspacePath(workspaceId) + QStringLiteral("/timeEntries/user/") + percentEncodedPathSegment(userId) +
                QStringLiteral("/full"),
        .parameters = QList<URLQueryItem>{{QStringLiteral("consider-duration-format"), QStringLiteral("true")},
                                          {QStringLiteral("page"), servicePage(page)}} +
                      timeViewModeItem(timeViewMode),
    };
}

QString printed(const QMap<QString, QString> &map) {
    QJsonObject object;
    for (auto it = map.cbegin(); it != map.cend(); ++it) {
        object.insert(it.key(), it.value());
    }
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

Endpoint signedWrite(Endpoint::Method method, QString path, const TimeEntry &signedEntry, const QJsonObject &body,
                     QList<URLQueryItem> parameters = {}) {
    return Endpoint{
        .method = method,
        .path = std::move(path),
        .parameters = std::move(parameters),
        .headers = signatureHeaders(signedEntry),
        .body = jsonData(body),
    };
}

// The progress of a creation of several entries, shared by its children.
struct Creations {
    QList<TimeEntry> created; // in the order the service answered
    std::optional<HourvaneError> failure;
};

// Never throws: the first failure is kept for the whole creation to report.
QCoro::Task<> createChild(QPointer<NetworkManager> client, QString workspaceId, TimeEntry timeEntry,
                          std::shared_ptr<Creations> creations) {
    std::optional<HourvaneError> failure;
    try {
        if (!client) {
            throw HourvaneError(HourvaneError::Kind::cancelled);
        }
        creations->created.append(co_await client->createTimeEntry(workspaceId, timeEntry));
    } catch (const HourvaneError &error) {
        failure = error;
    } catch (const std::exception &error) {
        failure = HourvaneError::unknown(QString::fromUtf8(error.what()));
    } catch (...) {
        failure = HourvaneError(HourvaneError::Kind::cancelled);
    }
    if (failure && !creations->failure) {
        creations->failure = failure;
    }
}

} // namespace

// The endpoints are built before each co_await: GCC 12 cannot keep a QStringLiteral alive across a suspension in
// the same full-expression.

QCoro::Task<EntriesWithDuration> NetworkManager::getTimeEntries(QString workspaceId, QString userId, int page,
                                                                TimeViewMode timeViewMode) {
    const Endpoint endpoint = timeEntriesPage(workspaceId, userId, page, timeViewMode);
    EntriesWithDuration entries = co_await request<EntriesWithDuration>(endpoint);
    Logger::log(QStringLiteral("Duration map received from server: ") + printed(entries.durationMap),
                Logger::Level::info);
    co_return entries;
}

QCoro::Task<EntriesDuration> NetworkManager::getTimeEntriesDuration(QString workspaceId, QString userId, int page,
                                                                    TimeViewMode timeViewMode) {
    const Endpoint endpoint = timeEntriesPage(workspaceId, userId, page, timeViewMode);
    co_return co_await request<EntriesDuration>(endpoint);
}

QCoro::Task<QList<TimeEntry>> NetworkManager::getInProgressTimeEntries(QString workspaceId, QString userId) {
    const Endpoint endpoint{
        .method = Endpoint::Method::get,
        .path = userTimeEntriesPath(workspaceId, userId),
        .parameters = {{QStringLiteral("in-progress"), QStringLiteral("true")},
                       {QStringLiteral("hydrated"), QStringLiteral("true")}},
    };
    co_return co_await request<QList<TimeEntry>>(endpoint);
}

QCoro::Task<QList<TimeEntry::Autocomplete>> NetworkManager::getRecentTimeEntries(QString workspaceId) {
    const Endpoint endpoint{
        .method = Endpoint::Method::get,
        .path = workspacePath(workspaceId) + QStringLiteral("/timeEntries/recent"),
        .parameters = {{QStringLiteral("limit"), QStringLiteral("8")}},
    };
    co_return co_await request<QList<TimeEntry::Autocomplete>>(endpoint);
}

QCoro::Task<QList<TimeEntry::Autocomplete>> NetworkManager::searchTimeEntries(QString workspaceId,
                                                                              QString searchValue) {
    const Endpoint endpoint{
        .method = Endpoint::Method::get,
        .path = workspacePath(workspaceId) + QStringLiteral("/timeEntries"),
        .parameters = {{QStringLiteral("searchValue"), searchValue}},
    };
    co_return co_await request<QList<TimeEntry::Autocomplete>>(endpoint);
}

QCoro::Task<TimeEntry> NetworkManager::createTimeEntry(QString workspaceId, TimeEntry timeEntry) {
    const Endpoint endpoint =
        signedWrite(Endpoint::Method::post, workspacePath(workspaceId) + QStringLiteral("/timeEntries/full"), timeEntry,
                    createRequestBody(timeEntry));
    co_return co_await request<TimeEntry>(endpoint);
}

QCoro::Task<QList<TimeEntry>> NetworkManager::createTimeEntries(QList<TimeEntry> timeEntries, QString workspaceId) {
    const QPointer<NetworkManager> self(this);
    const auto creations = std::make_shared<Creations>();
    std::vector<QCoro::Task<>> children;
    for (const TimeEntry &timeEntry : std::as_const(timeEntries)) {
        co_await sleep(creationSpacing);
        if (!self && !creations->failure) {
            creations->failure = HourvaneError(HourvaneError::Kind::cancelled);
        }
        // After a failure nothing more is created; what is already on its way is awaited, since the service may
        // have created it.
        if (creations->failure) {
            break;
        }
        children.push_back(createChild(self, workspaceId, timeEntry, creations));
    }
    for (QCoro::Task<> &child : children) {
        co_await std::move(child);
    }
    if (creations->failure) {
        throw TimeEntriesCreationError(*creations->failure, creations->created);
    }
    co_return creations->created;
}

QCoro::Task<TimeEntry> NetworkManager::duplicateTimeEntry(QString workspaceId, QString userId, TimeEntry timeEntry,
                                                          TimeViewMode timeViewMode, std::optional<QString> localId) {
    const QString path = workspacePath(workspaceId) + QStringLiteral("/user/") + percentEncodedPathSegment(userId) +
                         QStringLiteral("/time-entries/") + percentEncodedPathSegment(timeEntry.id) +
                         QStringLiteral("/duplicate");
    const QJsonObject body =
        markedWithLocalId({{QStringLiteral("timeZone"), QString::fromUtf8(timeEntry.timeZone.id())}}, localId);
    const Endpoint endpoint =
        signedWrite(Endpoint::Method::post, path, timeEntry, body, timeViewModeItem(timeViewMode));
    co_return co_await request<TimeEntry>(endpoint);
}

QCoro::Task<TimeEntry> NetworkManager::continueTimeEntry(QString workspaceId, TimeEntry timeEntry,
                                                         std::optional<QString> localId) {
    const QJsonObject body =
        markedWithLocalId({{QStringLiteral("continueStrategy"), QStringLiteral("STOP_PREVIOUS_TIMER")}}, localId);
    const Endpoint endpoint =
        signedWrite(Endpoint::Method::post, workspacePath(workspaceId) + QStringLiteral("/stopwatch"), timeEntry, body,
                    {URLQueryItem{QStringLiteral("timeEntryId"), timeEntry.id}});
    co_return co_await request<TimeEntry>(endpoint);
}

QCoro::Task<QList<TimeEntry>> NetworkManager::splitTimeEntry(QString workspaceId, QString timeEntryId,
                                                             QDateTime splitTime, std::optional<QString> localId) {
    const Endpoint endpoint{
        .method = Endpoint::Method::post,
        .path = timeEntryPath(workspaceId, timeEntryId) + QStringLiteral("/split"),
        .body = jsonData(markedWithLocalId({{QStringLiteral("splitTime"), iso8601String(splitTime)}}, localId)),
    };
    co_return co_await request<QList<TimeEntry>>(endpoint);
}

QCoro::Task<QList<TimeEntry>> NetworkManager::restoreTimeEntries(QString workspaceId, QList<TimeEntry> timeEntries) {
    QJsonArray ids;
    for (const TimeEntry &timeEntry : std::as_const(timeEntries)) {
        ids.append(timeEntry.id);
    }
    const Endpoint endpoint{
        .method = Endpoint::Method::post,
        .path = workspacePath(workspaceId) + QStringLiteral("/timeEntries/restore"),
        .body = jsonData(QJsonObject{{QStringLiteral("timeEntryIds"), ids}}),
    };
    co_return co_await request<QList<TimeEntry>>(endpoint);
}

QCoro::Task<TimeEntry> NetworkManager::updateTimeEntry(QString workspaceId, TimeEntry timeEntry) {
    const Endpoint endpoint =
        signedWrite(Endpoint::Method::put, timeEntryPath(workspaceId, timeEntry.id) + QStringLiteral("/full"),
                    timeEntry, requestBody(timeEntry));
    co_return co_await request<TimeEntry>(endpoint);
}

QCoro::Task<TimeEntry> NetworkManager::deleteTimeEntry(QString workspaceId, QString timeEntryId) {
    const Endpoint endpoint{.method = Endpoint::Method::delete_, .path = timeEntryPath(workspaceId, timeEntryId)};
    co_return co_await request<TimeEntry>(endpoint);
}

QCoro::Task<QList<TimeEntry>> NetworkManager::deleteTimeEntries(QString workspaceId, QString userId,
                                                                QStringList timeEntryIds) {
    const Endpoint endpoint{
        .method = Endpoint::Method::delete_,
        .path = userTimeEntriesPath(workspaceId, userId),
        .parameters = {{QStringLiteral("time-entry-ids"), timeEntryIds.join(u',')}},
    };
    co_return co_await request<QList<TimeEntry>>(endpoint);
}

} // namespace hv
