/*
 * Checks the editor's working copy: how it is made from a stored entry or from the workspace's
 * defaults, how it turns back into an entry, and when it is complete enough to save.
 * TimeEntryViewItem::make() reads projects, tasks and custom fields through the provider. From
 * there timeEntry() builds a new entry, while updated() and updatedClassification() lay the copy
 * over a stored one. The two directions treat missing values, unknown tasks and custom fields
 * differently, and most checks pin down those differences. The last tests cover the workspace's
 * demands and which missing field is named first.
 */
#include "Scenes/Editor/EditorTestSupport.h"

#include "Models/WorkspaceLocalPreferences.h"

using hv::CustomField;
using hv::CustomFieldPresentation;
using hv::CustomFieldSource;
using hv::CustomFieldStatus;
using hv::CustomFieldValue;
using hv::OfflineStatus;
using hv::Project;
using hv::TimeEntry;
using hv::TimeEntryCustomField;
using hv::TimeEntryType;
using hv::TimeEntryViewItem;
using hv::TimeEntryViewMode;
using hv::WorkspaceLocalPreferences;

using hv::test::spinFor;
using Records = hv::test::EditorTest;

namespace {

// Turns lists of custom fields into short texts, so that one comparison checks the members, their
// order and their state.
class EditorWorkingCopy : public hv::test::EditorTest {
protected:
    // A plus marks a field that would go into the entry, a minus one that is only offered: cf-a-
    // is presented but not included.
    static QStringList fieldIds(const QList<CustomFieldPresentation> &fields) {
        QStringList ids;
        for (const CustomFieldPresentation &field : fields) {
            ids << field.id() + (field.isIncludedInTimeEntry ? "+" : "-");
        }
        return ids;
    }
    // Gives id=text. A value that is not a string looks the same as an empty one here, so these
    // checks suit text fields only.
    static QStringList fieldIds(const QList<TimeEntryCustomField> &fields) {
        QStringList ids;
        for (const TimeEntryCustomField &field : fields) {
            ids << field.id + "=" + field.value.stringPayload().value_or(QString());
        }
        return ids;
    }
};

TEST_F(EditorWorkingCopy, OfAStoredEntryAndBackAgain) {
    store().add(project("p1"));
    store().add(task("t1", "p1"));
    TimeEntry stored = entry("e1", utc("2026-03-02T09:00:00Z"), utc("2026-03-02T08:30:00Z"));
    // A missing description becomes an empty text in the copy, and comes back below as an empty
    // text, not as a missing one.
    stored.description.reset();
    stored.project = project("p1");
    stored.projectId = QStringLiteral("p1");
    stored.task = task("t1", "p1");
    stored.taskId = QStringLiteral("t1");
    // The tags are deliberately out of order: the way there and back must keep g2 before g1 and
    // not sort them.
    stored.tags = {tag("g2"), tag("g1")};
    stored.tagIds = {"g2", "g1"};
    stored.billable = true;
    stored.timeZone = QTimeZone("Asia/Tokyo");

    const TimeEntryViewItem item = TimeEntryViewItem::make(stored, *provider);
    EXPECT_EQ(item.id, "e1");
    // An end before the start is kept as it is, as a negative duration.
    EXPECT_EQ(item.duration, -1800.0);
    EXPECT_EQ(item.description, QString());
    ASSERT_TRUE(item.task);
    EXPECT_EQ(item.task->id, "t1");
    EXPECT_EQ(item.timeZone, QTimeZone("Asia/Tokyo"));

    const TimeEntry back = hv::updated(stored, item);
    // The end is worked out again from start and length: 09:00 less 1800 seconds is 08:30, so even
    // a reversed entry survives the round trip.
    EXPECT_EQ(back.end, stored.end);
    EXPECT_EQ(back.description, QString(""));
    EXPECT_EQ(back.tagIds, QStringList({"g2", "g1"}));
    EXPECT_EQ(back.taskId, "t1");

    // A task the store does not know is dropped, though the entry carries one; the conversions clear it.
    stored.task = task("t-gone", "p1");
    stored.taskId = QStringLiteral("t-gone");
    const TimeEntryViewItem withoutTask = TimeEntryViewItem::make(stored, *provider);
    // The copy trusts the store's tasks and not the one inside the entry. Without a task in the
    // copy, updated() clears the old taskId too, so a stale id is not written back.
    EXPECT_FALSE(withoutTask.task);
    EXPECT_FALSE(hv::updated(stored, withoutTask).taskId);
    EXPECT_FALSE(hv::timeEntry(withoutTask, *provider).task);

    // A running entry has no duration and converts back to one without end.
    stored.end.reset();
    const TimeEntryViewItem running = TimeEntryViewItem::make(stored, *provider);
    // The empty length is what marks the copy as running. A zero would come back as an entry that
    // ends at its start.
    EXPECT_FALSE(running.duration);
    EXPECT_FALSE(hv::updated(stored, running).end);
    EXPECT_FALSE(hv::timeEntry(running, *provider).end);
}

TEST_F(EditorWorkingCopy, ForANewEntryStartsOnTheDefaultProject) {
    store().add(project("p1", true));
    // Three fields separate the rules: one is shown, one is hidden only for p1 and one is inactive
    // everywhere.
    CustomField hiddenForP1 = field("cf-hidden");
    hiddenForP1.projectDefaultValues = {projectDefault("p1", CustomFieldStatus::invisible)};
    store().add(field("cf-shown"));
    store().add(hiddenForP1);
    store().add(field("cf-inactive", false, CustomFieldStatus::inactive));
    provider->setDefaultProjectPreference(WorkspaceLocalPreferences::DefaultProject::specific("p1"));

    const TimeEntryViewItem item = TimeEntryViewItem::make(*provider);
    // An id with a colon has the same form as 11:00:00_offline1, which a later test uses for an
    // entry the service has never seen.
    EXPECT_TRUE(item.id.contains(':'));
    EXPECT_EQ(item.duration, 0.0);
    EXPECT_EQ(item.start.time().second(), 0);
    EXPECT_EQ(item.start.time().msec(), 0);
    // The start is cut down to the full minute and can lie almost 60 seconds back; 61 leaves a
    // little room for the time the test itself takes.
    EXPECT_LE(std::abs(item.start.secsTo(QDateTime::currentDateTimeUtc())), 61);
    EXPECT_TRUE(item.description.isEmpty());
    EXPECT_TRUE(item.tags.isEmpty());
    ASSERT_TRUE(item.project);
    EXPECT_EQ(item.project->id, "p1");
    // The flag comes from the default project, which was added as billable. The copy without a
    // project further down is not billable.
    EXPECT_TRUE(item.billable);
    EXPECT_EQ(fieldIds(item.customFields), QStringList({"cf-shown+"}));

    // A default project the store lacks gives none, and no billable flag.
    provider->setDefaultProjectPreference(WorkspaceLocalPreferences::DefaultProject::specific("p-unknown"));
    const TimeEntryViewItem orphan = TimeEntryViewItem::make(*provider);
    EXPECT_FALSE(orphan.project);
    EXPECT_FALSE(orphan.billable);
    // cf-hidden is back because its rule applies to p1 alone, while cf-inactive stays out with any
    // project. It also comes before cf-shown although it was added later, so the order is not that
    // of adding.
    EXPECT_EQ(fieldIds(orphan.customFields), QStringList({"cf-hidden+", "cf-shown+"}));
}

TEST_F(EditorWorkingCopy, OfAListIsTheFirstEntrysOrNone) {
    // An empty list gives no copy at all, so callers have to check the result before using it.
    EXPECT_FALSE(TimeEntryViewItem::make(QList<TimeEntry>{}, *provider));
    const auto first =
        TimeEntryViewItem::make(QList<TimeEntry>{stopped("e1"), stopped("e2"), stopped("e3")}, *provider);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->id, "e1");
}

