#pragma once

#include <QObject>

#include <functional>
#include <optional>

namespace hv {

class DataProvider;
class ReachabilityManager;

// What the window's root does for the session as the network comes and goes. Only a change from the
// reachability the main screen was shown with counts; it acts on the session of that moment, none while signed
// out. Main thread only.
class AppCoordinatorStore : public QObject {
    Q_OBJECT
public:
    // What the store needs of the rest of the program.
    struct Shell {
        // The signed-in session; none while signed out.
        std::function<DataProvider *()> session;
    };

    // The monitor must outlive the store.
    AppCoordinatorStore(ReachabilityManager &reachability, Shell shell, QObject *parent = nullptr);

    // A screen was shown: the reachability of now is the one a change is measured from.
    void screenShown();

    // What a change of reachability does while the main screen shows: a missing change feed is connected; with a
    // connected feed, or whenever the service is reachable again, the session synchronises and then brings the
    // user's time zone up to date.
    static void reachabilityChanged(DataProvider &provider);

private:
    void followReachability();

    ReachabilityManager &m_reachability;
    Shell m_shell;
    std::optional<bool> m_wasReachable;
};

} // namespace hv
