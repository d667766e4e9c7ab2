#include "PreferencesTestSupport.h"
#include "Scenes/Pickers/PickersTestSupport.h"
#include "Scenes/RecordingAlerts.h"

#include "Scenes/Pickers/ProjectDropdownView.h"
#include "Scenes/Preferences/Timer/PreferencesTimerDefaultProjectSection.h"
#include "Scenes/_Components/InfoPopover.h"
#include "Scenes/_Components/PopoverInfoButton.h"

#include <QRadioButton>

using namespace hv;
using namespace hv::test;

namespace {

using DefaultProject = WorkspaceLocalPreferences::DefaultProject;
using Section = PreferencesTimerDefaultProjectSection;
using Selection = Section::Selection;

class DefaultProjectSection : public PreferencesTabTest {
protected:
    void SetUp() override {
        PreferencesTabTest::SetUp();
        AlertService::shared().setPresenter(&alerts);
        used = serviceProject("Used");
        chosen = serviceProject("Website");
        other = serviceProject("Mobile app");
        model.lastUsedProjectIds.insert(QStringLiteral("w1"), used.id);
    }

    void TearDown() override {
        delete section;
        AlertService::shared().setPresenter(nullptr);
        PreferencesTabTest::TearDown();
    }

    Project serviceProject(const char *name, bool archived = false) {
        const QJsonObject json =
            model.addProject(QStringLiteral("w1"), QString::fromLatin1(name), std::nullopt, archived);
        jsonOf.insert(json.value(QStringLiteral("id")).toString(), json);
        return Project::fromJson(json);
    }

    // The service's answer for the project, late.
    void answerLate(const Project &project, const Answer &answer) {
        service.on("GET", projectPath(project), answer.delayed(600));
    }
    Answer projectAnswer(const Project &project) const { return Answer::json(jsonOf.value(project.id)); }

    QHash<QString, QJsonObject> jsonOf;

    // The section of a new tab over the stored choice, shown, with the work of its first showing ended.
    Section *makeSection(const DefaultProject &stored) {
        provider->setDefaultProjectPreference(stored);
        section = show(new Section(*provider));
        settle();
        return section;
    }

    // Waits until every answer the section waits for has come and been taken.
    void settle() {
        EXPECT_TRUE(spinUntil([this] { return !section->isBusy(); }, 10000));
    }

    DefaultProject stored() const { return provider->defaultProjectPreference(); }

    QString projectPath(const Project &project) const {
        return QStringLiteral("/api/v1/workspaces/w1/projects/") + project.id;
    }

    // The user picks the project in the picker's list.
    void pick(const Project &project) {
        HourvaneComboBox *comboBox = section->picker()->comboBox();
        const QString name = project.name.value_or(QString());
        ASSERT_TRUE(spinUntil([&] { return rowLabels(comboBox).contains(name); }, 10000));
        section->picker()->coordinator()->comboBoxDidSelect(comboBox, rowNamed(comboBox, name));
    }

    void clickRadio(QRadioButton *radio) {
        QTest::mouseClick(radio, Qt::LeftButton, {}, QPoint(6, radio->height() / 2));
    }

    // No request of the section changed anything on the service.
    void expectOnlyReads() {
        for (const RecordedRequest &request : service.requests()) {
            EXPECT_EQ(request.method, "GET") << request.path.toStdString();
        }
    }

    ChosenButtonAlerts alerts;
    Section *section = nullptr;
    Project used;
    Project chosen;
    Project other;
};

} // namespace