TEST_F(EditorWorkingCopy, CustomFieldsStartIncludedOnlyForAnEntryTheServiceHasNeverSeen) {
    store().add(field("cf-a"));
    store().add(field("cf-b"));
    TimeEntry synced = stopped("e1");
    // The entry carries only cf-b. That field keeps the entry's own source and value and is
    // included; cf-a is still offered, but not included.
    synced.customFields = {{"cf-b", CustomFieldSource::entry, CustomFieldValue::string("B")}};
    const TimeEntryViewItem item = TimeEntryViewItem::make(synced, *provider);
    EXPECT_EQ(fieldIds(item.customFields), QStringList({"cf-a-", "cf-b+"}));
    EXPECT_EQ(item.customFields[1].source, CustomFieldSource::entry);
    EXPECT_EQ(item.customFields[1].value, CustomFieldValue::string("B"));

    TimeEntry offline = stopped("11:00:00_offline1");
    EXPECT_EQ(fieldIds(TimeEntryViewItem::make(offline, *provider).customFields), QStringList({"cf-a+", "cf-b+"}));
}

// Starts from a copy filled by hand, so every value in the result comes either from the copy or
// from the provider, which supplies the user and the workspace.
TEST_F(EditorWorkingCopy, ANewEntryIsARegularOneWithEveryPresentedField) {
    TimeEntryViewItem item;
    item.id = "11:00:00_new";
    item.start = utc("2026-03-02T09:00:00Z");
    item.duration = 5400;
    item.project = project("p1");
    item.task = task("t1", "p1");
    item.tags = {tag("g1"), tag("g2")};
    item.billable = true;
    item.timeZone = QTimeZone("Europe/Berlin");
    item.customFields = {
        CustomFieldPresentation(field("cf-in"), CustomFieldSource::workspace, CustomFieldValue::string("x"), true),
        CustomFieldPresentation(field("cf-out"), CustomFieldSource::workspace, CustomFieldValue::string("y"), false)};

    const TimeEntry made = hv::timeEntry(item, *provider);
    EXPECT_EQ(made.id, "11:00:00_new");
    EXPECT_EQ(made.userId, provider->user().id);
    EXPECT_EQ(made.workspaceId, "w1");
    EXPECT_EQ(made.type, TimeEntryType::regularEntry);
    // 5400 seconds after 09:00 is 10:30. The end is derived here; the copy holds only start and
    // length.
    EXPECT_EQ(made.end, utc("2026-03-02T10:30:00Z"));
    EXPECT_EQ(made.timeZone, QTimeZone("Europe/Berlin"));
    EXPECT_EQ(made.description, QString(""));
    EXPECT_EQ(made.projectId, "p1");
    EXPECT_EQ(made.taskId, "t1");
    EXPECT_EQ(made.tagIds, QStringList({"g1", "g2"}));
    EXPECT_TRUE(made.billable);
    EXPECT_FALSE(made.isLocked);
    EXPECT_FALSE(made.approvalRequestId);
    EXPECT_FALSE(made.offlineStatus);
    // A new entry takes cf-out as well, although it is not marked as included. updated() differs:
    // it leaves such a field out.
    EXPECT_EQ(fieldIds(made.customFields), QStringList({"cf-in=x", "cf-out=y"}));
}

