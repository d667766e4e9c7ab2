#include "Scenes/AccessibleTreeSupport.h"
#include "Scenes/Editor/EditorTestSupport.h"

#include "Scenes/Editor/TimeEntryView.h"

#include <QCoreApplication>

namespace hv::test {
namespace {

class EditorAccessibility : public EditorTest {
protected:
    void SetUp() override {
        installAccessibleInterfaces();
        EditorTest::SetUp();
    }
    void TearDown() override {
        view.reset();
        EditorTest::TearDown();
    }
    std::unique_ptr<TimeEntryView> view;
};

// The editor's fields have painted titles: each control reads by its row's title or a name of its own, and a
// required row's controls say so; adding and editing alike, an entry with a project (whose task row shows) too.
TEST_F(EditorAccessibility, EveryControlOfTheEditorHasANameAndItsRole) {
    const QDateTime start = QDateTime::currentDateTimeUtc().addSecs(-7200);
    Project website;
    website.id = QStringLiteral("p1");
    website.workspaceId = QStringLiteral("w1");
    website.name = QStringLiteral("Website");
    provider->dbAdapter().add(website);
    TimeEntry withProject = entry(QStringLiteral("e2"), start, start.addSecs(1800), QStringLiteral("Build"));
    withProject.project = website;
    withProject.projectId = website.id;
    const std::optional<TimeEntry> entries[] = {
        entry(QStringLiteral("e1"), start, start.addSecs(1800), QStringLiteral("Review")), withProject, std::nullopt};
    for (const bool required : {false, true}) {
        changeSettings([required](Workspace::Settings &settings) {
            settings.forceDescription = required;
            settings.forceProjects = required;
            settings.forceTasks = required;
            settings.forceTags = required;
        });
        for (const std::optional<TimeEntry> &edited : entries) {
            SCOPED_TRACE(required ? "required" : "optional");
            view = std::make_unique<TimeEntryView>(
                edited, provider.get(), TimeEntryView::Config{}, [](const TimeEntry &) {}, [] {}, [] {});
            view->show();
            QCoreApplication::processEvents();
            spinFor(50);
            EXPECT_EQ(accessibilityFaults(view.get()), QStringList()) << (edited ? edited->id.toStdString() : "adding");
            view.reset();
        }
    }
}

} // namespace
} // namespace hv::test