TEST_F(DefaultProjectSection, FirstShowingOfEachStoredChoice) {
    makeSection(DefaultProject::none());
    EXPECT_FALSE(isOn(section->switchRow()));
    EXPECT_FALSE(isShown(section->lastUsedRow()));
    EXPECT_FALSE(isShown(section->specificRow()));
    EXPECT_TRUE(service.requestsTo(QStringLiteral("/api/v1/workspaces/w1/projects/lastUsed")).isEmpty());
    delete section;

    makeSection(DefaultProject::lastUsed(QStringLiteral("old")));
    EXPECT_TRUE(isOn(section->switchRow()));
    EXPECT_TRUE(section->lastUsedRadio()->isChecked());
    EXPECT_FALSE(section->picker()->isEnabled());
    EXPECT_FALSE(section->picker()->selected());
    EXPECT_EQ(stored(), DefaultProject::lastUsed(used.id)) << "the last-used project is refreshed";
    delete section;

    makeSection(DefaultProject::specific(chosen.id));
    EXPECT_TRUE(section->specificRadio()->isChecked());
    EXPECT_TRUE(section->picker()->isEnabled());
    ASSERT_TRUE(section->picker()->selected());
    EXPECT_EQ(section->picker()->selected()->id, chosen.id);
    EXPECT_EQ(stored(), DefaultProject::specific(chosen.id));
    EXPECT_FALSE(section->isLocked());
    delete section;

    // Offline, a usable stored copy confirms the choice without a request.
    setReachable(false);
    service.clearRequests();
    makeSection(DefaultProject::specific(chosen.id));
    EXPECT_TRUE(section->specificRadio()->isChecked());
    EXPECT_EQ(section->picker()->selected()->id, chosen.id);
    EXPECT_TRUE(service.requests().isEmpty());
    delete section;

    // A project that is gone ends the choice and locks the rows; the switch still works, and nothing is said.
    setReachable(true);
    makeSection(DefaultProject::specific(QStringLiteral("gone")));
    EXPECT_EQ(stored(), DefaultProject::none());
    EXPECT_TRUE(section->isLocked());
    EXPECT_FALSE(section->lastUsedRadio()->isEnabled());
    EXPECT_FALSE(section->picker()->isEnabled());
    EXPECT_TRUE(section->switchRow()->toggle()->isEnabled());
    EXPECT_TRUE(isOn(section->switchRow()));
    EXPECT_TRUE(alerts.alerts.isEmpty());
    section = nullptr;
    expectOnlyReads();
}

TEST_F(DefaultProjectSection, SwitchStoresLastUsedAtOnceThenTheServicesProject) {
    makeSection(DefaultProject::none());
    click(section->switchRow());
    EXPECT_EQ(stored(), DefaultProject::lastUsed()) << "before the service answers";
    EXPECT_TRUE(isShown(section->lastUsedRow()));
    EXPECT_TRUE(section->lastUsedRadio()->isChecked());
    settle();
    EXPECT_EQ(stored(), DefaultProject::lastUsed(used.id));

    // A failed refresh leaves the choice without a project.
    click(section->switchRow());
    EXPECT_EQ(stored(), DefaultProject::none());
    service.on("GET", QStringLiteral("/api/v1/workspaces/w1/projects/lastUsed"),
               Answer::error(500, 500, QStringLiteral("down")));
    click(section->switchRow());
    settle();
    EXPECT_EQ(stored(), DefaultProject::lastUsed());
    expectOnlyReads();
}

TEST_F(DefaultProjectSection, RadioRowsAndThePickerFollowTheStateTable) {
    makeSection(DefaultProject::none());
    click(section->switchRow());
    settle();
    clickRadio(section->specificRadio());
    EXPECT_EQ(stored(), DefaultProject::none()) << "no project held yet";
    EXPECT_TRUE(isOn(section->switchRow()));
    EXPECT_TRUE(section->picker()->isEnabled());

    pick(chosen);
    settle();
    EXPECT_EQ(stored(), DefaultProject::specific(chosen.id));

    clickRadio(section->lastUsedRadio());
    EXPECT_FALSE(section->picker()->isEnabled());
    settle();
    EXPECT_EQ(stored(), DefaultProject::lastUsed(used.id));
    EXPECT_EQ(section->picker()->selected()->id, chosen.id) << "the picker keeps its project";

    const qsizetype fetches = service.requestsTo(projectPath(chosen)).size();
    clickRadio(section->specificRadio());
    EXPECT_EQ(stored(), DefaultProject::specific(chosen.id));
    EXPECT_EQ(service.requestsTo(projectPath(chosen)).size(), fetches) << "no new fetch";

    click(section->switchRow());
    EXPECT_EQ(stored(), DefaultProject::none());
    EXPECT_FALSE(isShown(section->specificRow()));
    click(section->switchRow());
    settle();
    EXPECT_TRUE(section->lastUsedRadio()->isChecked()) << "a new start is the last-used row";
    EXPECT_FALSE(section->picker()->selected());
    expectOnlyReads();
}

