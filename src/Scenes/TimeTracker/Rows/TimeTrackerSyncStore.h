#pragma once

#include <QObject>
#include <QPointer>

namespace hv {

class DataProvider;

// The synchronisation a user asks for from the main screen ("Refresh all" or the menu's item). A failure the
// service explains is shown; unless it failed in another way, the list is told to refresh. Each request runs to
// its end, also without the store: the provider lets concurrent callers share one synchronisation. Main thread
// only.
class TimeTrackerSyncStore : public QObject {
    Q_OBJECT
public:
    explicit TimeTrackerSyncStore(DataProvider &provider, QObject *parent = nullptr);

    // Offline nothing is synchronised: says why and answers true.
    bool refusesWhileOffline() const;
    // Starts the synchronisation; finished() follows on every path.
    void synchronize();

signals:
    void finished();

private:
    QPointer<DataProvider> m_provider;
};

} // namespace hv
