// The timer bar with an entry running, shown on a display, left alone: the process's own CPU time over a span
// after a warm-up, as a share of one core. bench/timer-idle-cpu runs it on a virtual display and checks the
// figure. The session is offline, so nothing but the bar's one-second tick runs.
//
//   TimerBarIdleProbe [seconds to measure, 60 by default]

#include "Data/DataProvider.h"
#include "ExtensionsAndHelpers/Clock.h"
#include "Networking/NetworkManager.h"
#include "Networking/NetworkSettings.h"
#include "Networking/ReachabilityManager.h"
#include "Platform/Keychain.h"
#include "Scenes/TimerBar/TimeTrackerRunningView.h"
#include "Services/RunningTimeEntryManager.h"
#include "Storage/CoreDataDBAdapter.h"
#include "support/FakeNetworkMonitor.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QTimer>
#include <QVBoxLayout>

#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>

namespace {

using namespace hv;

double cpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

} // namespace

int main(int argc, char *argv[]) {
    // A home of its own, so the probe never touches a real user's settings or store.
    QTemporaryDir home;
    qputenv("HOME", home.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", (home.path() + "/config").toUtf8());
    qputenv("XDG_DATA_HOME", (home.path() + "/data").toUtf8());
    qputenv("XDG_CACHE_HOME", (home.path() + "/cache").toUtf8());
    QApplication app(argc, argv);
    const int seconds = argc > 1 ? std::atoi(argv[1]) : 60;
    constexpr int warmUpSeconds = 5;

    MemoryKeychain keychain;
    Keychain::setInstance(&keychain);
    auto *monitor = new test::FakeNetworkMonitor();
    monitor->kind = ConnectionKind::none;
    ReachabilityManager reachability{std::unique_ptr<NetworkMonitor>(monitor)};
    UserDefaults defaults(home.filePath(QStringLiteral("defaults.cbor")));
    auto client =
        std::make_unique<NetworkManager>(NetworkSettings::withFrontendURL(QStringLiteral("http://127.0.0.1:9")));
    client->setReachability(&reachability);
    User user;
    user.id = QStringLiteral("user-1");
    Workspace workspace;
    workspace.id = QStringLiteral("w1");
    workspace.settings.workspaceId = workspace.id;
    auto provider = std::make_unique<DataProvider>(AuthInfo(QStringLiteral("a"), QStringLiteral("r"), user.id),
                                                   std::move(client), std::make_unique<CoreDataDBAdapter>(user.id),
                                                   user, workspace, &reachability, defaults);

    RunningTimeEntryManager &manager = runningTimeEntryManager(*provider);
    TimeEntry running = provider->makeTimerEntry(QStringLiteral("Writing the quarterly report"), std::nullopt);
    running.start = Clock::now().addSecs(-3600);
    manager.setRunning(running);

    TimeTrackerRunningView::StoreContainer container(*provider);
    std::optional<TimeTrackerRunningView::PopoverEntryItem> popover;
    bool isCompact = false;
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    layout->addWidget(new TimeTrackerRunningView(
        *provider, container.store(), Binding<std::optional<TimeTrackerRunningView::PopoverEntryItem>>::to(popover),
        Binding<bool>::to(isCompact), true, false, true, [] {}, [] {}, &window));
    layout->addStretch(1);
    window.resize(560, 140);
    window.show();
    container.store().refreshState();

    double startCpu = 0;
    QTimer::singleShot(warmUpSeconds * 1000, [&] { startCpu = cpuSeconds(); });
    QTimer::singleShot((warmUpSeconds + seconds) * 1000, [&] {
        const double share = (cpuSeconds() - startCpu) / seconds * 100.0;
        std::printf("idle CPU: %.3f %% of one core over %d s (shown: %s)\n", share, seconds,
                    qPrintable(container.store().state().item()->time));
        app.quit();
    });
    const int result = QApplication::exec();
    Keychain::setInstance(nullptr);
    return result;
}
