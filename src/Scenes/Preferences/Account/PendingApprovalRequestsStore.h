#pragma once

#include "Models/ApprovalInfo.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

namespace hv {

class DataProvider;

// The pending approval requests of the user, which keep the service from changing the time zone: the periods
// that wait for approval by workspace, and the one call that withdraws them all. A failure is shown and leaves
// the list as it was. Main thread only.
class PendingApprovalRequestsStore : public QObject {
    Q_OBJECT
public:
    // The periods of one workspace name, in the service's order.
    struct ItemGroup {
        QString name;
        QList<ApprovalInfo::DateRange> ranges;
    };
    // Groups in the order their name first comes; requests of workspaces of the same name share one.
    static QList<ItemGroup> grouped(const QList<ApprovalInfo> &requests);

    explicit PendingApprovalRequestsStore(DataProvider &provider, QObject *parent = nullptr);

    const QList<ItemGroup> &items() const { return m_items; }
    bool isLoading() const { return m_loading; }

    void loadItems();
    void withdrawAll();

signals:
    void itemsChanged();
    void loadingChanged();
    // Every request was withdrawn; the store may be gone once the signal has been handled.
    void withdrawn();

private:
    void setLoading(bool loading);

    QPointer<DataProvider> m_provider;
    QList<ItemGroup> m_items;
    bool m_loading = false;
};

} // namespace hv