TEST_F(DefaultProjectSection, PickedProjectThatIsNotAvailableEndsTheChoiceWithAnAlert) {
    Workspace workspace = provider->workspace();
    workspace.settings.projectLabel = QStringLiteral("job");
    provider->setWorkspace(workspace);
    makeSection(DefaultProject::specific(chosen.id));
    // Still listed by the picker's first page, gone by the time it is fetched.
    service.on("GET", projectPath(other), Answer::error(404, 404, QStringLiteral("Project not found")));
    pick(other);
    settle();
    EXPECT_EQ(stored(), DefaultProject::none());
    // The alert service opens its alerts on a later turn of the loop.
    ASSERT_TRUE(spinUntil([this] { return !alerts.alerts.isEmpty(); }, 5000));
    ASSERT_EQ(alerts.alerts.size(), 1);
    EXPECT_TRUE(alerts.alerts.first().title.contains(QStringLiteral("job")));
    EXPECT_TRUE(alerts.alerts.first().message.contains(QStringLiteral("job")));
    EXPECT_EQ(section->picker()->selected()->id, other.id) << "the picker keeps what was picked";
    EXPECT_TRUE(section->specificRadio()->isChecked());
}

// Work that ends after the user changed the choice again stores nothing: the last choice stands.
TEST_F(DefaultProjectSection, LateAnswersStoreNothingOverALaterChoice) {
    makeSection(DefaultProject::none());
    service.on("GET", QStringLiteral("/api/v1/workspaces/w1/projects/lastUsed"), projectAnswer(used).delayed(600));
    click(section->switchRow());
    clickRadio(section->specificRadio());
    pick(chosen);
    settle();
    EXPECT_EQ(stored(), DefaultProject::specific(chosen.id)) << "the late last-used project did not win";

    // A picked project whose answer comes after another pick, found or not.
    for (const Answer &late : {projectAnswer(other), Answer::error(404, 404, QStringLiteral("Project not found"))}) {
        answerLate(other, late);
        pick(other);
        service.remove("GET", projectPath(chosen));
        pick(chosen);
        settle();
        EXPECT_EQ(stored(), DefaultProject::specific(chosen.id));
        EXPECT_TRUE(alerts.alerts.isEmpty());
    }
    delete section;

    // The check of the stored project, answered after the switch went off.
    answerLate(chosen, projectAnswer(chosen));
    provider->setDefaultProjectPreference(DefaultProject::specific(chosen.id));
    section = show(new Section(*provider));
    click(section->switchRow());
    settle();
    EXPECT_EQ(stored(), DefaultProject::none());
    EXPECT_FALSE(section->isLocked());
    EXPECT_EQ(section->selection(), Selection::last);
    expectOnlyReads();
}

// Only an answer about the project itself ends a stored choice; the rows lock after any failed check.
TEST_F(DefaultProjectSection, FailedCheckOfTheStoredProject) {
    const Project archived = serviceProject("Archived", true);
    const struct {
        const char *name;
        Project project;
        std::optional<Answer> answer;
        bool online;
        bool kept;
    } cases[] = {
        {"server error", chosen, Answer::error(500, 500, QStringLiteral("down")), true, true},
        {"timeout", chosen, Answer::error(408, 408, QStringLiteral("slow")), true, true},
        {"dropped connection", chosen, Answer::droppedConnection(), true, true},
        {"not found", chosen, Answer::error(404, 404, QStringLiteral("Project not found")), true, false},
        {"forbidden", chosen, Answer::error(403, 403, QStringLiteral("Forbidden")), true, false},
        {"archived", archived, std::nullopt, true, false},
        {"offline without a copy", other, std::nullopt, false, false},
    };
    for (const auto &check : cases) {
        SCOPED_TRACE(check.name);
        setReachable(check.online);
        if (check.answer) {
            service.on("GET", projectPath(check.project), *check.answer);
        }
        makeSection(DefaultProject::specific(check.project.id));
        EXPECT_EQ(stored(), check.kept ? DefaultProject::specific(check.project.id) : DefaultProject::none());
        EXPECT_TRUE(section->isLocked());
        EXPECT_TRUE(alerts.alerts.isEmpty());
        delete section;
        section = nullptr;
        service.remove("GET", projectPath(check.project));
    }
    // The provider's own check keeps the choice on a failure of the service too.
    setReachable(true);
    service.on("GET", projectPath(chosen), Answer::error(500, 500, QStringLiteral("down")));
    provider->setDefaultProjectPreference(DefaultProject::specific(chosen.id));
    EXPECT_TRUE(
        failure(provider->validateSpecificDefaultProject()).isServerError(HourvaneError::Server::unexpectedException));
    EXPECT_EQ(stored(), DefaultProject::specific(chosen.id));
}
