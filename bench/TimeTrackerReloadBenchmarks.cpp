// The main screen's reload of its first page from a long history: the store holds 10,000 entries of the
// signed-in user, and a reload reads the newest 50, maps them into periods, days and groups and resets the
// list's row model, as every refresh notification, row action and editor save does.

#include "Data/DataProvider.h"
#include "Networking/NetworkManager.h"
#include "Networking/ReachabilityManager.h"
#include "Platform/Keychain.h"
#include "Scenes/TimeTracker/TimeTrackerListModel.h"
#include "Scenes/TimeTracker/TimeTrackerStore.h"
#include "Storage/CoreDataDBAdapter.h"
#include "support/FakeNetworkMonitor.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <QTimeZone>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

namespace {

using namespace hv;

constexpr int historyLength = 10'000;
constexpr int entriesPerDay = 10;
const QString userId = QStringLiteral("65a0f0c2e9b8d7a6f5e4d3c2");
const QString workspaceId = QStringLiteral("65a0f0c2e9b8d7a6f5e4d3c1");

// The reload never reaches the timer bar, which a core application without widgets has none of: its busy flag
// alone stands in for its store.
class BusyFlag final : public TimerBarStore {
public:
    bool isDisabled() const override { return m_disabled; }
    void setDisabled(bool disabled) override { m_disabled = disabled; }
    void refreshState() override {}

private:
    bool m_disabled = false;
};

QList<TimeEntry> history() {
    const QDateTime lastDay = QDateTime::currentDateTimeUtc().addDays(-1);
    QList<TimeEntry> entries;
    entries.reserve(historyLength);
    for (int i = 0; i < historyLength; ++i) {
        TimeEntry entry;
        entry.id = QStringLiteral("65a0f0c2e9b8d7a6f5%1").arg(i, 6, 10, QLatin1Char('0'));
        entry.userId = userId;
        entry.workspaceId = workspaceId;
        entry.start = lastDay.addDays(-(i / entriesPerDay)).addSecs(-(i % entriesPerDay) * 3000);
        entry.end = entry.start.addSecs(2400);
        entry.timeZone = QTimeZone("Europe/Berlin");
        entry.description = QStringLiteral("Review of change %1").arg(i % 37);
        entry.billable = i % 2 == 0;
        entries.append(entry);
    }
    return entries;
}

// One step of a reload on the session: the whole reload, or the store read, the unsynchronised entries, the
// mapping and the model reset on their own.
enum class Step { reload, storeRead, unsynchronized, workspace };

void reloadFirstPage(benchmark::State &state, Step step) {
    MemoryKeychain keychain;
    Keychain::setInstance(&keychain);
    // Offline: the background refresh of the workspace that each reload starts reads the store, not the network.
    auto *monitor = new test::FakeNetworkMonitor();
    monitor->kind = ConnectionKind::none;
    ReachabilityManager reachability{std::unique_ptr<NetworkMonitor>(monitor)};
    auto network = std::make_unique<NetworkManager>(QStringLiteral("http://127.0.0.1:9"));
    network->setReachability(&reachability);
    auto store = std::make_unique<CoreDataDBAdapter>(userId);
    store->add(history());
    User user;
    user.id = userId;
    Workspace workspace;
    workspace.id = workspaceId;
    auto provider =
        std::make_shared<DataProvider>(AuthInfo(QStringLiteral("access"), QStringLiteral("refresh"), userId),
                                       std::move(network), std::move(store), user, workspace, &reachability);
    {
        TimeTrackerStore screen(provider, std::make_unique<BusyFlag>());
        TimeTrackerListModel model(screen);
        screen.reloadEntries();
        if (model.rowCount() == 0) {
            state.SkipWithError("the reload listed nothing");
        }
        for (auto _ : state) {
            switch (step) {
            case Step::reload:
                screen.reloadEntries();
                break;
            case Step::storeRead:
                benchmark::DoNotOptimize(provider->storedTimeEntriesUpToPage(1));
                break;
            case Step::unsynchronized:
                benchmark::DoNotOptimize(provider->unsynchronizedTimeEntries());
                break;
            case Step::workspace:
                QCoreApplication::processEvents();
                break;
            }
            benchmark::DoNotOptimize(model.rowCount());
        }
        QCoreApplication::processEvents();
    }
    provider.reset();
    Keychain::setInstance(nullptr);
}

BENCHMARK_CAPTURE(reloadFirstPage, whole, Step::reload)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(reloadFirstPage, storeRead, Step::storeRead)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(reloadFirstPage, unsynchronized, Step::unsynchronized)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv) {
    setenv("TZ", "Europe/Berlin", 1);
    // The store and the defaults of a home of the benchmark's own.
    QTemporaryDir home;
    setenv("HOME", home.path().toLocal8Bit().constData(), 1);
    setenv("XDG_DATA_HOME", (home.path() + QStringLiteral("/data")).toLocal8Bit().constData(), 1);
    setenv("XDG_CONFIG_HOME", (home.path() + QStringLiteral("/config")).toLocal8Bit().constData(), 1);
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
