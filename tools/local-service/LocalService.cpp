#include "LocalService.h"

#include "DemoAccount.h"

#include "stand-in/StandInService.h"

#include <QJsonArray>

#include <stdexcept>

namespace hv::local {

namespace {

// The kinds of record the feed reports changes of one by one: the prefix of their messages and their entities'
// type.
struct FeedKind {
    const char *kind;
    const char *messagePrefix;
    const char *entityType;
};

constexpr FeedKind entityKinds[] = {
    {"timeEntry", "TIME_ENTRY", "TimeEntryId"},
    {"project", "PROJECT", "ProjectId"},
    {"client", "CLIENT", "ClientId"},
    {"task", "TASK", "TaskId"},
    {"tag", "TAG", "TagId"},
};

// The kinds whose every change has one message.
constexpr std::pair<const char *, const char *> settingKinds[] = {
    {"customField", "CUSTOM_FIELD_UPDATED"},
    {"user", "USER_SETTINGS_UPDATED"},
    {"workspace", "WORKSPACE_SETTINGS_UPDATED"},
};

bool isRunning(const QJsonObject &entry) {
    return !entry.contains(QLatin1String("end"));
}

QString entityMessage(const RecordChange &change, const QString &prefix) {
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

QJsonObject entity(const QString &id, const QString &type) {
    return {{QStringLiteral("id"), id}, {QStringLiteral("type"), type}};
}

// The message's name and, for a record with an id of its own on the feed, that entity.
std::optional<std::pair<QString, QJsonArray>> nameAndEntities(const RecordChange &change) {
    for (const FeedKind &kind : entityKinds) {
        if (change.kind == QLatin1String(kind.kind)) {
            return std::pair{entityMessage(change, QString::fromLatin1(kind.messagePrefix)),
                             QJsonArray{entity(change.id, QString::fromLatin1(kind.entityType))}};
        }
    }
    for (const auto &[kind, name] : settingKinds) {
        if (change.kind == QLatin1String(kind)) {
            return std::pair{QString::fromLatin1(name), QJsonArray()};
        }
    }
    return std::nullopt;
}

} // namespace

std::optional<QJsonObject> LocalService::feedMessage(const RecordChange &change, const QString &connectionId) {
    auto named = nameAndEntities(change);
    if (!named) {
        return std::nullopt;
    }
    auto &[name, entities] = *named;
    // Clients of another workspace leave the message alone.
    const QJsonObject &record = change.removed ? change.before : change.after;
    const QString workspaceId =
        change.kind == QLatin1String("workspace") ? change.id : record.value(QLatin1String("workspaceId")).toString();
    if (!workspaceId.isEmpty()) {
        entities.append(entity(workspaceId, QStringLiteral("WorkspaceId")));
    }
    QJsonObject message{{QStringLiteral("message"), name}, {QStringLiteral("entityIdentifiers"), entities}};
    if (!connectionId.isEmpty()) {
        message.insert(QStringLiteral("connectionId"), connectionId);
    }
    return message;
}

LocalService::LocalService(Options options)
    : m_options(std::move(options)),
      m_service(std::make_unique<test::StandInService>(m_options.port, m_options.feedPort, m_options.otherPort)),
      m_file(m_options.dataFile) {
    m_service->setSigningPublicKey(m_options.signingPublicKey);
    if (const auto stored = m_file.read()) {
        restoreRecords(*m_service, *stored);
        m_restored = true;
    } else {
        seedDemoAccount(*m_service, QDateTime::currentDateTimeUtc());
    }
    // The client boots each workspace from the address its membership names: here that is this service, on
    // whatever ports it listens today; the partner organisation's workspaces live on its other front end.
    for (auto &workspace : m_service->account.workspaces) {
        workspace.url = workspace.organizationId() == QLatin1String(partnerOrganizationId)
                            ? m_service->otherFrontendURL()
                            : m_service->frontendURL();
    }
    // What the service offers rather than what the user made: set at every start, so that a data folder of an
    // older start offers it too.
    m_service->account.feedbackOptions = feedbackOptions();
    m_companySignIn = std::make_unique<CompanySignIn>(*m_service, m_options.peerOwner);
    m_saved = recordsOf(*m_service);
    if (!m_restored && !m_file.write(changesBetween({}, m_saved))) {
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
    reportFeedback();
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
    m_saved = now;
    // Only what this request changed, never a kind whole: what another writer of the file wrote stays.
    m_unwritten += changes;
    if (m_file.write(m_unwritten)) {
        m_unwritten.clear();
    } else {
        qWarning("The local service could not write its data file; the change is written with the next one");
    }
    const QString connectionId = QString::fromUtf8(requests.last().header("socket-connection-id").value_or(""));
    for (const RecordChange &change : changes) {
        if (const auto message = feedMessage(change, connectionId)) {
            m_service->sendFeedMessage(*message);
        }
    }
}

void LocalService::reportFeedback() {
    QList<QJsonObject> received;
    received.swap(m_service->account.feedback);
    if (!m_options.feedbackReceived) {
        return;
    }
    const auto labelOf = [this](const char *list, const QJsonValue &key) {
        for (const QJsonValue &option : m_service->account.feedbackOptions.value(QLatin1String(list)).toArray()) {
            if (option[QLatin1String("localizationKey")] == key) {
                return option[QLatin1String("label")].toString();
            }
        }
        return key.toString();
    };
    for (const QJsonObject &feedback : std::as_const(received)) {
        m_options.feedbackReceived(
            feedback, labelOf("platformOptions", feedback.value(QLatin1String("platformLocalizationKey"))),
            labelOf("categoryOptions", feedback.value(QLatin1String("categoryLocalizationKey"))));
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

} // namespace hv::local