TEST_F(EditorWorkingCopy, AnUpdateMergesTheFieldsAndKeepsTheEntrysIdentity) {
    TimeEntry stored = stopped("e1", "Before");
    // These values have no say in the form's fields and differ from those of a new entry, so the
    // update would be caught if it rebuilt the entry from scratch.
    stored.type = TimeEntryType::breakEntry;
    stored.isLocked = true;
    stored.approvalRequestId = QStringLiteral("ar1");
    stored.offlineStatus = OfflineStatus::update;
    stored.timeZone = QTimeZone("UTC");
    stored.customFields = {{"A", CustomFieldSource::entry, CustomFieldValue::string("a")},
                           {"B", CustomFieldSource::entry, CustomFieldValue::string("b")}};

    TimeEntryViewItem item = TimeEntryViewItem::make(stored, *provider);
    item.start = stored.start.addSecs(60);
    item.description = "After";
    item.timeZone = QTimeZone("Asia/Tokyo");
    item.customFields = {
        CustomFieldPresentation(field("B"), CustomFieldSource::entry, CustomFieldValue::string("b2"), true),
        CustomFieldPresentation(field("C"), CustomFieldSource::workspace, CustomFieldValue::string("c"), true),
        CustomFieldPresentation(field("D"), CustomFieldSource::workspace, CustomFieldValue::string("d"), false)};

    const TimeEntry changed = hv::updated(stored, item);
    // Merged by id: A is not in the copy and stays, B takes the new value, C is added, and D is
    // left out because it is not included.
    EXPECT_EQ(fieldIds(changed.customFields), QStringList({"A=a", "B=b2", "C=c"}));
    EXPECT_EQ(changed.start, stored.start.addSecs(60));
    // Only the start was changed in the copy. The length stays the same, so the end moves on by
    // the same 60 seconds.
    EXPECT_EQ(changed.end, stored.end->addSecs(60));
    EXPECT_EQ(changed.description, "After");
    EXPECT_EQ(changed.id, "e1");
    EXPECT_EQ(changed.type, TimeEntryType::breakEntry);
    // The copy says Tokyo, but an update keeps the zone the entry was stored with. Only a new
    // entry takes its zone from the copy.
    EXPECT_EQ(changed.timeZone, QTimeZone("UTC"));
    EXPECT_TRUE(changed.isLocked);
    EXPECT_EQ(changed.approvalRequestId, "ar1");
    EXPECT_EQ(changed.offlineStatus, OfflineStatus::update);

    // The bulk add's form keeps the times and the description of each entry.
    const TimeEntry classified = hv::updatedClassification(stored, item);
    // The same copy is used with its later start and its new description, and neither gets
    // through; the custom fields are merged just as in a full update.
    EXPECT_EQ(classified.start, stored.start);
    EXPECT_EQ(classified.end, stored.end);
    EXPECT_EQ(classified.description, "Before");
    EXPECT_EQ(fieldIds(classified.customFields), QStringList({"A=a", "B=b2", "C=c"}));
}

