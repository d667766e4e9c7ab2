#include "Models/TimeEntryAutocomplete.h"
#include "RecordTestSupport.h"

#include <QGuiApplication>
#include <QPalette>

using namespace hv;
using test::jsonObject;
using Autocomplete = TimeEntry::Autocomplete;

namespace {
// The title with each attachment written as "[dot]".
QString titleText(const AttributedString &title) {
    return title.string().replace(QChar::ObjectReplacementCharacter, "[dot]");
}

QColor dotColor(const AttributedString &title) {
    for (const auto &run : title.runs()) {
        if (const auto *attachment = std::get_if<AttributedString::Attachment>(&run)) {
            const QImage &image = attachment->image;
            return image.pixelColor(image.width() / 2, image.height() / 2);
        }
    }
    return {};
}
} // namespace

TEST(Autocomplete, DecodesTheServicesSuggestion) {
    const Autocomplete minimal = Autocomplete::fromJson(jsonObject(R"({"id": "s1", "billable": true, "tags": null})"));
    EXPECT_EQ(minimal.id, "s1");
    EXPECT_FALSE(minimal.billable); // "billable" itself is not read
    EXPECT_EQ(minimal.description, std::nullopt);
    EXPECT_EQ(minimal.projectId, std::nullopt);
    EXPECT_TRUE(minimal.tags.isEmpty());
    EXPECT_TRUE(minimal.attributedTitle().isEmpty());

    const Autocomplete full = Autocomplete::fromJson(jsonObject(R"({
        "id": "s2", "description": "Review", "billableBasedOnCurrentTaskAndProject": true,
        "clientId": "c", "clientName": "Acme", "projectId": "p", "projectName": "Web", "projectColor": "#03A9F4",
        "taskId": "t", "taskName": "QA", "tags": [{"id": "a", "name": "A", "workspaceId": "w", "archived": false}]})"));
    EXPECT_TRUE(full.billable);
    EXPECT_EQ(full.clientName, "Acme");
    EXPECT_EQ(full.projectColor, "#03A9F4");
    EXPECT_EQ(full.taskName, "QA");
    EXPECT_EQ(full.tags.size(), 1);

    for (const char *json : {R"({"description": "no id"})", R"({"id": null})", R"({"id": "s", "projectName": 3})",
                             R"({"id": "s", "tags": [{"id": "a"}]})"}) {
        EXPECT_DECODING_FAILS(Autocomplete::fromJson(jsonObject(json))) << json;
    }
}

TEST(Autocomplete, FromAStoredEntry) {
    TimeEntry entry;
    entry.id = "e";
    entry.description = " Review ";
    entry.taskId = "t";
    entry.task = Project::Task{"t", "w", "p", "QA", false, std::nullopt, 0, Project::Task::Status::active, {}, {}};
    entry.tags = {Tag{"a", "A", "w", false}};

    const auto withoutProject = Autocomplete::fromTimeEntry(entry, true);
    ASSERT_TRUE(withoutProject);
    EXPECT_TRUE(withoutProject->billable);
    EXPECT_EQ(withoutProject->description, " Review ");
    EXPECT_EQ(withoutProject->projectId, std::nullopt);
    EXPECT_EQ(withoutProject->clientId, std::nullopt);
    EXPECT_EQ(withoutProject->taskName, "QA");

    Project project;
    project.id = "p";
    project.name = "Web";
    project.color = "#E91E63";
    project.client = Client{"c", "w", "Acme", false};
    entry.project = project;
    const auto withProject = Autocomplete::fromTimeEntry(entry, false);
    ASSERT_TRUE(withProject);
    EXPECT_EQ(withProject->projectId, "p");
    EXPECT_EQ(withProject->projectName, "Web");
    EXPECT_EQ(withProject->projectColor, "#E91E63");
    EXPECT_EQ(withProject->clientId, "c");
    EXPECT_EQ(withProject->clientName, "Acme");

    TimeEntry archivedTag = entry;
    archivedTag.tags.append(Tag{"b", "B", "w", true});
    EXPECT_FALSE(Autocomplete::fromTimeEntry(archivedTag, false));
    TimeEntry doneTask = entry;
    doneTask.task->status = Project::Task::Status::done;
    EXPECT_FALSE(Autocomplete::fromTimeEntry(doneTask, false));
    TimeEntry noTask = entry;
    noTask.task.reset();
    EXPECT_FALSE(Autocomplete::fromTimeEntry(noTask, false));
}

TEST(Autocomplete, AttributedTitle) {
    const auto title = [](const char *json) { return Autocomplete::fromJson(jsonObject(json)).attributedTitle(); };
    EXPECT_EQ(
        titleText(title(R"({"id": "s", "description": " Review\n", "projectName": " Web ", "projectColor": "#03A9F4",
                                  "taskName": "QA", "clientName": "Acme",
                                  "tags": [{"id": "a", "name": " A", "workspaceId": "w", "archived": false},
                                           {"id": "b", "name": "B", "workspaceId": "w", "archived": false}]})")),
        "Review [dot] Web: QA - Acme  A, B");
    EXPECT_EQ(titleText(title(R"({"id": "s", "taskName": "QA"})")), ": QA");
    EXPECT_EQ(titleText(title(R"({"id": "s", "description": "   ", "projectName": "Web"})")), " [dot] Web");
    EXPECT_EQ(titleText(title(R"({"id": "s", "description": "12345678901234567890"})")), "12345678901234567890");
    EXPECT_EQ(titleText(title(R"({"id": "s", "description": "123456789012345678901"})")), "123456789012345...");
    // Characters as the user sees them: a flag is one.
    const QString flags = QString(20, u'x').replace(0, 1, QString::fromUtf8("\U0001F1E9\U0001F1EA"));
    Autocomplete flagged;
    flagged.description = flags;
    EXPECT_EQ(flagged.attributedTitle().string(), flags);
}

TEST(Autocomplete, TheDotTakesTheProjectColour) {
    const AttributedString coloured =
        Autocomplete::fromJson(jsonObject(R"({"id": "s", "projectName": "Web", "projectColor": "#03A9F4"})"))
            .attributedTitle();
    EXPECT_EQ(dotColor(coloured).rgb(), QColor(3, 169, 244).rgb());
    const QImage dot = std::get<AttributedString::Attachment>(coloured.runs().at(1)).image;
    EXPECT_EQ(dot.deviceIndependentSize(), QSizeF(7, 7));
    EXPECT_EQ(dot.pixelColor(0, 0).alpha(), 0); // a circle, not a square

    const AttributedString plain =
        Autocomplete::fromJson(jsonObject(R"({"id": "s", "projectName": "Web"})")).attributedTitle();
    EXPECT_EQ(dotColor(plain).rgb(), QGuiApplication::palette().color(QPalette::PlaceholderText).rgb());
}
