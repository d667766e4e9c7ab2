#pragma once

#include "ExtensionsAndHelpers/Logger.h"
#include "Scenes/Developer/DeveloperNetworkExport.h"

#include <QByteArray>
#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QString>

#include <optional>

namespace hv {

// The work of the developer console's network tab that runs off the main thread: the bodies of the exchange
// shown in detail, and the export of the log. Main thread only; a run of work stores nothing once the store has
// gone, and a preparation of an earlier exchange stores nothing once a newer one has started.
class DeveloperNetworkStore : public QObject {
    Q_OBJECT
public:
    explicit DeveloperNetworkStore(QObject *parent = nullptr);

    // The text to show of a body: empty at once for none or no bytes, else built on the thread pool.
    static QCoro::Task<QString> formattedBody(std::optional<QByteArray> bytes);

    // Prepares the bodies of the exchange afresh, the request's first; while one is not ready its text is empty.
    void prepareBodies(const Logger::NetworkItem &item);
    const QString &bodyRequest() const { return m_bodyRequest; }
    const QString &bodyResponse() const { return m_bodyResponse; }
    // Whether the preparation of the latest exchange's bodies has ended.
    bool isPrepared() const { return m_prepared; }

    // Builds the export of the exchanges off the main thread, under the name given (none: the default name).
    void buildExport(QList<Logger::NetworkItem> items, std::optional<QString> name);
    bool isExporting() const { return m_isExporting; }
    // The export built, until the owner takes it.
    const std::optional<developerNetwork::ExportFileDocument> &document() const { return m_document; }
    void clearDocument() { m_document.reset(); }

signals:
    // A body was stored, or the bodies were cleared for a new exchange.
    void bodiesChanged();
    // Both bodies of the latest exchange are stored.
    void prepared();
    void exportingChanged(bool isExporting);
    // The document of the export is ready.
    void exportBuilt();

private:
    QCoro::Task<> prepare(quint64 run, std::optional<QByteArray> request, QByteArray response);
    QCoro::Task<> runExport(QList<Logger::NetworkItem> items, std::optional<QString> name);
    void setExporting(bool exporting);

    QString m_bodyRequest;
    QString m_bodyResponse;
    quint64 m_run = 0;
    bool m_prepared = false;
    bool m_isExporting = false;
    std::optional<developerNetwork::ExportFileDocument> m_document;
};

} // namespace hv
