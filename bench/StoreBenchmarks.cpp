// The store's speed with a year's worth of entries: 10,000 entries of one user across 200 projects (with
// clients and tasks) and 500 tags. Measured: the first page of the main list, the running-entry lookup, and
// storing one page of 50 entries with their relations, as a reload from the service does: unchanged, changed, and
// entries the store does not have yet. And the defaults: 1,000 assignments to different keys in a row, on the
// caller's thread alone and with the one write of the file that follows them.

#include "ExtensionsAndHelpers/Extensions/TimeZone.h"
#include "ExtensionsAndHelpers/UserDefaults.h"
#include "Storage/CoreDataDBAdapter.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

namespace {

using namespace hv;

// A multiple of the page size: store() fills whole pages only, so 10,000 entries at 50 a page make
// 200 pages, and a count that did not divide evenly would be rounded up to the next full page.
constexpr int entryCount = 10'000;
constexpr int projectCount = 200;
constexpr int tagCount = 500;
const QString workspaceId = QStringLiteral("5f1a0c2e9b8d7a6f5e4d3c2b");
const QString userId = QStringLiteral("5f1a0c2e9b8d7a6f5e4d3c2c");

Project makeProject(int index) {
    Project project;
    project.id = QStringLiteral("project-%1").arg(index);
    project.workspaceId = workspaceId;
    project.name = QStringLiteral("Project %1").arg(index);
    project.color = QStringLiteral("#1976D2");
    project.hourlyRate = HourlyRate{2500, QStringLiteral("EUR")};
    project.estimate = Project::Estimate{QStringLiteral("PT100H"), QStringLiteral("MANUAL")};
    // Projects share 40 clients, five projects to each: 0, 40, 80, 120 and 160 all carry client-0.
    project.client = Client{QStringLiteral("client-%1").arg(index % 40), workspaceId,
                            QStringLiteral("Client %1").arg(index % 40), false};
    return project;
}

TimeEntry makeEntry(int index, const QString &idPrefix) {
    // Starts lie 3000 seconds apart and each entry lasts 2700, so neighbours leave a gap of 300
    // seconds and never overlap. A higher index is a later entry: 0 starts on 1 January 2023 at
    // 08:00 UTC, 9999 on 14 December at 12:30.
    const QDateTime start = QDateTime(QDate(2023, 1, 1), QTime(8, 0), Qt::UTC).addSecs(qint64(index) * 3000);
    TimeEntry entry;
    entry.id = idPrefix + QString::number(index);
    entry.userId = userId;
    entry.workspaceId = workspaceId;
    entry.start = start;
    entry.end = start.addSecs(2700);
    entry.timeZone = QTimeZone("Europe/Berlin");
    entry.description = QStringLiteral("Work on item %1 of the backlog").arg(index % 700);
    entry.billable = index % 3 == 0;
    entry.project = makeProject(index % projectCount);
    entry.projectId = entry.project->id;
    Project::Task task;
    // 600 task ids, a multiple of the project count, so that a task id always comes with the same
    // project: index 450 gives task-450 under project-50, index 650 gives task-50, also under
    // project-50. A count that is no multiple of 200 would move tasks between projects from entry
    // to entry.
    task.id = QStringLiteral("task-%1").arg(index % (projectCount * 3));
    task.workspaceId = workspaceId;
    task.projectId = entry.project->id;
    task.name = QStringLiteral("Task %1").arg(index % (projectCount * 3));
    task.estimateInHours = 2.5;
    entry.task = task;
    entry.taskId = task.id;
    for (int t = 0; t < 2; ++t) {
        // The two tags are 131 apart modulo 500, so an entry never gets the same tag twice: index
        // 100 has tag-200 and tag-331. As 7 shares no factor with 500, any 500 entries in a row
        // reach all tags.
        const int tag = (index * 7 + t * 131) % tagCount;
        entry.tags.append(
            Tag{QStringLiteral("tag-%1").arg(tag), QStringLiteral("Tag %1").arg(tag), workspaceId, false});
        entry.tagIds.append(entry.tags.last().id);
    }
    return entry;
}

// Built on the first call and shared by the benchmarks after that, so what one of them writes is
// still there for the next.
CoreDataDBAdapter &store() {
    static std::unique_ptr<CoreDataDBAdapter> adapter = [] {
        auto made = std::make_unique<CoreDataDBAdapter>(QStringLiteral("bench"));
        for (int first = 0; first < entryCount; first += CoreDataDBAdapter::pageSize) {
            QList<TimeEntry> page;
            for (int i = first; i < first + CoreDataDBAdapter::pageSize; ++i) {
                page.append(makeEntry(i, QStringLiteral("entry-")));
            }
            // True for the last page alone, whose first index is 9950. Its last entry, 9999, is
            // the newest and the only one without an end.
            if (first + CoreDataDBAdapter::pageSize >= entryCount) {
                page.last().end = std::nullopt; // the running entry
            }
            made->addWithRelations(page);
        }
        return made;
    }();
    return *adapter;
}

void firstPage(benchmark::State &state) {
    CoreDataDBAdapter &adapter = store();
    for (auto _ : state) {
        const auto entries =
            adapter.getTimeEntries(workspaceId, userId, 1, false, std::nullopt, TimeViewMode::timeSensitiveView);
        if (!entries || entries->size() != CoreDataDBAdapter::pageSize) {
            state.SkipWithError("the first page is not whole");
            break;
        }
        benchmark::DoNotOptimize(entries);
    }
}

// Finds entry 9999. The storing benchmarks write other ids, and entries that have an end, so this
// one stays the running entry whatever ran before.
void runningEntry(benchmark::State &state) {
    CoreDataDBAdapter &adapter = store();
    for (auto _ : state) {
        const auto entry = adapter.getRunningTimeEntry(workspaceId, userId);
        if (!entry) {
            state.SkipWithError("no running entry found");
            break;
        }
        benchmark::DoNotOptimize(entry);
    }
}

void storePage(benchmark::State &state) {
    CoreDataDBAdapter &adapter = store();
    QList<TimeEntry> page;
    for (int i = 0; i < CoreDataDBAdapter::pageSize; ++i) {
        // Entries 5000 to 5049, built just as store() built them, so storing them changes nothing.
        // The changed page takes the 50 after these to leave them as they are.
        page.append(makeEntry(entryCount / 2 + i, QStringLiteral("entry-")));
    }
    for (auto _ : state) {
        const QList<TimeEntry> stored = adapter.addWithRelations(page);
        if (stored.size() != page.size()) {
            state.SkipWithError("the page was not stored");
            break;
        }
    }
}

// The same page with every entry changed, as after edits on another device.
void storeChangedPage(benchmark::State &state) {
    CoreDataDBAdapter &adapter = store();
    QList<TimeEntry> page;
    for (int i = 0; i < CoreDataDBAdapter::pageSize; ++i) {
        page.append(makeEntry(entryCount / 2 + CoreDataDBAdapter::pageSize + i, QStringLiteral("entry-")));
    }
    int round = 0;
    for (auto _ : state) {
        ++round;
        for (TimeEntry &entry : page) {
            entry.description = QStringLiteral("Edited %1").arg(round);
            // The page is kept between rounds, so the end moves on by a minute each time: 60
            // seconds after round 1, 120 after round 2. Reading the end needs it to be set, which
            // holds for these entries, 5050 to 5099.
            entry.end = entry.end->addSecs(60);
        }
        const QList<TimeEntry> stored = adapter.addWithRelations(page);
        if (stored.size() != page.size()) {
            state.SkipWithError("the page was not stored");
            break;
        }
    }
}

// Entries the store does not have yet, naming projects, tasks and tags it has, as the first reload of a page
// brings them.
void storeNewPage(benchmark::State &state) {
    CoreDataDBAdapter &adapter = store();
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        ++round;
        QList<TimeEntry> page;
        for (int i = 0; i < CoreDataDBAdapter::pageSize; ++i) {
            // The round in the id keeps the rounds of a run apart: new-1-0 to new-1-49, then
            // new-2-0 onwards. The indexes stay at 0 to 49, so the relations are ones store() has
            // already written.
            page.append(makeEntry(i, QStringLiteral("new-%1-").arg(round)));
        }
        state.ResumeTiming();
        const QList<TimeEntry> stored = adapter.addWithRelations(page);
        if (stored.size() != page.size()) {
            state.SkipWithError("the page was not stored");
            break;
        }
    }
}

