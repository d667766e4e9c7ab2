/*
 * Queues a fixed set of changes while the service is unreachable, synchronises twice with a fault
 * hook active during the first pass only, and then compares the service's model and the local
 * store with what was queued. Names, projects, tasks and tags are derived from loop indexes, both
 * when the changes are made and when they are checked, so makeOfflineChanges and inspect have to
 * be altered together. Each parameter pair picks which request is cut and how. The results are
 * gathered as counts and shown with their details when an expectation fails.
 */
#include "Data/TimeEntryFixture.h"

#include <QElapsedTimer>

#include <cstdio>

// 200 changes made offline, replayed while the connection of one request of the synchronisation drops, then
// synchronised again without faults: the service must hold every change exactly once and the store no offline
// mark. The ordinary suite tries a sample of the cut points; the full sweep is the disabled instantiation
// (run it with --gtest_also_run_disabled_tests --gtest_filter='DISABLED_EveryCutPoint/*', sharded at will).

namespace hv::test {
namespace {

using Fault = StandInService::ConnectionFault;

constexpr int clientCount = 3;
constexpr int projectCount = 5;
constexpr int taskCount = 4;
constexpr int tagCount = 4;
constexpr int updatedCount = 40;
constexpr int deletedCount = 30;
constexpr int createdCount = 113;
// The last 1 is the running entry, which is created apart from the createdCount finished ones. The
// sum is 3 + 5 + 4 + 4 + 40 + 30 + 113 + 1 = 200, so raising one count means lowering another.
constexpr int changeCount =
    clientCount + projectCount + taskCount + tagCount + updatedCount + deletedCount + createdCount + 1;
static_assert(changeCount == 200);

// Collects deviations instead of stopping at the first, so that one run reports everything it
// found. The counters are what the test asserts, and details explains them in the failure message.
struct Findings {
    int duplicates = 0;
    int losses = 0;
    int marks = 0;
    QStringList details;

    void duplicate(const QString &what) {
        ++duplicates;
        details.append(QStringLiteral("duplicate ") + what);
    }
    void lost(const QString &what) {
        ++losses;
        details.append(QStringLiteral("lost ") + what);
    }
};

class ReplayUnderFaults : public TimeEntryTest, public ::testing::WithParamInterface<std::tuple<int, Fault>> {
protected:
    // Gives "project-2" for kind "project" and index 2. The hyphen matters: inspect reads the
    // index back from what follows it.
    static QString name(const char *kind, int i) { return QString::fromLatin1(kind) + u'-' + QString::number(i); }

    // The changes, made through the provider while the network is away. The service already has the entries
    // to update and to delete, and a tag named like the last offline one.
    void makeOfflineChanges() {
        // The 70 existing entries start 600 s apart and cover less than 12 hours from base, while
        // the created ones begin a full day after it, so the two groups never overlap in time.
        const QDateTime base = QDateTime::currentDateTimeUtc().addDays(-3);
        QList<TimeEntry> existing;
        for (int i = 0; i < updatedCount + deletedCount; ++i) {
            TimeEntry synced =
                entry(name("e", i), base.addSecs(i * 600), base.addSecs(i * 600 + 300), name("original", i));
            // Service and store get the same entry under the same id, which makes it look
            // synchronised before the network goes away. Without both copies the later updates and
            // deletions would have no counterpart.
            addServiceEntry(synced);
            existing.append(synced);
        }
        store().add(existing);
        // Puts tag-3 on the service before the offline tag of that name exists. Afterwards
        // checkOnce still wants a single tag-3, so the replay has to end up with one record for
        // both.
        model.addTag(QStringLiteral("w1"), name("tag", tagCount - 1));
        setReachable(false);

        QList<Client> clients;
        for (int i = 0; i < clientCount; ++i) {
            clients.append(await(provider->create(provider->newClient(name("client", i)))));
        }
        QList<Project> projects;
        for (int i = 0; i < projectCount; ++i) {
            // Projects 0 to 2 get the client of their own index, projects 3 and 4 none, so both
            // kinds of project are replayed.
            const std::optional<Client> client = i < clientCount ? std::optional(clients.at(i)) : std::nullopt;
            projects.append(await(provider->create(provider->newProject(client, name("project", i), false, true, {}))));
        }
        QList<Project::Task> tasks;
        for (int i = 0; i < taskCount; ++i) {
            // A task keeps to the project of its index, and the created entries below rely on this
            // to pair a task with the project it belongs to.
            const Project &project = projects.at(i % projectCount);
            tasks.append(await(provider->createTask(provider->newTask(project, name("task", i), 0), project)));
        }
        QList<Tag> tags;
        for (int i = 0; i < tagCount; ++i) {
            tags.append(await(provider->createTag(provider->newTag(name("tag", i)))));
        }

        for (int i = 0; i < updatedCount; ++i) {
            TimeEntry changed = existing.at(i);
            changed.description = name("updated", i);
            await(provider->updateTimeEntry(changed));
        }
        // The first 40 entries were updated above; mid(40) hands over the other 30, e-40 to e-69,
        // so no entry is both updated and deleted.
        await(provider->deleteTimeEntries(existing.mid(updatedCount)));

        for (int i = 0; i < createdCount; ++i) {
            // Cycles through the four tasks and then one turn without a task. For i = 7 the entry
            // gets task-2, project-2 and tag-3; for i = 9 the remainder is 4, so it has no task
            // and takes project-4 and tag-1.
            const int task = i % (taskCount + 1);
            const Project &project =
                task < taskCount ? projects.at(task % projectCount) : projects.at(i % projectCount);
            TimeEntry created = provider->makeTimeEntry({
                .start = base.addDays(1).addSecs(i * 300),
                .end = base.addDays(1).addSecs(i * 300 + 120),
                .description = name("created", i),
                .project = project,
                .task = task < taskCount ? std::optional(tasks.at(task)) : std::nullopt,
                .tags = {tags.at(i % tagCount)},
            });
            await(provider->createTimeEntry(created));
        }
        // Has no end, which is how inspect tells that it is still running on the service.
        TimeEntry running = provider->makeTimeEntry({
            .start = QDateTime::currentDateTimeUtc().addSecs(-60),
            .description = QStringLiteral("running"),
            .project = projects.first(),
            .tags = {tags.first()},
        });
        await(provider->createTimeEntry(running));
        setReachable(true);
    }

