/*
 * Checks the functions that turn database rows into domain objects, without opening a database. A
 * test fills some columns of a row struct, converts it and compares the fields, with the stress on
 * columns that are absent, blank, unknown or malformed. The rules differ from field to field: some
 * texts are trimmed and others kept as stored, and an unknown name falls back to a default or is
 * dropped from its list. A few missing values, such as a screenshot's date or a tracked item's
 * start, make the conversion return nothing at all.
 */
#include "ExtensionsAndHelpers/Clock.h"
#include "ExtensionsAndHelpers/DateTestSupport.h"
#include "Storage/AutotrackerEntityConversions.h"
#include "Storage/EntityConversions.h"
#include "StoreTestSupport.h"

using namespace hv;
using namespace hv::test;

TEST(EntityConversion, AnEntryRowWithNothingStoredGivesTheEmptyEntry) {
    // An entry without a stored zone takes the system's, so the zone is pinned to give the check
    // on entry.timeZone a known answer.
    ScopedTimeZone zone("Europe/Berlin");
    const QDateTime now = at("2024-05-01T12:00:00Z");
    // A row without a start takes the clock's current time. Fixing the clock lets the test compare
    // it exactly.
    Clock::setSource([now] { return now; });
    CDTimeEntry row;
    // The one column set by hand, to show that stored values still come through among all the
    // defaults.
    row.billable = true;
    const TimeEntry entry = timeEntryFromEntity(row);
    // The conversion has already read the clock, so it can be released before the checks.
    Clock::reset();
    EXPECT_EQ(entry.id, "");
    EXPECT_EQ(entry.userId, "");
    EXPECT_EQ(entry.workspaceId, std::nullopt);
    EXPECT_EQ(entry.type, TimeEntryType::regularEntry);
    EXPECT_EQ(entry.start, now);
    EXPECT_TRUE(entry.isRunning());
    EXPECT_EQ(entry.timeZone, QTimeZone("Europe/Berlin"));
    EXPECT_EQ(entry.description, std::nullopt);
    EXPECT_TRUE(entry.billable);
    EXPECT_FALSE(entry.project || entry.task || !entry.tags.isEmpty() || !entry.tagIds.isEmpty());
    EXPECT_TRUE(entry.customFields.isEmpty());
    EXPECT_EQ(entry.offlineStatus, std::nullopt);
}

// Trimming is decided per field: the blank id stays as it is, the blank description becomes no
// description, and " p1 " becomes "p1".
TEST(EntityConversion, EntryTextsAreTrimmedAndUnknownValuesFallBack) {
    CDTimeEntry row;
    row.id = QStringLiteral("  ");
    row.entryDescription = QStringLiteral("  \n");
    row.projectId = QStringLiteral(" p1 ");
    row.type = QStringLiteral("PAUSE");
    // Status names are matched with their case. The store writes "CREATE", so the small-letter
    // form counts as unknown and gives no status.
    row.offlineStatus = QStringLiteral("create");
    row.timeZone = QStringLiteral("Mars/Olympus");
    // Parses as JSON but is an object where a list is expected, which gives no custom fields
    // rather than an error.
    row.customFieldsStruct = QByteArray("{\"not\": \"an array\"}");
    const TimeEntry entry = timeEntryFromEntity(row);
    EXPECT_EQ(entry.id, "  ");
    EXPECT_EQ(entry.description, std::nullopt);
    EXPECT_EQ(entry.projectId, "p1");
    EXPECT_EQ(entry.type, TimeEntryType::regularEntry);
    EXPECT_EQ(entry.offlineStatus, std::nullopt);
    // Asks only for a valid zone, since this test does not pin the system's and the fallback could
    // differ between machines.
    EXPECT_TRUE(entry.timeZone.isValid());
    EXPECT_TRUE(entry.customFields.isEmpty());
}