constexpr int assignmentCount = 1'000;

QStringList defaultsKeys() {
    QStringList keys;
    for (int i = 0; i < assignmentCount; ++i) {
        keys.append(QStringLiteral("benchmark.key.%1").arg(i));
    }
    return keys;
}

// Each round starts from a store of its own with no file yet.
template <bool withWrite> void defaultsAssignments(benchmark::State &state) {
    // Made before the loop, so that formatting 1,000 keys is not timed.
    const QStringList keys = defaultsKeys();
    QTemporaryDir folder;
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        {
            // Opened while the clock stands; the number gives each round its own file in the
            // folder.
            UserDefaults defaults(folder.filePath(QStringLiteral("defaults-%1.cbor").arg(++round)));
            state.ResumeTiming();
            for (int i = 0; i < assignmentCount; ++i) {
                defaults.setInteger(i, keys[i]);
            }
            if (withWrite) {
                defaults.synchronize();
            }
            // Stopped before the scope closes, so that neither the waiting events nor the
            // destructor of the defaults count.
            state.PauseTiming();
            QCoreApplication::processEvents();
        }
        state.ResumeTiming();
    }
}

void defaultsAssignmentsInARow(benchmark::State &state) {
    defaultsAssignments<false>(state);
}

void defaultsAssignmentsInARowAndTheirWrite(benchmark::State &state) {
    defaultsAssignments<true>(state);
}

// Benchmarks run in the order they are registered: the two that read come before those that write
// to the shared store.
BENCHMARK(firstPage)->Unit(benchmark::kMillisecond);
BENCHMARK(runningEntry)->Unit(benchmark::kMillisecond);
BENCHMARK(storePage)->Unit(benchmark::kMillisecond);
BENCHMARK(storeChangedPage)->Unit(benchmark::kMillisecond);
BENCHMARK(storeNewPage)->Unit(benchmark::kMillisecond);
BENCHMARK(defaultsAssignmentsInARow)->Unit(benchmark::kMillisecond);
BENCHMARK(defaultsAssignmentsInARowAndTheirWrite)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv) {
    // The store and the log go to a folder of their own, never to a real user's.
    QTemporaryDir home;
    if (!home.isValid()) {
        return 2;
    }
    // Set before the application and the store exist, since they may look up their folders from
    // these. The XDG variables are replaced too, as inherited values would otherwise take
    // precedence over HOME.
    setenv("HOME", home.path().toLocal8Bit().constData(), 1);
    setenv("XDG_DATA_HOME", (home.path() + QStringLiteral("/data")).toLocal8Bit().constData(), 1);
    setenv("XDG_CONFIG_HOME", (home.path() + QStringLiteral("/config")).toLocal8Bit().constData(), 1);
    setenv("XDG_CACHE_HOME", (home.path() + QStringLiteral("/cache")).toLocal8Bit().constData(), 1);
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    // Fills the store now, so that the first benchmark to use it is not charged for 10,000
    // insertions.
    store();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
