#include "Scenes/Editor/EditorTestSupport.h"

#include "Scenes/Editor/Fields/SuggestionLookUpStore.h"

namespace hv::test {
namespace {

// A picked suggestion's project and task, looked up into a working copy of the test's own, without a form.
class SuggestionLookUp : public EditorTest {
protected:
    void SetUp() override {
        EditorTest::SetUp();
        store = std::make_unique<SuggestionLookUpStore>(provider.get(), Binding<std::optional<Project>>::to(project_),
                                                        Binding<std::optional<Project::Task>>::to(task_));
    }
    void TearDown() override {
        store.reset();
        EditorTest::TearDown();
    }

    // Resolves the suggestion; waits until the look-up has told of a change, or a while for a look-up that is to
    // change nothing.
    void resolve(
        const std::optional<QString> &projectId, const std::optional<QString> &taskId,
        const std::function<bool()> &isCurrent = [] { return true; }, bool changing = true) {
        TimeEntry::Autocomplete suggestion;
        suggestion.projectId = projectId;
        suggestion.taskId = taskId;
        changes = 0;
        store->resolve(suggestion, isCurrent, [this] { ++changes; });
        if (changing) {
            EXPECT_TRUE(spinUntil([&] { return changes > 0; }, 10000));
        }
        spinFor(50);
    }

    std::optional<Project> project_;
    std::optional<Project::Task> task_;
    int changes = 0;
    std::unique_ptr<SuggestionLookUpStore> store;
};

// Offline, only the stored records can be had: a task goes with its own project only, and a project that cannot
// be had takes the chosen task with it.
TEST_F(SuggestionLookUp, TheStoredRecordsAreTakenAndATaskOnlyWithItsProject) {
    setReachable(false);
    provider->dbAdapter().add(project("p1"));
    provider->dbAdapter().add(project("p2"));
    provider->dbAdapter().add(task("t1", "p1"));
    provider->dbAdapter().add(task("t2", "p2"));
    const struct {
        const char *name;
        std::optional<QString> projectId;
        std::optional<QString> taskId;
        std::optional<Project::Task> taskBefore;
        std::optional<QString> project;
        std::optional<QString> task;
    } cases[] = {
        {"project and its task", "p1", "t1", std::nullopt, "p1", "t1"},
        {"a task of another project", "p1", "t2", std::nullopt, "p1", std::nullopt},
        {"no task keeps one of the project", "p1", std::nullopt, task("t1", "p1"), "p1", "t1"},
        {"no task drops one of another project", "p1", std::nullopt, task("t2", "p2"), "p1", std::nullopt},
        {"an unknown project", "gone", "t1", task("t1", "p1"), std::nullopt, std::nullopt},
    };
    for (const auto &row : cases) {
        SCOPED_TRACE(row.name);
        project_.reset();
        task_ = row.taskBefore;
        resolve(row.projectId, row.taskId);
        EXPECT_EQ(project_ ? std::optional(project_->id) : std::nullopt, row.project);
        EXPECT_EQ(task_ ? std::optional(task_->id) : std::nullopt, row.task);
        EXPECT_GE(changes, 1);
    }
}

// A suggestion without a project looks nothing up, and a look-up the user has overtaken writes nothing.
TEST_F(SuggestionLookUp, NothingIsWrittenWithoutAProjectOrOnceOvertaken) {
    setReachable(false);
    provider->dbAdapter().add(project("p1"));
    task_ = task("t9", "p9");
    resolve(
        std::nullopt, "t1", [] { return true; }, false);
    EXPECT_FALSE(project_);
    EXPECT_EQ(task_->id, "t9");
    resolve(
        "p1", std::nullopt, [] { return false; }, false);
    EXPECT_FALSE(project_);
    EXPECT_EQ(task_->id, "t9");
    EXPECT_EQ(changes, 0);
}

} // namespace
} // namespace hv::test