TEST(EntityConversion, ProjectsTrimTheirColourButTakeTheBadgeFromTheStoredText) {
    CDProject row;
    row.id = QStringLiteral("p1");
    // The leading blank is what the test is about: color is trimmed, while badgeColor is computed
    // from the text with the blank still in it.
    row.color = QStringLiteral(" #E91E63");
    row.workspaceId = QStringLiteral(" ");
    const Project project = projectFromEntity(row);
    EXPECT_EQ(project.color, "#E91E63");
    EXPECT_EQ(project.badgeColor, Project::badgeColorForHex(QStringLiteral(" #E91E63")));
    // Shows that the blank really changes the badge. Without this the check above would also pass
    // if the trimmed text had been used.
    EXPECT_NE(project.badgeColor, Project::badgeColorForHex(QStringLiteral("#E91E63")));
    EXPECT_EQ(project.workspaceId, std::nullopt);
    EXPECT_EQ(project.hourlyRate, (HourlyRate{0, QString()}));
    EXPECT_EQ(project.estimate, (Project::Estimate{QString(), QString()}));
}

TEST(EntityConversion, TasksReadTheirEstimateAndStatusLeniently) {
    // The durations become hours: PT1H30M is 1 + 30/60 = 1.5, PT45S is 45/3600 = 0.0125, and a
    // blank text counts as 0. Blanks around a duration are ignored.
    const struct {
        const char *estimate;
        double hours;
    } cases[] = {{" PT1H30M ", 1.5}, {"   ", 0}, {"PT45S", 0.0125}};
    for (const auto &c : cases) {
        CDTask row;
        row.estimate = QString::fromLatin1(c.estimate);
        row.name = QStringLiteral(" \t");
        // A status name that is not known reads as active, so such a task stays selectable by that
        // status.
        row.status = QStringLiteral("ARCHIVED");
        row.assigneeIds = std::nullopt;
        const Project::Task task = taskFromEntity(row);
        EXPECT_DOUBLE_EQ(task.estimateInHours, c.hours) << c.estimate;
        EXPECT_EQ(task.name, std::nullopt);
        EXPECT_EQ(task.status, Project::Task::Status::active);
        EXPECT_TRUE(task.assigneeIds.isEmpty());
    }
}

TEST(EntityConversion, ScreenshotsNeedTheirTimeAndFile) {
    CDScreenshot row;
    row.dateCreated = at("2024-05-01T12:00:00Z");
    row.absoluteUrl = QStringLiteral("file:///tmp/SC_1_0.jpg");
    // isHighResolution has not been set yet, and a row without it reads as a thumbnail.
    const auto thumbnail = screenshotFromEntity(row);
    ASSERT_TRUE(thumbnail);
    EXPECT_EQ(thumbnail->type, Screenshot::Kind::thumbnail);
    EXPECT_EQ(thumbnail->id, "");
    row.isHighResolution = true;
    EXPECT_EQ(screenshotFromEntity(row)->type, Screenshot::Kind::highResolution);
    // Unlike the missing id, which becomes an empty text, a missing date makes the whole result
    // empty.
    row.dateCreated = std::nullopt;
    EXPECT_EQ(screenshotFromEntity(row), std::nullopt);
}

TEST(EntityConversion, DefaultProjectChoices) {
    using DefaultProject = WorkspaceLocalPreferences::DefaultProject;
    // A specific project needs an id that is not blank after trimming, else the choice is none.
    // For the last used project an empty value and an absent one stay distinct. Without a type the
    // value is ignored, and "specific" in small letters is not recognised.
    const struct {
        std::optional<QString> type;
        std::optional<QString> value;
        DefaultProject expected;
    } cases[] = {
        {QStringLiteral("SPECIFIC"), QStringLiteral(" p1 "), DefaultProject::specific(QStringLiteral("p1"))},
        {QStringLiteral("SPECIFIC"), QStringLiteral("   "), DefaultProject::none()},
        {QStringLiteral("LAST_USED"), QStringLiteral(""), DefaultProject::lastUsed(QStringLiteral(""))},
        {QStringLiteral("LAST_USED"), std::nullopt, DefaultProject::lastUsed()},
        {std::nullopt, QStringLiteral("p1"), DefaultProject::none()},
        {QStringLiteral("specific"), QStringLiteral("p1"), DefaultProject::none()},
    };
    for (const auto &c : cases) {
        CDWorkspaceLocalPreferences row;
        row.defaultProjectType = c.type;
        row.defaultProjectValue = c.value;
        EXPECT_EQ(workspaceLocalPreferencesFromEntity(row).defaultProject, c.expected)
            << c.type.value_or("<none>").toStdString();
    }
}

