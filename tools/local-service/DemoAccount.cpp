#include "DemoAccount.h"

#include "stand-in/StandInModel.h"
#include "stand-in/StandInService.h"

#include <QJsonArray>
#include <QTimeZone>

namespace hv::local {

namespace {

using test::StandInAccountModel;
using test::StandInService;

// Whole weeks keep the amount of data the same whatever weekday the seeding runs on: any 42 days
// in a row hold 30 days from Monday to Friday.
constexpr int seededWeeks = 6;
// Shared by the user's setting, the entries' own zone and the nine o'clock of seedEntries, so the
// seeded days start at nine in the zone the user has set.
const QString timeZone = QStringLiteral("Europe/Berlin");

const QStringList colours{
    QStringLiteral("#F44336"), QStringLiteral("#E91E63"), QStringLiteral("#9C27B0"), QStringLiteral("#673AB7"),
    QStringLiteral("#3F51B5"), QStringLiteral("#2196F3"), QStringLiteral("#03A9F4"), QStringLiteral("#009688"),
    QStringLiteral("#4CAF50"), QStringLiteral("#8BC34A"), QStringLiteral("#CDDC39"), QStringLiteral("#FFC107"),
    QStringLiteral("#FF9800"), QStringLiteral("#FF5722"), QStringLiteral("#795548"), QStringLiteral("#607D8B"),
};

const QStringList descriptions{
    QStringLiteral("Planning"),       QStringLiteral("Design review"), QStringLiteral("Client call"),
    QStringLiteral("Implementation"), QStringLiteral("Bug fixing"),    QStringLiteral("Documentation"),
    QStringLiteral("Research"),       QStringLiteral("Team meeting"),  QStringLiteral("Code review"),
    QStringLiteral("Testing"),        QStringLiteral("Release prep"),  QStringLiteral("Workshop"),
};

// Filled by position, and id and name, like clients and tags, have the same type: swapping two of
// them in an initialiser still compiles.
struct WorkspacePlan {
    QString id;
    QString name;
    QStringList clients;
    // Project names, each with its client (by index into clients, -1 for none).
    QList<std::pair<QString, int>> projects;
    QStringList tags;
};

// What seedEntries needs to know of a workspace once its records are in the model.
struct Seeded {
    QString workspaceId;
    // Copies of the projects that are not archived, so no entry is booked on an archived one.
    QList<QJsonObject> projects;
    // By project id, three tasks each in the order they were added; archived projects have theirs
    // here too.
    QMap<QString, QStringList> taskIds;
    QStringList tagIds;
    // Empty unless the caller sets it after seedWorkspace; entries get a custom field value only
    // when it is set.
    QString requiredFieldId;
};

// Adds the plan's clients, projects, tasks and tags to the model, but not the workspace itself,
// which the callers add beforehand. Clients go first because projects refer to their ids.
Seeded seedWorkspace(StandInAccountModel &account, const WorkspacePlan &plan, int colourOffset) {
    Seeded seeded{plan.id, {}, {}, {}, {}};
    QStringList clientIds;
    for (const QString &client : plan.clients) {
        // Appended in plan order, so the index a project gives for its client also finds the
        // client's id here.
        clientIds.append(account.addClient(plan.id, client).value(QStringLiteral("id")).toString());
    }
    for (qsizetype i = 0; i < plan.projects.size(); ++i) {
        const auto &[name, client] = plan.projects.at(i);
        // A client index past the end of the plan's list is not caught here: at() requires a valid
        // one.
        const std::optional<QString> clientId = client < 0 ? std::nullopt : std::optional(clientIds.at(client));
        account.addProject(plan.id, name, clientId, i == plan.projects.size() - 1);
        // A reference into the model, so the inserts below change the stored project. It relies on
        // addProject having put the new project last.
        QJsonObject &project = account.projects.last();
        // The offset starts each workspace at another colour, and the remainder wraps after 16.
        // With offset 0 the 17th project (i = 16) gets the first colour again; with offset 5 the
        // first project gets the sixth.
        project.insert(QStringLiteral("color"), colours.at((i + colourOffset) % colours.size()));
        // Work for a client is billable, internal work is not; seedEntries carries this over to
        // the entries.
        project.insert(QStringLiteral("billable"), client >= 0);
        const QString projectId = project.value(QStringLiteral("id")).toString();
        for (const QString &task :
             {QStringLiteral("Discovery"), QStringLiteral("Delivery"), QStringLiteral("Support")}) {
            seeded.taskIds[projectId].append(
                account.addTask(plan.id, projectId, task).value(QStringLiteral("id")).toString());
        }
        if (!project.value(QStringLiteral("archived")).toBool()) {
            // Copied only now, after colour and billable are set, because seedEntries reads
            // billable from this copy and not from the model.
            seeded.projects.append(project);
        }
    }
    for (const QString &tag : plan.tags) {
        seeded.tagIds.append(account.addTag(plan.id, tag).value(QStringLiteral("id")).toString());
    }
    return seeded;
}

// Three or four entries on each working day of the weeks before now, from nine o'clock on, with short breaks.
void seedEntries(StandInService &service, const Seeded &seeded, const QDateTime &now, int daysStep) {
    const QTimeZone zone(timeZone.toUtf8());
    // The date in the entries' zone, which near midnight can differ from the UTC date.
    const QDate today = now.toTimeZone(zone).date();
    // Runs on across days, so that each day does not begin with the same project, length and text.
    int serial = 0;
    // Stops before today, which stays free of seeded entries.
    for (QDate day = today.addDays(-7 * seededWeeks); day < today; day = day.addDays(1)) {
        if (day.dayOfWeek() > 5 || day.toJulianDay() % daysStep != 0) {
            continue;
        }
        // Nine by the local clock, so the stored UTC time shifts by an hour when summer time
        // begins or ends.
        QDateTime start(day, QTime(9, 0), zone);
        const int count = 3 + int(day.toJulianDay() % 2);
        for (int i = 0; i < count; ++i, ++serial) {
            // Steps of seven mix the projects and still reach each one, as long as their number is
            // not a multiple of seven: with 16 projects the indexes run 0, 7, 14, 5 and so on.
            const QJsonObject &project = seeded.projects.at((serial * 7) % seeded.projects.size());
            const QString projectId = project.value(QStringLiteral("id")).toString();
            test::StoredTimeEntry entry;
            entry.id = service.model().newId();
            entry.workspaceId = seeded.workspaceId;
            entry.userId = QString::fromLatin1(StandInService::userId);
            entry.start = start.toUTC();
            // Lengths run from 45 to 164 minutes: serial 0 gives 45, 1 gives 82, 2 gives 119 and 3
            // gives 156. Even four of the longest with their breaks take 701 minutes and end at
            // 20:41, so a day never runs into the next.
            entry.end = start.addSecs(qint64(45 + (serial * 37) % 120) * 60).toUTC();
            entry.timeZone = timeZone;
            entry.description = descriptions.at(serial % descriptions.size());
            entry.projectId = projectId;
            entry.billable = project.value(QStringLiteral("billable")).toBool();
            // The remainder matches the three tasks seedWorkspace adds to each project; value()
            // would give an empty id rather than fail if there were fewer.
            entry.taskId = seeded.taskIds.value(projectId).value(serial % 3);
            entry.tagIds = {seeded.tagIds.at(serial % seeded.tagIds.size())};
            if (!seeded.requiredFieldId.isEmpty()) {
                // The values cycle from CC-100 to CC-104.
                entry.customFields = {
                    QJsonObject{{QStringLiteral("customFieldId"), seeded.requiredFieldId},
                                {QStringLiteral("sourceType"), QStringLiteral("WORKSPACE")},
                                {QStringLiteral("value"), QStringLiteral("CC-%1").arg(100 + serial % 5)}}};
            }
            service.model().timeEntries.entries.append(entry);
            // The next entry starts 15 minutes after this one ends, so entries of one workspace do
            // not overlap.
            start = *entry.end;
            start = start.addSecs(15 * 60).toTimeZone(zone);
        }
    }
}

// Called for the two workspaces of the demo organisation only; in the partner organisation the
// user is a plain member.
void addAdminRole(StandInAccountModel &account, const QString &workspaceId, const QString &name) {
    account.roles.append({workspaceId,
                          QString::fromLatin1(StandInService::userId),
                          QStringLiteral("WORKSPACE_ADMIN"),
                          {{workspaceId, name}}});
}

// Keeps the order of the pairs, which is the order of the options in the list.
QJsonArray answers(const QList<std::pair<QString, QString>> &labelsAndKeys) {
    QJsonArray list;
    for (const auto &[label, key] : labelsAndKeys) {
        list.append(QJsonObject{{QStringLiteral("label"), label}, {QStringLiteral("localizationKey"), key}});
    }
    return list;
}

// Expects the demo user to be in the account already, since it changes that user's working days.
void seedPartnerOrganization(StandInService &service, const QDateTime &now) {
    StandInAccountModel &account = service.account;
    const QString userId = QString::fromLatin1(StandInService::userId);
    // LocalService compares each workspace's organisation with this same constant to choose its
    // front end's address, so the id must not be spelled out separately here.
    const QString organization = QString::fromLatin1(partnerOrganizationId);
    account.addOrganization(organization, QStringLiteral("Partner Network")).memberIds.append(userId);

    const WorkspacePlan field{
        QStringLiteral("ws-partner-field"),
        QStringLiteral("Field Services"),
        {QStringLiteral("Harbor Authority"), QStringLiteral("Riverside Clinic")},
        {{QStringLiteral("Site inspections"), 0},
         {QStringLiteral("Equipment upkeep"), 0},
         {QStringLiteral("Patient intake"), 1},
         {QStringLiteral("Dispatch"), -1},
         {QStringLiteral("Old contract"), 1}},
        {QStringLiteral("on-call"), QStringLiteral("overtime"), QStringLiteral("weekend")},
    };
    // Each workspace is filled in before the next one is added, so no reference is used after a
    // later addWorkspace.
    auto &active = account.addWorkspace(field.id, field.name, organization);
    active.memberIds.append(userId);
    active.json.insert(QStringLiteral("workspaceSettings"),
                       QJsonObject{{QStringLiteral("timeTrackingMode"), QStringLiteral("DEFAULT")},
                                   {QStringLiteral("projectLabel"), QStringLiteral("job")}});
    // This workspace and the next get no plan, and so no projects or entries.
    auto &locked =
        account.addWorkspace(QStringLiteral("ws-partner-archive"), QStringLiteral("Archive 2023"), organization);
    locked.memberIds.append(userId);
    locked.status = QStringLiteral("LOCKED");
    auto &secure =
        account.addWorkspace(QStringLiteral("ws-partner-secure"), QStringLiteral("Secure Operations"), organization);
    secure.memberIds.append(userId);
    secure.requireSSO = true;
    secure.isOnSubdomain = true;
    account.users[userId].workingDays.insert(field.id, {QStringLiteral("MONDAY"), QStringLiteral("TUESDAY"),
                                                        QStringLiteral("WEDNESDAY"), QStringLiteral("THURSDAY")});
    // Every third day is enough here: ten weekdays in the six weeks, 35 entries. No required field
    // is set, so they carry no custom field values.
    seedEntries(service, seedWorkspace(account, field, 9), now, 3);

    account.surveys.insert(
        field.id, QJsonObject{
                      {QStringLiteral("showSurvey"), true},
                      {QStringLiteral("primaryGoalOptions"),
                       answers({{QStringLiteral("Track my own time"), QStringLiteral("survey.goal.personal")},
                                {QStringLiteral("Track my team's time"), QStringLiteral("survey.goal.team")},
                                {QStringLiteral("Bill clients"), QStringLiteral("survey.goal.billing")}})},
                      {QStringLiteral("teamSizeOptions"),
                       answers({{QStringLiteral("just me"), QStringLiteral("survey.size.one")},
                                {QStringLiteral("2–10 people"), QStringLiteral("survey.size.small")},
                                {QStringLiteral("11–50 people"), QStringLiteral("survey.size.medium")},
                                {QStringLiteral("more than 50 people"), QStringLiteral("survey.size.large")}})},
                      {QStringLiteral("billingModelOptions"),
                       answers({{QStringLiteral("hourly"), QStringLiteral("survey.billing.hourly")},
                                {QStringLiteral("fixed price"), QStringLiteral("survey.billing.fixed")},
                                {QStringLiteral("we don't bill"), QStringLiteral("survey.billing.none")}})},
                  });
}

} // namespace

// LocalService looks up a feedback's labels by these list names and by localizationKey, so a
// renamed list or key makes it fall back to the bare key.
QJsonObject feedbackOptions() {
    return QJsonObject{
        {QStringLiteral("platformOptions"),
         answers({{QStringLiteral("Desktop app"), QStringLiteral("feedback.platform.desktop.mac.app")},
                  {QStringLiteral("Web app"), QStringLiteral("feedback.platform.web")},
                  {QStringLiteral("Mobile app"), QStringLiteral("feedback.platform.mobile")},
                  {QStringLiteral("Browser extension"), QStringLiteral("feedback.platform.extension")}})},
        {QStringLiteral("categoryOptions"),
         answers({{QStringLiteral("Idea or suggestion"), QStringLiteral("feedback.category.idea")},
                  {QStringLiteral("Something is broken"), QStringLiteral("feedback.category.bug")},
                  {QStringLiteral("Question"), QStringLiteral("feedback.category.question")},
                  {QStringLiteral("Praise"), QStringLiteral("feedback.category.praise")},
                  {QStringLiteral("Something else"), QStringLiteral("feedback.category.other")}})},
    };
}

// Does not check for existing data; LocalService calls it only when its data file held no records.
// All dates follow from now, so the entries are recent at the time of seeding.
void seedDemoAccount(StandInService &service, const QDateTime &now) {
    StandInAccountModel &account = service.account;
    const QString userId = QString::fromLatin1(StandInService::userId);
    auto &user = account.addUser(userId, QStringLiteral("Demo User"), QString::fromLatin1(demoEmail));
    user.settings.insert(QStringLiteral("timeZone"), timeZone);
    // An administrator here, unlike in the partner organisation, where the user is added to
    // memberIds.
    account.addOrganization(QStringLiteral("org-demo"), QStringLiteral("Demo Organization")).adminIds.append(userId);

    const WorkspacePlan studio{
        QStringLiteral("ws-studio"),
        QStringLiteral("Demo Studio"),
        {QStringLiteral("Northwind Traders"), QStringLiteral("Blue Harbor"), QStringLiteral("Maple & Co"),
         QStringLiteral("Orbit Labs")},
        {{QStringLiteral("Website redesign"), 0},
         {QStringLiteral("Mobile app"), 0},
         {QStringLiteral("Brand guidelines"), 1},
         {QStringLiteral("Newsletter"), 1},
         {QStringLiteral("Online shop"), 2},
         {QStringLiteral("Photo shoot"), 2},
         {QStringLiteral("Data dashboard"), 3},
         {QStringLiteral("API integration"), 3},
         {QStringLiteral("Onboarding flow"), 3},
         {QStringLiteral("Internal tools"), -1},
         {QStringLiteral("Hiring"), -1},
         {QStringLiteral("Training"), -1},
         {QStringLiteral("Sales"), -1},
         {QStringLiteral("Marketing site"), 0},
         {QStringLiteral("Support"), -1},
         {QStringLiteral("Annual report"), 1},
         {QStringLiteral("Legacy migration"), 2}},
        {QStringLiteral("meeting"), QStringLiteral("design"), QStringLiteral("development"), QStringLiteral("urgent"),
         QStringLiteral("follow-up"), QStringLiteral("remote")},
    };
    const WorkspacePlan consulting{
        QStringLiteral("ws-consulting"),
        QStringLiteral("Demo Consulting"),
        {QStringLiteral("Greenfield Energy"), QStringLiteral("City Council"), QStringLiteral("Atlas Logistics")},
        {{QStringLiteral("Energy audit"), 0},
         {QStringLiteral("Grid study"), 0},
         {QStringLiteral("Public survey"), 1},
         {QStringLiteral("Traffic plan"), 1},
         {QStringLiteral("Budget review"), 1},
         {QStringLiteral("Route planning"), 2},
         {QStringLiteral("Warehouse layout"), 2},
         {QStringLiteral("Fleet analysis"), 2},
         {QStringLiteral("Proposal writing"), -1},
         {QStringLiteral("Internal admin"), -1},
         {QStringLiteral("Conference talk"), -1},
         {QStringLiteral("Old engagement"), 0}},
        {QStringLiteral("on-site"), QStringLiteral("report"), QStringLiteral("analysis"), QStringLiteral("travel")},
    };

    auto &first = account.addWorkspace(studio.id, studio.name, QStringLiteral("org-demo"));
    first.memberIds.append(userId);
    first.json.insert(QStringLiteral("workspaceSettings"),
                      QJsonObject{{QStringLiteral("timeTrackingMode"), QStringLiteral("DEFAULT")}});
    auto &second = account.addWorkspace(consulting.id, consulting.name, QStringLiteral("org-demo"));
    second.memberIds.append(userId);
    second.json.insert(QStringLiteral("features"),
                       QJsonArray{QStringLiteral("SCREENSHOTS"), QStringLiteral("APPROVAL"),
                                  QStringLiteral("CUSTOM_FIELDS"), QStringLiteral("REQUIRED_FIELDS")});
    // The seeded entries meet the two rules switched on here, as seedEntries gives each one a
    // project and a description.
    second.json.insert(QStringLiteral("workspaceSettings"),
                       QJsonObject{{QStringLiteral("timeTrackingMode"), QStringLiteral("DEFAULT")},
                                   {QStringLiteral("screenshotsEnabled"), true},
                                   {QStringLiteral("timeApprovalEnabled"), true},
                                   {QStringLiteral("forceProjects"), true},
                                   {QStringLiteral("forceDescription"), true},
                                   {QStringLiteral("forceTasks"), false},
                                   {QStringLiteral("forceTags"), false}});
    const QStringList weekdays{QStringLiteral("MONDAY"), QStringLiteral("TUESDAY"), QStringLiteral("WEDNESDAY"),
                               QStringLiteral("THURSDAY"), QStringLiteral("FRIDAY")};
    user.workingDays.insert(studio.id, weekdays);
    user.workingDays.insert(consulting.id, weekdays);
    addAdminRole(account, studio.id, studio.name);
    addAdminRole(account, consulting.id, consulting.name);
    // Last week's time waits for approval in Demo Consulting, so a change of time zone is refused until the
    // request is withdrawn.
    const QDate lastMonday = now.toUTC().date().addDays(-7 - (now.toUTC().date().dayOfWeek() - 1));
    const auto isoDate = [](const QDate &day, const QTime &time) {
        // The quoted Z is plain text and not worked out from the zone, so the time must be built
        // in UTC as it is here.
        return QDateTime(day, time, QTimeZone::utc()).toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss'Z'"));
    };
    account.approvalRequests.append(
        QJsonObject{{QStringLiteral("id"), QStringLiteral("approval-demo-1")},
                    {QStringLiteral("workspaceId"), consulting.id},
                    {QStringLiteral("workspaceName"), consulting.name},
                    {QStringLiteral("dateRange"),
                     QJsonObject{{QStringLiteral("start"), isoDate(lastMonday, QTime(0, 0))},
                                 {QStringLiteral("end"), isoDate(lastMonday.addDays(6), QTime(23, 59, 59))}}},
                    {QStringLiteral("userId"), userId},
                    {QStringLiteral("status"), QStringLiteral("PENDING")}});

    const Seeded seededStudio = seedWorkspace(account, studio, 0);
    Seeded seededConsulting = seedWorkspace(account, consulting, 5);
    // Must come before the entries are seeded, as each of them stores this field's id with its
    // value.
    seededConsulting.requiredFieldId = account.addCustomField(consulting.id, QStringLiteral("Cost centre"), true)
                                           .value(QStringLiteral("id"))
                                           .toString();
    // Its id is not kept, so no seeded entry has a value for it.
    account.addCustomField(consulting.id, QStringLiteral("Ticket"), false);
    seedEntries(service, seededStudio, now, 1);
    seedEntries(service, seededConsulting, now, 2);
    seedPartnerOrganization(service, now);
}

} // namespace hv::local