    // Each name of the kind exactly once in the service's records of w1.
    static void checkOnce(Findings &findings, const QList<QJsonObject> &records, const char *kind, int count) {
        for (int i = 0; i < count; ++i) {
            const QString wanted = name(kind, i);
            const auto found = std::count_if(records.cbegin(), records.cend(), [&](const QJsonObject &record) {
                return record.value(QStringLiteral("name")).toString() == wanted;
            });
            // A name found three times still counts as one duplicate: the counters tell how many
            // names are wrong, not how many copies are surplus.
            if (found == 0) {
                findings.lost(wanted);
            } else if (found > 1) {
                findings.duplicate(wanted);
            }
        }
    }

    // Resolves an id to the record's name, since names are what the test knows in advance. The
    // result is empty when there is no id and also when no record carries it.
    QString serviceName(const QList<QJsonObject> &records, const std::optional<QString> &id) const {
        for (const QJsonObject &record : records) {
            if (id && record.value(QStringLiteral("id")).toString() == *id) {
                return record.value(QStringLiteral("name")).toString();
            }
        }
        return {};
    }

    // What the service and the store hold after the clean synchronisation.
    Findings inspect() {
        Findings findings;
        checkOnce(findings, model.clients, "client", clientCount);
        checkOnce(findings, model.projects, "project", projectCount);
        checkOnce(findings, model.tasks, "task", taskCount);
        checkOnce(findings, model.tags, "tag", tagCount);
        for (const QJsonObject &project : std::as_const(model.projects)) {
            const QString projectName = project.value(QStringLiteral("name")).toString();
            // "project-2" yields 2, the index of the expected client as well. Projects from index
            // 3 on were made without a client and are not compared.
            const int i = projectName.section(u'-', 1).toInt();
            const QString client = serviceName(model.clients, project.value(QStringLiteral("clientId")).toString());
            if (i < clientCount && client != name("client", i)) {
                findings.lost(projectName + QStringLiteral("'s client"));
            }
        }

        const QList<StoredTimeEntry> entries =
            service.model().timeEntries.entriesOf(QStringLiteral("w1"), QString::fromLatin1(StandInService::userId));
        const auto withDescription = [&](const QString &description) {
            QList<StoredTimeEntry> found;
            for (const StoredTimeEntry &stored : entries) {
                if (stored.description == description) {
                    found.append(stored);
                }
            }
            return found;
        };
        // The description has to occur exactly once. Both a missing update and one present twice
        // are counted as a loss here, not as a duplicate.
        for (int i = 0; i < updatedCount; ++i) {
            if (withDescription(name("updated", i)).size() != 1) {
                findings.lost(name("update", i));
            }
        }
        // Here a loss is the opposite of the other checks: the deletion was lost if the service
        // still finds the entry.
        for (int i = updatedCount; i < updatedCount + deletedCount; ++i) {
            if (service.model().timeEntries.find(QStringLiteral("w1"), name("e", i))) {
                findings.lost(name("deletion", i));
            }
        }
        // Runs one step past createdCount, so that i = 113 stands for the running entry.
        for (int i = 0; i <= createdCount; ++i) {
            const QString description = i < createdCount ? name("created", i) : QStringLiteral("running");
            const QList<StoredTimeEntry> found = withDescription(description);
            if (found.isEmpty()) {
                findings.lost(description);
                continue;
            }
            if (found.size() > 1) {
                findings.duplicate(description);
            }
            const StoredTimeEntry &created = found.first();
            const int task = i % (taskCount + 1);
            const QString project = serviceName(model.projects, created.projectId);
            // Repeats the index arithmetic of makeOfflineChanges on the service's side, to show
            // that links to records created offline lead to the right ones after the replay. For i
            // = 9 that means project-4, an empty task name and tag-1. The size of tagIds is tested
            // before first(), which needs a non-empty list.
            const bool namesItsRecords =
                i == createdCount
                    ? project == name("project", 0) && !created.end
                    : project == name("project", task < taskCount ? task % projectCount : i % projectCount) &&
                          serviceName(model.tasks, created.taskId) == (task < taskCount ? name("task", task) : "") &&
                          created.tagIds.size() == 1 &&
                          serviceName(model.tags, created.tagIds.first()) == name("tag", i % tagCount);
            if (!namesItsRecords) {
                findings.lost(description + QStringLiteral("'s project, task or tag"));
            }
        }

        // A row counts when it has an offline status, and also when its id contains a colon,
        // whatever its status.
        for (const auto &[id, mark] : storedMarks().asKeyValueRange()) {
            if (!mark.isEmpty() || id.contains(u':')) {
                ++findings.marks;
                findings.details.append(QStringLiteral("marked ") + id + u' ' + mark);
            }
        }
        // Clients, projects, tasks and tags still waiting to be created are added to the same
        // count, but without a line in details. A failure can therefore report more marks than it
        // lists.
        findings.marks +=
            int(store().getClients(OfflineStatus::create).size() + store().getProjects(OfflineStatus::create).size() +
                store().getTasks(OfflineStatus::create).size() + store().getTags(OfflineStatus::create).size());
        return findings;
    }