TEST(EntityConversion, UsersAndWorkspacesTakeDefaultsForWhatTheRowLacks) {
    CDUser userRow;
    userRow.id = QStringLiteral("u1");
    userRow.profilePicture = QStringLiteral("  ");
    // Kept with its blank, in contrast to the profile picture above, whose blanks are reduced to
    // an empty text.
    userRow.defaultWorkspace = QStringLiteral(" w1");
    // Day names are matched with their case too: "monday" is unknown and falls back to Sunday,
    // while "MONDAY" in the working days further down is read.
    userRow.weekStartString = QStringLiteral("monday");
    // An empty text counts as stored and is kept. The default applies to columns that are absent,
    // such as dashboardViewType here.
    userRow.dashboardSelection = QStringLiteral("");
    userRow.workCapacity = 28800;
    const User user = userFromEntity(userRow);
    EXPECT_EQ(user.profilePicture, "");
    EXPECT_EQ(user.defaultWorkspace, " w1");
    EXPECT_EQ(user.settings.weekStart, DayOfTheWeek::sunday);
    EXPECT_EQ(user.settings.dashboardSelection, "");
    EXPECT_EQ(user.settings.dashboardViewType, User::Settings::defaultSettings().dashboardViewType);
    EXPECT_EQ(user.settings.workCapacity, 28800);
    EXPECT_EQ(user.status, std::nullopt);

    CDWorkspaceSettings settingsRow;
    settingsRow.projectLabel = QStringLiteral("  ");
    settingsRow.taskLabel = QStringLiteral(" Job ");
    // The unknown day is dropped on its own; the two around it survive in their order.
    settingsRow.workingDays = QStringList{QStringLiteral("MONDAY"), QStringLiteral("Funday"), QStringLiteral("FRIDAY")};
    settingsRow.roundMinutes = 15;
    settingsRow.whoCanCreateTags = QStringLiteral("EVERYONE");
    const WorkspaceSettings settings = workspaceSettingsFromEntity(settingsRow);
    EXPECT_EQ(settings.projectLabel, "project");
    EXPECT_EQ(settings.taskLabel, "Job");
    EXPECT_EQ(settings.workingDays, (QList<DayOfTheWeek>{DayOfTheWeek::monday, DayOfTheWeek::friday}));
    EXPECT_EQ(settings.roundMinutes, 15);
    EXPECT_EQ(settings.whoCanCreateTags, WorkspaceSettings::PermissionRole::everyone);
    EXPECT_EQ(settings.lockTimeEntries, std::nullopt);

    CDWorkspace workspaceRow;
    workspaceRow.id = QStringLiteral("w1");
    // Unknown features vanish from the list, and an unknown plan below falls back to the free one.
    workspaceRow.features = QStringList{QStringLiteral("NO_SUCH_FEATURE")};
    workspaceRow.featureSubscriptionType = QStringLiteral("NO_SUCH_PLAN");
    // Settings live in a row of their own and are passed in already converted. Without them the
    // workspace gets default settings with an empty workspaceId; the last check of this test
    // passes the ones built above and finds them again.
    const Workspace workspace = workspaceFromEntity(workspaceRow, std::nullopt);
    EXPECT_EQ(workspace.organizationId, "");
    EXPECT_TRUE(workspace.features.isEmpty());
    EXPECT_EQ(workspace.featureSubscriptionType, WorkspaceSubscription::free);
    EXPECT_EQ(workspace.settings.workspaceId, "");
    EXPECT_EQ(workspaceFromEntity(workspaceRow, settings).settings.taskLabel, "Job");
}

