#pragma once

#include "Scenes/RecordingAlerts.h"
#include "Scenes/_Components/ControlsTestSupport.h"
#include "Services/RunningEntryFixture.h"

#include "ExtensionsAndHelpers/AlertService.h"
#include "Platform/IdleTime.h"
#include "Platform/InputActivityMonitor.h"
#include "Scenes/IdleTime/IdleTimeMessageWindowController.h"
#include "Scenes/IdleTime/IdleTimeView.h"
#include "Services/IdleTimeManager.h"

#include <QPushButton>

namespace hv::test {

// A signed-in session on virtual time with the real running-entry manager and idle manager, the prompt's own
// factory installed, and a catalogue of one project with a task and two tags. The entry runs on the service
// and here, started an hour ago; the user went idle 20 minutes ago.
class IdlePromptTest : public RunningEntryTest {
protected:
    void SetUp() override {
        RunningEntryTest::SetUp();
        setDarkTheme(false);
        AlertService::shared().setPresenter(&alerts);
        IdleTime::setInstance(&idle);
        InputActivityMonitor::setInstance(&input);
        IdleTimePrompt::setFactory(&IdleTimeMessageWindowController::create);
        idleManager = &idleTimeManager(*provider);
        project = Project::fromJson(model.addProject("w1", "Website"));
        task = Project::Task::fromJson(model.addTask("w1", project.id, "Design"));
        otherTask = Project::Task::fromJson(model.addTask("w1", project.id, "Review"));
        alpha = Tag::fromJson(model.addTag("w1", "alpha"));
        beta = Tag::fromJson(model.addTag("w1", "beta"));
        idleStart = Clock::now().addSecs(-1200);
    }

    void TearDown() override {
        if (idleManager->windowController()) {
            delete idleManager->windowController();
        }
        spinFor(20);
        IdleTimePrompt::setFactory({});
        InputActivityMonitor::setInstance(nullptr);
        IdleTime::setInstance(nullptr);
        AlertService::shared().setPresenter(nullptr);
        RunningEntryTest::TearDown();
    }

    // The running entry with the catalogue's project, task and tags, on the service and held by the manager.
    TimeEntry runEntry(const std::function<void(TimeEntry &)> &change = {}) {
        TimeEntry entry = TimeEntryTest::entry(QStringLiteral("e-running"), Clock::now().addSecs(-3600), std::nullopt,
                                               QStringLiteral("Homepage"));
        entry.project = project;
        entry.projectId = project.id;
        entry.task = task;
        entry.taskId = task.id;
        entry.tags = {alpha, beta};
        entry.tagIds = {alpha.id, beta.id};
        if (change) {
            change(entry);
        }
        StoredTimeEntry &stored = addServiceEntry(entry);
        stored.projectId = entry.projectId;
        stored.taskId = entry.taskId;
        stored.tagIds = entry.tagIds;
        manager->setRunning(entry);
        running = entry;
        return entry;
    }

    // The prompt as idle detection opens it.
    IdleTimeView *openPrompt(double idleDuration = 1200) {
        idleManager->showIdleWindow(running, idleStart, idleDuration);
        prompt = qobject_cast<IdleTimeMessageWindowController *>(idleManager->windowController());
        EXPECT_NE(prompt, nullptr);
        if (!prompt) {
            return nullptr;
        }
        EXPECT_TRUE(QTest::qWaitForWindowExposed(prompt->window()));
        QCoreApplication::processEvents();
        return prompt->view();
    }

    void changeSettings(const std::function<void(Workspace::Settings &)> &change) {
        Workspace workspace = provider->workspace();
        change(workspace.settings);
        provider->setWorkspace(workspace);
    }

    bool isPromptOpen() const { return idleManager->windowController() != nullptr; }

    // Waits for the answer's work to end: the loading flag down, or the prompt gone.
    bool settled() {
        return spinUntil([&] { return !prompt || !prompt->view() || !prompt->view()->state().isLoading(); }, 30000);
    }

    // The bodies of the updates and creations the service received.
    QList<QJsonObject> bodiesOf(const QByteArray &method, const QString &path) const {
        QList<QJsonObject> bodies;
        for (const RecordedRequest &request : service.requestsTo(path)) {
            if (request.method == method) {
                bodies.append(request.jsonBody());
            }
        }
        return bodies;
    }
    QList<QJsonObject> updates() const {
        return bodiesOf("PUT", QStringLiteral("/write/v1/workspaces/w1/timeEntries/e-running/full"));
    }
    QList<QJsonObject> creations() const {
        return bodiesOf("POST", QStringLiteral("/write/v1/workspaces/w1/timeEntries/full"));
    }
    int synchronizations() const {
        return int(service.requestsTo(QStringLiteral("/api/v1/workspaces/w1/timeEntries/user/user-1/full")).size());
    }

    // Instants as the service's texts carry them, to the second.
    static qint64 secs(const QJsonValue &value) {
        return QDateTime::fromString(value.toString(), Qt::ISODateWithMs).toSecsSinceEpoch();
    }
    static qint64 secs(const QDateTime &value) { return value.toSecsSinceEpoch(); }

    ChosenButtonAlerts alerts;
    ManualIdleTime idle;
    ManualInputActivityMonitor input;
    IdleTimeManager *idleManager = nullptr;
    QPointer<IdleTimeMessageWindowController> prompt;
    Project project;
    Project::Task task;
    Project::Task otherTask;
    Tag alpha;
    Tag beta;
    TimeEntry running;
    QDateTime idleStart;
};

} // namespace hv::test
