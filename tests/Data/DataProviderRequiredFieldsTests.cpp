#include "Data/TimeEntryFixture.h"

namespace hv::test {
namespace {

class RequiredFields : public TimeEntryTest {
protected:
    struct Force {
        bool description = false;
        bool projects = false;
        bool tasks = false;
        bool tags = false;
    };

    void force(Force flags) {
        Workspace workspace = provider->workspace();
        workspace.settings.forceDescription = flags.description;
        workspace.settings.forceProjects = flags.projects;
        workspace.settings.forceTasks = flags.tasks;
        workspace.settings.forceTags = flags.tags;
        provider->setWorkspace(workspace);
    }

    void requireField(const QString &id, const QString &name, const QStringList &hiddenForProjects = {}) {
        CustomField field;
        field.id = id;
        field.workspaceId = QStringLiteral("w1");
        field.name = name;
        field.isRequired = true;
        for (const QString &projectId : hiddenForProjects) {
            field.projectDefaultValues.append({projectId, CustomFieldStatus::invisible});
        }
        store().add(field);
    }

    static TimeEntry complete() {
        TimeEntry made = entry(QStringLiteral("e1"), utc("2026-03-02T09:00:00Z"), std::nullopt);
        Project project;
        project.id = QStringLiteral("p1");
        made.project = project;
        made.projectId = project.id;
        made.taskId = QStringLiteral("t1");
        made.tags = {Tag{QStringLiteral("tag1"), QStringLiteral("Urgent"), QStringLiteral("w1")}};
        made.tagIds = {QStringLiteral("tag1")};
        return made;
    }

    std::optional<HourvaneError::Kind> kindOf(const TimeEntry &checked) {
        const auto error = provider->checkRequiredFields(checked);
        return error ? std::optional(error->kind()) : std::nullopt;
    }
};

TEST_F(RequiredFields, EachForcedPartMustBeThere) {
    const auto without = [](std::function<void(TimeEntry &)> change) {
        TimeEntry changed = complete();
        change(changed);
        return changed;
    };
    struct Case {
        const char *name;
        Force flags;
        TimeEntry entry;
    };
    const std::vector<Case> missing{
        {"blank description", {.description = true}, without([](TimeEntry &e) { e.description = " \n\t "; })},
        {"no description", {.description = true}, without([](TimeEntry &e) { e.description.reset(); })},
        {"project record only", {.projects = true}, without([](TimeEntry &e) { e.projectId.reset(); })},
        {"project id only", {.projects = true}, without([](TimeEntry &e) { e.project.reset(); })},
        {"no task id", {.tasks = true}, without([](TimeEntry &e) { e.taskId.reset(); })},
        {"tag ids only", {.tags = true}, without([](TimeEntry &e) { e.tags.clear(); })},
    };
    for (const Case &c : missing) {
        force(c.flags);
        EXPECT_EQ(kindOf(c.entry), HourvaneError::Kind::someFieldsAreRequired) << c.name;
        EXPECT_EQ(kindOf(complete()), std::nullopt) << c.name;
    }
    // Unforced, nothing is required, whatever the entry lacks; breaks are checked like any entry.
    force({});
    TimeEntry bare = entry(QStringLiteral("e2"), utc("2026-03-02T09:00:00Z"), std::nullopt, QString());
    EXPECT_EQ(kindOf(bare), std::nullopt);
    force({.description = true, .projects = true, .tasks = true, .tags = true});
    bare.type = TimeEntryType::breakEntry;
    EXPECT_EQ(kindOf(bare), HourvaneError::Kind::someFieldsAreRequired);
}

TEST_F(RequiredFields, TheFirstMissingRequiredCustomFieldByNameWinsOverEveryOtherPart) {
    requireField(QStringLiteral("cf-b"), QStringLiteral("Budget"));
    requireField(QStringLiteral("cf-a"), QStringLiteral("Account"));
    force({.description = true});
    TimeEntry checked = complete();
    checked.description.reset();

    const auto error = provider->checkRequiredFields(checked);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->kind(), HourvaneError::Kind::noTimeEntryCustomFieldEntered);
    EXPECT_EQ(*error, HourvaneError::noTimeEntryCustomFieldEntered(QStringLiteral("Account")));

    // Empty values count as missing.
    checked.customFields = {{QStringLiteral("cf-a"), CustomFieldSource::entry, CustomFieldValue::array(QStringList())},
                            {QStringLiteral("cf-b"), CustomFieldSource::entry, CustomFieldValue::string(QString())}};
    EXPECT_EQ(provider->checkRequiredFields(checked),
              HourvaneError::noTimeEntryCustomFieldEntered(QStringLiteral("Account")));
    checked.customFields = {
        {QStringLiteral("cf-a"), CustomFieldSource::entry, CustomFieldValue::array(QStringList{"North"})},
        {QStringLiteral("cf-b"), CustomFieldSource::entry, CustomFieldValue::double_(0)}};
    EXPECT_EQ(kindOf(checked), HourvaneError::Kind::someFieldsAreRequired);
}

TEST_F(RequiredFields, AFieldHiddenForTheEntrysProjectIsNotRequired) {
    requireField(QStringLiteral("cf-a"), QStringLiteral("Account"), {QStringLiteral("p1")});
    EXPECT_EQ(kindOf(complete()), std::nullopt);
    TimeEntry withoutProject = complete();
    withoutProject.project.reset();
    withoutProject.projectId.reset();
    EXPECT_EQ(kindOf(withoutProject), HourvaneError::Kind::noTimeEntryCustomFieldEntered);
}

} // namespace
} // namespace hv::test