TEST(EntityConversion, CustomFieldsFallBackForUnknownTypesAndUnreadableDefaults) {
    CDCustomField row;
    row.cfType = QStringLiteral("SLIDER");
    row.workspaceDefaultValueStruct = QByteArray("not json");
    // Valid JSON and a list, but its element is a number, which yields no project default. The
    // text above it is not JSON at all, and neither of them stops the conversion.
    row.projectDefaultValuesStruct = QByteArray("[1]");
    const CustomField field = customFieldFromEntity(row);
    EXPECT_EQ(field.type, CustomFieldType::text);
    EXPECT_EQ(field.status, CustomFieldStatus::inactive);
    EXPECT_EQ(field.name, "");
    EXPECT_TRUE(field.projectDefaultValues.isEmpty());
    EXPECT_TRUE(field.allowedValues.isEmpty());
}

// Found by fuzzing: icon data that broke off inside its map was read all the same, and looking up a key of the
// half-read map crashed.
TEST(EntityConversion, TrackedItemIconsReadBackAndIconDataThatDoesNotParseWholeIsNoIcon) {
    QImage image(2, 2, QImage::Format_ARGB32);
    image.fill(QColor(233, 30, 99));
    AutotrackerItem item;
    item.itemId = QStringLiteral("item-1");
    item.icon = image;
    // Encodes the icon with the production function, so the intact and the damaged data below
    // share the real format.
    const QByteArray stored = autotrackerIconData(item);

    CDAutotrackerItem row;
    // The row needs a start, because without one the conversion gives no item and there would be
    // no icon to look at.
    row.timeStarted = QDateTime::fromSecsSinceEpoch(1'777'881'600, Qt::UTC);
    row.iconData = stored;
    const auto icon = autotrackerItemFromEntity(row)->icon;
    ASSERT_TRUE(icon);
    // QImage compares the pixel format as well, and decoding may choose another one, so the
    // picture is brought back to the original format first.
    EXPECT_EQ(icon->convertToFormat(QImage::Format_ARGB32), image);

    // Each sample breaks the encoding in another place: inside a key, after the end, in the
    // announced size and at the last byte. The single zero byte needs its explicit length, since
    // as a plain C string it would be empty.
    const QByteArray damaged[] = {
        QByteArray::fromHex("a262626"
                            "90fff"),              // a map of two entries whose second key is a stray stop code
        stored + QByteArray("\x00", 1),            // one item and something after it
        QByteArray::fromHex("a3") + stored.mid(1), // a map that announces an entry more than it holds
        stored.left(stored.size() - 1),
    };
    for (const QByteArray &data : damaged) {
        row.iconData = data;
        // The item itself must still come out, because the result is dereferenced here: damaged
        // icon data costs the icon and nothing else.
        EXPECT_EQ(autotrackerItemFromEntity(row)->icon, std::nullopt) << data.toHex().toStdString();
    }
}

// A row without a start, or with one that does not read, is left out with a log line; the other fields of a
// bare row take their defaults.
TEST(EntityConversion, TrackedItemRowsWithoutAStartAreSkippedAndBareRowsTakeDefaults) {
    CDAutotrackerItem row;
    EXPECT_FALSE(autotrackerItemFromEntity(row).has_value());
    // Differs from the default row above: the column now holds a value, but one that is not a
    // valid time. Both cases give no item.
    row.timeStarted = QDateTime();
    EXPECT_FALSE(autotrackerItemFromEntity(row).has_value());

    row.timeStarted = QDateTime::fromSecsSinceEpoch(1'777'881'600, Qt::UTC);
    const auto item = autotrackerItemFromEntity(row);
    ASSERT_TRUE(item);
    EXPECT_EQ(item->timeStarted, *row.timeStarted);
    // QString treats a null and an empty text as equal, so either one passes.
    for (const QString &text : {item->itemId, item->iconId, item->name, item->itemDescription, item->itemURL}) {
        EXPECT_EQ(text, QString());
    }
    EXPECT_EQ(item->color, "#000000");
    EXPECT_EQ(item->icon, std::nullopt);
}
