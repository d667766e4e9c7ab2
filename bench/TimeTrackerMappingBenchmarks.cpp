// The main list's mapping of a long history: 10,000 entries of about three years, ten a day with a few similar
// ones among them, as the store hands them over (newest first, with their project and tags resolved), mapped
// into weekly periods, their days and groups in both time view modes, and once by a process that has not mapped
// any yet.

#include "ExtensionsAndHelpers/Extensions/TimeZone.h"
#include "Scenes/TimeTracker/TimeTrackerViewMappers.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <thread>

namespace {

using namespace hv;

constexpr int historyLength = 10'000;
constexpr int entriesPerDay = 10;

QList<TimeEntry> history() {
    const QDateTime lastDay = QDateTime(QDate(2026, 12, 1), QTime(7, 30), Qt::UTC);
    QList<TimeEntry> entries;
    entries.reserve(historyLength);
    for (int i = 0; i < historyLength; ++i) {
        TimeEntry entry;
        entry.id = QStringLiteral("65a0f0c2e9b8d7a6f5%1").arg(i, 6, 10, QLatin1Char('0'));
        entry.userId = QStringLiteral("65a0f0c2e9b8d7a6f5e4d3c2");
        entry.workspaceId = QStringLiteral("65a0f0c2e9b8d7a6f5e4d3c1");
        entry.start = lastDay.addDays(-(i / entriesPerDay)).addSecs((entriesPerDay - i % entriesPerDay) * 3000);
        entry.end = entry.start.addSecs(2400);
        entry.timeZone =
            TimeZone::named(i % 4 == 0 ? QStringLiteral("America/New_York") : QStringLiteral("Europe/Berlin"));
        entry.description = QStringLiteral("Review of change %1").arg(i % 37);
        entry.billable = i % 2 == 0;
        Project project;
        project.id = QStringLiteral("project-%1").arg(i % 23);
        project.name = QStringLiteral("Project %1").arg(i % 23);
        entry.project = project;
        entry.projectId = project.id;
        entry.tags = {Tag{QStringLiteral("tag-%1").arg(i % 11), QStringLiteral("Tag"), *entry.workspaceId, false}};
        entry.tagIds = {entry.tags.first().id};
        entries.append(entry);
    }
    return entries;
}

void mapHistory(benchmark::State &state, TimeViewMode timeViewMode) {
    const QList<TimeEntry> entries = history();
    const MappingSettings settings{timeViewMode, true, DayOfTheWeek::monday};
    for (auto _ : state) {
        // The screen hands over the entries it has just read, and drops the list it showed: neither is mapping.
        state.PauseTiming();
        QList<TimeEntry> read = entries;
        read.detach();
        state.ResumeTiming();
        auto periods = mapPeriods(std::move(read), {}, {}, PresentationTimeInterval::weekly, settings);
        benchmark::DoNotOptimize(periods);
        state.PauseTiming();
        periods = {};
        state.ResumeTiming();
    }
}

// The first mapping of a process writes every day's texts; later ones find most of them written. A thread of its
// own starts without any.
void mapHistoryFirstTime(benchmark::State &state) {
    const QList<TimeEntry> entries = history();
    const MappingSettings settings{TimeViewMode::timeSensitiveView, true, DayOfTheWeek::monday};
    for (auto _ : state) {
        QList<TimeEntry> read = entries;
        read.detach();
        std::thread([&] {
            const auto started = std::chrono::steady_clock::now();
            auto periods = mapPeriods(std::move(read), {}, {}, PresentationTimeInterval::weekly, settings);
            state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count());
            benchmark::DoNotOptimize(periods);
        }).join();
    }
}

BENCHMARK_CAPTURE(mapHistory, timeSensitiveView, TimeViewMode::timeSensitiveView)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(mapHistory, aggregatedTimeView, TimeViewMode::aggregatedTimeView)->Unit(benchmark::kMillisecond);
BENCHMARK(mapHistoryFirstTime)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv) {
    setenv("TZ", "Europe/Berlin", 1);
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
