#pragma once

#include "Data/UsageEventSink.h"

#include <QCoroTask>
#include <QJsonObject>
#include <QList>
#include <QNetworkInterface>
#include <QObject>
#include <QPointer>
#include <QSizeF>
#include <QString>

#include <mutex>
#include <optional>

namespace hv {

class DataProvider;

// The usage events of one session: each event becomes a record appended to "analytics.json" in the
// application's "Analytics" folder, and the records are posted in batches to the service's analytics endpoint.
// A record leaves the file only after the service took it; records stored while an upload is on its way stay
// for the next one. The file outlives sessions: each session posts only its own user's records, so a record is
// never sent with another user's token, and another user's records wait for that user. Main thread only.
class DataAnalyticsService : public QObject, public UsageEventSink {
    Q_OBJECT

public:
    // A store that leaves more of the user's records waiting than this starts an upload.
    static constexpr qsizetype sendEventsTriggerCount = 100;

    // A child of the provider, so it lives as long as the provider does; use analytics(provider), which also
    // installs it as the provider's recorder. Makes sure the file exists.
    explicit DataAnalyticsService(DataProvider &provider);
    ~DataAnalyticsService() override;

    void store(const DataAnalyticsEvent &event, const QString &sessionId) override;
    // The collector's properties and switch go to the platform's usage-analytics collector, not into the file.
    void setUserProperty(const QString &name, const QString &value) override;
    void setCollectionEnabled(bool enabled) override;

    // Starts an upload of the user's waiting records and returns at once. Nothing happens offline, without
    // records, or while an upload is on its way (the records it did not take wait for the next trigger).
    void sendEvents();
    bool isUploading() const { return m_uploading; }

    static std::optional<QString> analyticsFolderURL();
    static std::optional<QString> analyticsFileURL();

    // The rules of a record's machine fields, over what the system reports.
    // The first interface that is Wi-Fi or Ethernet names the network, connected or not; "Wi-Fi" otherwise.
    static QString networkType(const QList<QNetworkInterface::InterfaceType> &interfaceTypes);
    // The frame of the screen with the focused window, in whole device-independent pixels ("1512x982"); empty
    // without one.
    static QString screenResolution(const std::optional<QSizeF> &mainScreenFrame);
    // The first three numbers of the system's version ("6.1.0" of "6.1.0-18-amd64"), missing ones as 0.
    static QString osVersion(const QString &systemVersion);

private:
    void createAnalyticsFileIfNecessary();
    // Nothing when the file cannot be made; no records when it holds no JSON array of objects.
    std::optional<QList<QJsonObject>> readStoredEvents() const;
    QJsonObject makeRecord(const DataAnalyticsEvent &event, const QString &sessionId) const;
    QList<QJsonObject> recordsOfCurrentUser(const QList<QJsonObject> &records) const;
    QCoro::Task<> upload(QList<QJsonObject> records);
    void removeUploaded(const QList<QJsonObject> &uploaded);

    QPointer<DataProvider> m_provider;
    // The analytics file, once it exists and opens for writing.
    std::optional<QString> m_fileURL;
    // Held around the opening and each read-change-rewrite of the file, never across a wait.
    std::mutex m_fileLock;
    bool m_uploading = false;
};

// The provider's analytics service, made on first use and installed as the provider's recorder. The shell calls
// it when it creates the provider, so that the first event already finds it.
DataAnalyticsService &analytics(DataProvider &provider);

} // namespace hv
