#include "LocalService.h"

#include "DemoAccount.h"

#include "support/StandInService.h"

#include <QJsonArray>

#include <stdexcept>

namespace hv::local {

namespace {

// The feed's name of each kind of record that it reports, and its entities' type.
struct FeedKind {
    const char *kind;
    const char *messagePrefix;
    const char *entityType;
};

constexpr FeedKind feedKinds[] = {
    {"timeEntry", "TIME_ENTRY", "TIME_ENTRY"},
    {"project", "PROJECT", "PROJECT"},
    {"client", "CLIENT", "CLIENT"},
    {"task", "TASK", "TASK"},
    {"tag", "TAG", "TAG"},
};

bool isRunning(const QJsonObject &entry) {
    return !entry.contains(QLatin1String("end"));
}

QString messageOf(const RecordChange &change, const QString &prefix) {
    const bool deleted = change.removed || (!change.added && change.after.value(QLatin1String("deleted")).toBool() &&
                                            !change.before.value(QLatin1String("deleted")).toBool());
    if (change.kind == QLatin1String("timeEntry")) {
        if (change.added) {
            return prefix + (isRunning(change.after) ? QStringLiteral("_STARTED") : QStringLiteral("_CREATED"));
        }
        if (!deleted && isRunning(change.before) && !isRunning(change.after)) {
            return prefix + QStringLiteral("_STOPPED");
        }
    }
    if (change.added) {
        return prefix + QStringLiteral("_CREATED");
    }
    return prefix + (deleted ? QStringLiteral("_DELETED") : QStringLiteral("_UPDATED"));
}

} // namespace

LocalService::LocalService(Options options)
    : m_options(std::move(options)), m_service(std::make_unique<test::StandInService>(m_options.port)),
      m_file(m_options.dataFile) {
    m_service->setSigningPublicKey(m_options.signingPublicKey);
    if (const auto stored = m_file.read()) {
        restoreRecords(*m_service, *stored);
        m_restored = true;
    } else {
        seedDemoAccount(*m_service, QDateTime::currentDateTimeUtc());
    }
    m_saved = recordsOf(*m_service);
    if (!m_restored && !m_file.write(m_saved)) {
        throw std::runtime_error("the data file cannot be written");
    }
    m_reportedCodes = m_service->account.signInCodes;
    connect(m_service.get(), &test::StandInService::requestReceived, this, &LocalService::afterRequest);
}

LocalService::~LocalService() = default;

QString LocalService::frontendURL() const {
    return m_service->frontendURL();
}

void LocalService::afterRequest() {
    // A long-running service keeps no record of its requests: the tests read them, the program does not.
    const QList<test::RecordedRequest> requests = m_service->requests();
    m_service->clearRequests();
    m_service->account.analyticsBatches.clear();
    m_service->account.feedback.clear();
    m_service->account.uploadedPictures.clear();
    reportNewCodes();
    if (requests.isEmpty() || requests.last().method == "GET") {
        return;
    }
    const ModelRecords now = recordsOf(*m_service);
    const QList<RecordChange> changes = changesBetween(m_saved, now);
    if (changes.isEmpty()) {
        return;
    }
    ModelRecords changedKinds;
    for (const RecordChange &change : changes) {
        changedKinds.insert(change.kind, now.value(change.kind));
    }
    if (!m_file.write(changedKinds)) {
        qWarning("The local service could not write its data file; the change is kept in memory only");
    }
    m_saved = now;
    const QString connectionId = QString::fromUtf8(requests.last().header("socket-connection-id").value_or(""));
    for (const RecordChange &change : changes) {
        if (const auto message = feedMessage(change, connectionId)) {
            m_service->sendFeedMessage(*message);
        }
    }
}

void LocalService::reportNewCodes() {
    const auto &codes = m_service->account.signInCodes;
    for (auto it = codes.cbegin(); it != codes.cend(); ++it) {
        const auto reported = m_reportedCodes.constFind(it.key());
        if ((reported == m_reportedCodes.cend() || reported->code != it->code ||
             reported->expiresAt != it->expiresAt) &&
            m_options.codeIssued) {
            m_options.codeIssued(it.key(), it->code);
        }
    }
    m_reportedCodes = codes;
}

std::optional<QJsonObject> LocalService::feedMessage(const RecordChange &change, const QString &connectionId) {
    for (const FeedKind &kind : feedKinds) {
        if (change.kind != QLatin1String(kind.kind)) {
            continue;
        }
        QJsonObject message{{QStringLiteral("message"), messageOf(change, QString::fromLatin1(kind.messagePrefix))},
                            {QStringLiteral("entityIdentifiers"),
                             QJsonArray{QJsonObject{{QStringLiteral("id"), change.id},
                                                    {QStringLiteral("type"), QString::fromLatin1(kind.entityType)}}}}};
        if (!connectionId.isEmpty()) {
            message.insert(QStringLiteral("connectionId"), connectionId);
        }
        return message;
    }
    const QString other = change.kind == QLatin1String("customField") ? QStringLiteral("CUSTOM_FIELD_UPDATED")
                          : change.kind == QLatin1String("user")      ? QStringLiteral("USER_SETTINGS_UPDATED")
                          : change.kind == QLatin1String("workspace") ? QStringLiteral("WORKSPACE_SETTINGS_UPDATED")
                                                                      : QString();
    if (other.isEmpty()) {
        return std::nullopt;
    }
    QJsonObject message{{QStringLiteral("message"), other}};
    if (!connectionId.isEmpty()) {
        message.insert(QStringLiteral("connectionId"), connectionId);
    }
    return message;
}

} // namespace hv::local