    // The run with the fault at the given request (counted from 1), then a clean one. False when the run sent
    // fewer requests than that, so that no fault happened.
    bool replay(int cutAt, Fault fault) {
        int seen = 0;
        // The counter runs on after the cut, so it ends as the number of requests of the first
        // synchronisation, and exactly one request is hit. The hook refers to locals of this
        // method and has to be removed before it returns.
        service.connectionFault = [&](const RecordedRequest &) { return ++seen == cutAt ? fault : Fault::none; };
        try {
            await(provider->synchronize());
        } catch (const HourvaneError &) {
            // A cut during the reload fails the run; the next one must make up for it.
        }
        // Cleared before the second run, which is then neither cut nor counted. That run stands
        // outside the try block, so an error in it is not swallowed.
        service.connectionFault = {};
        await(provider->synchronize());
        spinFor(20);
        return seen >= cutAt;
    }
};

TEST_P(ReplayUnderFaults, EveryChangeReachesTheServiceExactlyOnce) {
    const auto [cutAt, fault] = GetParam();
    makeOfflineChanges();
    QElapsedTimer timer;
    timer.start();

    // A run too short to reach the cut is not a failure. It is printed as "no cut" and still has
    // to satisfy the three expectations.
    const bool cut = replay(cutAt, fault);

    const Findings findings = inspect();
    std::printf("[replay] cut %d %s: %s, %d changes, %d duplicates, %d losses, %d marks left, %lld ms\n", cutAt,
                fault == Fault::beforeApplying ? "before applying" : "after applying", cut ? "cut" : "no cut",
                changeCount, findings.duplicates, findings.losses, findings.marks, qint64(timer.elapsed()));
    EXPECT_EQ(findings.duplicates, 0) << findings.details.join(u'\n').toStdString();
    EXPECT_EQ(findings.losses, 0) << findings.details.join(u'\n').toStdString();
    EXPECT_EQ(findings.marks, 0) << findings.details.join(u'\n').toStdString();
}

// Yields names such as Before9 or After150. GoogleTest accepts only unique names of letters,
// digits and underscores here, and the pair of fault and number is unique within a suite.
std::string cutName(const ::testing::TestParamInfo<std::tuple<int, Fault>> &info) {
    return (std::get<1>(info.param) == Fault::beforeApplying ? "Before" : "After") +
           std::to_string(std::get<0>(info.param));
}

// The first requests are the catalogue's creations, the middle ones the entries', the last ones the reload's.
INSTANTIATE_TEST_SUITE_P(SampledCutPoints, ReplayUnderFaults,
                         ::testing::Combine(::testing::Values(2, 9, 150, 270),
                                            ::testing::Values(Fault::beforeApplying, Fault::afterApplying)),
                         cutName);

// Range excludes its end, so the cuts go from 1 to 320, each with both faults: 640 runs.
// GoogleTest skips the suite because of the DISABLED_ prefix.
INSTANTIATE_TEST_SUITE_P(DISABLED_EveryCutPoint, ReplayUnderFaults,
                         ::testing::Combine(::testing::Range(1, 321),
                                            ::testing::Values(Fault::beforeApplying, Fault::afterApplying)),
                         cutName);

} // namespace
} // namespace hv::test
