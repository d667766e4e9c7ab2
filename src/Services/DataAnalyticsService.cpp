#include "Services/DataAnalyticsService.h"

#include "Data/DataProvider.h"
#include "ExtensionsAndHelpers/Extensions/Bundle.h"
#include "ExtensionsAndHelpers/Extensions/FileManager.h"
#include "ExtensionsAndHelpers/JsonReader.h"
#include "ExtensionsAndHelpers/Launch.h"
#include "ExtensionsAndHelpers/Logger.h"
#include "Networking/ReachabilityManager.h"
#include "Platform/UsageAnalyticsCollector.h"

#include <QFile>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QSaveFile>
#include <QScreen>
#include <QSysInfo>
#include <QWindow>

namespace hv {

namespace {

const QString logPrefix = QStringLiteral("[Analytics] ");

std::optional<QSizeF> mainScreenFrame() {
    const QWindow *focused = QGuiApplication::focusWindow();
    if (!focused || !focused->screen()) {
        return std::nullopt;
    }
    return QSizeF(focused->screen()->geometry().size());
}

QList<QNetworkInterface::InterfaceType> interfaceTypes() {
    QList<QNetworkInterface::InterfaceType> types;
    for (const QNetworkInterface &interface : QNetworkInterface::allInterfaces()) {
        types.append(interface.type());
    }
    return types;
}

// The whole queue in one atomic rewrite: a crash or a full disk leaves the old file, never a truncated one. An
// empty queue is an empty file. The flush is checked on its own: a write that fails there is not seen by the
// commit, which would put the shortened file in place of the queue.
void writeRecords(const QString &path, const QList<QJsonObject> &records) {
    QByteArray data;
    if (!records.isEmpty()) {
        QJsonArray array;
        for (const QJsonObject &record : records) {
            array.append(record);
        }
        data = QJsonDocument(array).toJson(QJsonDocument::Indented);
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size() || !file.flush() || !file.commit()) {
        Logger::log(logPrefix + QStringLiteral("Writing the analytics file failed: ") + file.errorString(),
                    Logger::Level::error);
    }
}

} // namespace

DataAnalyticsService::DataAnalyticsService(DataProvider &provider) : QObject(&provider), m_provider(&provider) {
    createAnalyticsFileIfNecessary();
}

DataAnalyticsService::~DataAnalyticsService() {
    // A provider that goes first takes its children with it and needs no telling.
    if (m_provider) {
        m_provider->setUsageEventSink(nullptr);
    }
}

DataAnalyticsService &analytics(DataProvider &provider) {
    auto *service = provider.findChild<DataAnalyticsService *>(QString(), Qt::FindDirectChildrenOnly);
    if (!service) {
        service = new DataAnalyticsService(provider);
        provider.setUsageEventSink(service);
    }
    return *service;
}

std::optional<QString> DataAnalyticsService::analyticsFolderURL() {
    const auto folder = applicationDirectory();
    return folder ? std::optional(*folder + QStringLiteral("/Analytics")) : std::nullopt;
}

std::optional<QString> DataAnalyticsService::analyticsFileURL() {
    const auto folder = analyticsFolderURL();
    return folder ? std::optional(*folder + QStringLiteral("/analytics.json")) : std::nullopt;
}

void DataAnalyticsService::createAnalyticsFileIfNecessary() {
    if (m_fileURL) {
        return;
    }
    const auto path = analyticsFileURL();
    const auto file = path ? createFile(*path, std::nullopt, true) : std::nullopt;
    if (!file) {
        return;
    }
    Logger::log(logPrefix + *file + u'.', Logger::Level::debug);
    const std::lock_guard lock(m_fileLock);
    QFile writable(*file);
    if (writable.open(QIODevice::WriteOnly | QIODevice::Append)) {
        m_fileURL = *file;
    }
}

std::optional<QList<QJsonObject>> DataAnalyticsService::readStoredEvents() const {
    const auto path = analyticsFileURL();
    const auto file = path ? createFile(*path, std::nullopt, true) : std::nullopt;
    if (!file) {
        return std::nullopt;
    }
    QFile reading(*file);
    if (!reading.open(QIODevice::ReadOnly)) {
        return QList<QJsonObject>();
    }
    QList<QJsonObject> records;
    try {
        for (const QJsonValue &value : parseJsonArray(reading.readAll())) {
            if (!value.isObject()) {
                return QList<QJsonObject>();
            }
            records.append(value.toObject());
        }
    } catch (const HourvaneError &) {
        return QList<QJsonObject>();
    }
    return records;
}

QJsonObject DataAnalyticsService::makeRecord(const DataAnalyticsEvent &event, const QString &sessionId) const {
    const QString systemVersion = osVersion(QSysInfo::kernelVersion());
    const QString resolution = screenResolution(mainScreenFrame());

    QJsonObject record;
    for (auto it = event.parameters.cbegin(); it != event.parameters.cend(); ++it) {
        record.insert(it.key(), it.value());
    }
    const Workspace workspace = m_provider ? m_provider->workspace() : Workspace();
    record.insert(QStringLiteral("platform"), QStringLiteral("desktop"));
    record.insert(QStringLiteral("workspaceId"), workspace.id);
    record.insert(QStringLiteral("userId"), m_provider ? m_provider->user().id : QString());
    record.insert(QStringLiteral("sessionId"), sessionId);
    // The service files the records under the client they come from, as it does for the user agent.
    record.insert(QStringLiteral("osType"), QStringLiteral("macOS"));
    record.insert(QStringLiteral("osVersion"), systemVersion);
    record.insert(QStringLiteral("appVersion"), appVersion());
    record.insert(QStringLiteral("networkType"), networkType(interfaceTypes()));
    record.insert(QStringLiteral("screenResolution"), resolution);
    record.insert(QStringLiteral("wsUsers"), qint64(workspace.memberCount()));
    record.insert(QStringLiteral("wsUsersActivated"), qint64(workspace.activeMemberCount()));
    record.insert(QStringLiteral("wsUsersDeactivated"), qint64(workspace.inactiveMemberCount()));
    record.insert(QStringLiteral("wsUsersInvited"), qint64(workspace.pendingMemberCount()));
    return record;
}

QList<QJsonObject> DataAnalyticsService::recordsOfCurrentUser(const QList<QJsonObject> &records) const {
    QList<QJsonObject> own;
    if (!m_provider) {
        return own;
    }
    const QJsonValue userId(m_provider->user().id);
    for (const QJsonObject &record : records) {
        if (record.value(QStringLiteral("userId")) == userId) {
            own.append(record);
        }
    }
    return own;
}

void DataAnalyticsService::store(const DataAnalyticsEvent &event, const QString &sessionId) {
    Logger::log(logPrefix + event.description, Logger::Level::info);
    createAnalyticsFileIfNecessary();
    const QJsonObject record = makeRecord(event, sessionId);
    if (!m_fileURL) {
        Logger::log(logPrefix + QStringLiteral("Creating analytics file handle failed. Won't do file logging."),
                    Logger::Level::error);
        return;
    }
    qsizetype waiting = 0;
    {
        const std::lock_guard lock(m_fileLock);
        QList<QJsonObject> records = readStoredEvents().value_or(QList<QJsonObject>());
        records.append(record);
        writeRecords(*m_fileURL, records);
        waiting = recordsOfCurrentUser(records).size();
    }
    if (waiting > sendEventsTriggerCount) {
        sendEvents();
    }
}

void DataAnalyticsService::setUserProperty(const QString &name, const QString &value) {
    UsageAnalyticsCollector::shared().setUserProperty(name, value);
}

void DataAnalyticsService::setCollectionEnabled(bool enabled) {
    UsageAnalyticsCollector::shared().setCollectionEnabled(enabled);
}

void DataAnalyticsService::sendEvents() {
    if (m_uploading || !m_provider || !m_provider->reachability().isReachable()) {
        return;
    }
    const auto stored = readStoredEvents();
    if (!stored) {
        return;
    }
    QList<QJsonObject> records = recordsOfCurrentUser(*stored);
    if (records.isEmpty()) {
        return;
    }
    m_uploading = true;
    launch([this, records = std::move(records)]() { return upload(records); }, this);
}

QCoro::Task<> DataAnalyticsService::upload(QList<QJsonObject> records) {
    const QPointer<DataAnalyticsService> self(this);
    bool sent = false;
    try {
        QCoro::Task<> sending = m_provider->sendAnalyticsEvents(records);
        co_await std::move(sending);
        sent = true;
    } catch (const HourvaneError &) {
        // Offline, refused or lost on the way: the records wait in the file for the next upload.
    }
    if (!self) {
        co_return;
    }
    m_uploading = false;
    if (sent) {
        removeUploaded(records);
    }
}

// The posted records are the earliest of their kind in the file, since stores only append: taking out the first
// match of each, in order, leaves every record stored meanwhile, even one equal to a posted one.
void DataAnalyticsService::removeUploaded(const QList<QJsonObject> &uploaded) {
    createAnalyticsFileIfNecessary();
    if (!m_fileURL) {
        return;
    }
    const std::lock_guard lock(m_fileLock);
    QList<QJsonObject> remaining = readStoredEvents().value_or(QList<QJsonObject>());
    qsizetype from = 0;
    for (const QJsonObject &record : uploaded) {
        const qsizetype found = remaining.indexOf(record, from);
        if (found >= 0) {
            remaining.removeAt(found);
            from = found;
        }
    }
    writeRecords(*m_fileURL, remaining);
}

QString DataAnalyticsService::networkType(const QList<QNetworkInterface::InterfaceType> &interfaceTypes) {
    for (const QNetworkInterface::InterfaceType type : interfaceTypes) {
        if (type == QNetworkInterface::Wifi) {
            return QStringLiteral("Wi-Fi");
        }
        if (type == QNetworkInterface::Ethernet) {
            return QStringLiteral("Ethernet");
        }
    }
    return QStringLiteral("Wi-Fi");
}

QString DataAnalyticsService::screenResolution(const std::optional<QSizeF> &mainScreenFrame) {
    if (!mainScreenFrame) {
        return QString();
    }
    return QString::number(qint64(mainScreenFrame->width())) + u'x' +
           QString::number(qint64(mainScreenFrame->height()));
}

QString DataAnalyticsService::osVersion(const QString &systemVersion) {
    static const QRegularExpression leadingNumbers(QStringLiteral("^(\\d+)(?:\\.(\\d+))?(?:\\.(\\d+))?"));
    const QRegularExpressionMatch match = leadingNumbers.match(systemVersion);
    QStringList parts;
    for (int i = 1; i <= 3; ++i) {
        const QString part = match.captured(i);
        parts.append(part.isEmpty() ? QStringLiteral("0") : QString::number(part.toULongLong()));
    }
    return parts.join(u'.');
}

} // namespace hv
