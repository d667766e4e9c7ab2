/*
 * Runs the text work of the network log as coroutines and reports the results by signals. Each
 * task keeps a QPointer to the store and, after an await, tests it before touching a member.
 * Preparations are also numbered through m_run, while exports are not: each one that ends replaces
 * m_document.
 */
#include "Scenes/Developer/DeveloperNetworkStore.h"

#include "ExtensionsAndHelpers/Launch.h"
#include "Scenes/Developer/BackgroundWork.h"
#include "Scenes/Developer/PrettyJson.h"

#include <QCoroFuture>
#include <QPointer>

namespace hv {

DeveloperNetworkStore::DeveloperNetworkStore(QObject *parent) : QObject(parent) {}

// The bytes are taken by value because the coroutine can outlive the caller's arguments; the test
// for none comes before the optional is opened and moved from.
QCoro::Task<QString> DeveloperNetworkStore::formattedBody(std::optional<QByteArray> bytes) {
    if (!bytes || bytes->isEmpty()) {
        co_return QString();
    }
    QFuture<QString> text = inBackground([bytes = std::move(*bytes)] { return displayedBody(bytes); });
    co_return co_await text;
}

void DeveloperNetworkStore::prepareBodies(const Logger::NetworkItem &item) {
    // Calls in quick succession get runs 1 and 2; when run 1 resumes it finds m_run at 2 and
    // stops.
    const quint64 run = ++m_run;
    m_prepared = false;
    m_bodyRequest.clear();
    m_bodyResponse.clear();
    emit bodiesChanged();
    launch([this, run, request = item.requestData,
            response = item.responseData] { return prepare(run, request, response); },
           this);
}

QCoro::Task<> DeveloperNetworkStore::prepare(quint64 run, std::optional<QByteArray> request, QByteArray response) {
    const QPointer<DeveloperNetworkStore> self(this);
    QString text = co_await formattedBody(std::move(request));
    // The pointer is tested first, since m_run cannot be read from a store that has gone.
    if (!self || self->m_run != run) {
        co_return;
    }
    self->m_bodyRequest = std::move(text);
    emit self->bodiesChanged();
    text = co_await formattedBody(std::move(response));
    if (!self || self->m_run != run) {
        co_return;
    }
    self->m_bodyResponse = std::move(text);
    // Set before both signals, so a slot of either that asks isPrepared() already gets true.
    self->m_prepared = true;
    emit self->bodiesChanged();
    emit self->prepared();
}

void DeveloperNetworkStore::buildExport(QList<Logger::NetworkItem> items, std::optional<QString> name) {
    setExporting(true);
    launch([this, items = std::move(items), name = std::move(name)] { return runExport(items, name); }, this);
}

QCoro::Task<> DeveloperNetworkStore::runExport(QList<Logger::NetworkItem> items, std::optional<QString> name) {
    const QPointer<DeveloperNetworkStore> self(this);
    QString text = co_await developerNetwork::formatExport(std::move(items));
    if (!self) {
        co_return;
    }
    // The document is in place and the exporting state is off before exportBuilt tells anyone to
    // fetch it.
    self->m_document = developerNetwork::ExportFileDocument(std::move(text), std::move(name));
    self->setExporting(false);
    emit self->exportBuilt();
}

void DeveloperNetworkStore::setExporting(bool exporting) {
    m_isExporting = exporting;
    emit exportingChanged(exporting);
}

} // namespace hv