TEST_F(EditorWorkingCopy, ModeNamesItsEditedEntryOnlyWhenEditing) {
    const TimeEntryViewMode add(TimeEntryViewMode::Add{});
    const TimeEntryViewMode edit(TimeEntryViewMode::Edit{stopped("e1"), {}});
    const TimeEntryViewMode bulk(TimeEntryViewMode::BulkAdd{{stopped("e1")}, {}});
    EXPECT_FALSE(add.editedEntry());
    // A bulk add holds entries too, but none of them counts as the edited one, so callers cannot
    // tell the modes apart by whether entries are present.
    EXPECT_FALSE(bulk.editedEntry());
    ASSERT_TRUE(edit.editedEntry());
    EXPECT_EQ(edit.editedEntry()->id, "e1");
    // Extra parentheses keep the commas inside the braces from being read as further macro
    // arguments.
    EXPECT_EQ((std::array{add.isEdit(), edit.isEdit(), bulk.isEdit()}), (std::array{false, true, false}));
    EXPECT_EQ((std::array{add.isBulkAdd(), edit.isBulkAdd(), bulk.isBulkAdd()}), (std::array{false, false, true}));
}

// The workspace's demands, one case a row.
struct RequirementCase {
    // Also becomes part of the test's name, so it may hold only letters, digits and underscores
    // and has to be unique among the rows.
    const char *name;
    // Changes settings that demand nothing, so a row names only the demands it is about.
    std::function<void(hv::WorkspaceSettings &)> settings;
    // Changes the prepared copy, whose single required field is already filled. A row that leaves
    // it untouched can fail only because of its settings.
    std::function<void(TimeEntryViewItem &)> item;
    bool valid;
};

// GoogleTest finds this by the argument's type and prints the row's name on a failure instead of
// its raw bytes. It has to stay in the same namespace as the type.
void PrintTo(const RequirementCase &row, std::ostream *os) {
    *os << row.name;
}

class EditorRequiredFields : public EditorWorkingCopy, public ::testing::WithParamInterface<RequirementCase> {};

TEST_P(EditorRequiredFields, DecideWhetherTheCopyMayBeSaved) {
    CustomField required = field("cf-req", true);
    // Hidden for p-hidden, shown for every other project.
    required.projectDefaultValues = {projectDefault("p-hidden", CustomFieldStatus::inactive)};
    TimeEntryViewItem item;
    // The field is not marked as included, yet it must be filled: a required field is demanded
    // whether or not it would go into the entry.
    item.customFields = {
        CustomFieldPresentation(required, CustomFieldSource::workspace, CustomFieldValue::string("filled"), false)};
    GetParam().item(item);
    hv::WorkspaceSettings settings;
    GetParam().settings(settings);
    EXPECT_EQ(item.isValid(settings, {required}), GetParam().valid);
}

const auto none = [](hv::WorkspaceSettings &) {};
const auto untouched = [](TimeEntryViewItem &) {};
// Needs a copy with at least one custom field, which the test above prepares before the row's
// change is applied. The default is an empty text.
void emptyField(TimeEntryViewItem &item, CustomFieldValue value = CustomFieldValue::string("")) {
    item.customFields.first().value = std::move(value);
}

// What counts as empty depends on the kind of value. An empty text and an empty list are missing,
// while the number 0 and the answer false are given. A description of two spaces passes too, since
// it is not trimmed.
INSTANTIATE_TEST_SUITE_P(
    Cases, EditorRequiredFields,
    ::testing::Values(
        RequirementCase{"nothingDemanded", none, untouched, true},
        RequirementCase{"blankDescriptionCounts", [](auto &s) { s.forceDescription = true; },
                        [](auto &i) { i.description = "  "; }, true},
        RequirementCase{"emptyDescription", [](auto &s) { s.forceDescription = true; }, untouched, false},
        RequirementCase{"noProject", [](auto &s) { s.forceProjects = true; }, untouched, false},
        RequirementCase{"projectButNoTask", [](auto &s) { s.forceTasks = true; },
                        [](auto &i) { i.project = Records::project("p1"); }, false},
        RequirementCase{"noTag", [](auto &s) { s.forceTags = true; }, untouched, false},
        RequirementCase{"everythingGiven",
                        [](auto &s) { s.forceDescription = s.forceProjects = s.forceTasks = s.forceTags = true; },
                        [](auto &i) {
                            i.description = "Work";
                            i.project = Records::project("p1");
                            i.task = Records::task("t1", "p1");
                            i.tags = {Records::tag("g1")};
                        },
                        true},
        RequirementCase{"emptyText", none, [](auto &i) { emptyField(i); }, false},
        RequirementCase{"emptyChoices", none, [](auto &i) { emptyField(i, CustomFieldValue::array(QStringList())); },
                        false},
        RequirementCase{"zeroIsANumber", none, [](auto &i) { emptyField(i, CustomFieldValue::double_(0)); }, true},
        RequirementCase{"falseIsAnAnswer", none, [](auto &i) { emptyField(i, CustomFieldValue::bool_(false)); }, true},
        RequirementCase{"hiddenForTheProject", none,
                        [](auto &i) {
                            // The required field is emptied on purpose. The copy passes only
                            // because the project chosen next switches that field off.
                            emptyField(i);
                            i.project = Records::project("p-hidden");
                        },
                        true},
        RequirementCase{"notPresented", none, [](auto &i) { i.customFields.clear(); }, true}),
    [](const auto &info) { return std::string(info.param.name); });

// The editor puts the keyboard on the first part a user still has to fill in, in the order of the form's rows.
TEST_F(EditorWorkingCopy, TheFirstMissingFieldFollowsTheFormsRows) {
    using Missing = hv::TimeEntryViewMissingField;
    // Every demand is on at once, so the result depends on the order in which the parts are
    // checked.
    const CustomField required = field("cf-req", true);
    hv::WorkspaceSettings settings;
    settings.forceDescription = settings.forceProjects = settings.forceTasks = settings.forceTags = true;
    TimeEntryViewItem item;
    // cf-optional stays empty to the end and must never be named. The field at index 1 is the
    // required one, which the last step fills.
    item.customFields = {
        CustomFieldPresentation(field("cf-optional"), CustomFieldSource::workspace, CustomFieldValue::string(), true),
        CustomFieldPresentation(required, CustomFieldSource::workspace, CustomFieldValue::string(), false)};
    // The steps build on each other: each fills the part named by the step before, in the same
    // copy, so they cannot be reordered or run alone. A missing custom field is named with its id,
    // as a form can have several.
    const std::array<std::pair<std::function<void()>, std::optional<Missing>>, 6> steps{{
        {[] {}, Missing{Missing::Kind::description}},
        {[&] { item.description = "Work"; }, Missing{Missing::Kind::project}},
        {[&] { item.project = Records::project("p1"); }, Missing{Missing::Kind::task}},
        {[&] { item.task = Records::task("t1", "p1"); }, Missing{Missing::Kind::tags}},
        {[&] { item.tags = {Records::tag("g1")}; }, Missing{Missing::Kind::customField, "cf-req"}},
        {[&] { item.customFields[1].value = CustomFieldValue::string("CC-1"); }, std::nullopt},
    }};
    for (size_t step = 0; step < steps.size(); ++step) {
        // The change comes first and the check second; the first step changes nothing and so
        // checks the empty form.
        steps[step].first();
        EXPECT_EQ(item.firstMissingField(settings, {required}), steps[step].second) << "step " << step;
    }
}

TEST_F(EditorWorkingCopy, WithoutSettingsNothingIsDemanded) {
    TimeEntryViewItem item;
    item.customFields = {
        CustomFieldPresentation(field("cf", true), CustomFieldSource::workspace, CustomFieldValue::string(), false)};
    // Missing settings are not the same as settings that demand nothing: with the latter an empty
    // required field fails, as the emptyText row shows, but here it passes.
    EXPECT_TRUE(item.isValid(std::nullopt, {field("cf", true)}));
}

} // namespace
