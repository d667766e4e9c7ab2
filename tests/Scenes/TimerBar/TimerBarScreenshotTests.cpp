/*
 * Seeds a database with one client, project and task, drives the timer bar through its store and
 * the running-entry manager, and saves a named picture at each stop. A test makes the bar first,
 * then sets a state, then saves. Entries placed in the manager reach the bar once the store is
 * refreshed, while idle modes are set on the store directly. Each test runs once per theme.
 */
#include "Scenes/ScreenshotSupport.h"
#include "Scenes/TimerBar/TimerBarTestSupport.h"

#include "Scenes/TimerBar/TimeTrackerRunningDescriptionText.h"

#include <QJsonArray>

using namespace hv;
using namespace hv::test;

namespace {

// Pictures of the timer bar for a person to look at, in the light and the dark theme: each mode idle and
// running, the compact layout, a chosen project and the open list of suggestions.
class TimerBarScreenshot : public ThemedScreenshotTest<TimerBarTest> {
protected:
    void SetUp() override {
        ThemedScreenshotTest<TimerBarTest>::SetUp();
        // The base SetUp creates the window, so the resize has to follow it.
        window->resize(560, 100);
        Client client;
        client.id = QStringLiteral("c1");
        client.workspaceId = QStringLiteral("w1");
        client.name = QStringLiteral("Acme Corporation");
        provider->dbAdapter().add(client);
        Project project;
        project.id = QStringLiteral("p1");
        project.workspaceId = QStringLiteral("w1");
        project.name = QStringLiteral("Website redesign");
        project.color = QStringLiteral("#E91E63");
        // The three records hang together by their identifiers: the project holds the client c1,
        // and the task names p1. The suggestion below refers to p1 and t1, so a changed identifier
        // must change there too.
        project.client = client;
        provider->dbAdapter().add(project);
        Project::Task task;
        task.id = QStringLiteral("t1");
        task.workspaceId = QStringLiteral("w1");
        task.projectId = QStringLiteral("p1");
        task.name = QStringLiteral("Landing page");
        provider->dbAdapter().add(task);
    }

    // The running entry of a suggestion with the project and task above, started an hour and a bit ago.
    void startWithProject(const QString &description) {
        TimeEntry::Autocomplete suggestion;
        suggestion.id = QStringLiteral("s1");
        suggestion.description = description;
        suggestion.projectId = QStringLiteral("p1");
        suggestion.taskId = QStringLiteral("t1");
        TimeEntry made = provider->makeTimerEntry(QString(), suggestion);
        // 4321 seconds are 1 hour, 12 minutes and 1 second, so the bar reads about 01:12:01. The
        // clock is virtual, which keeps the figure the same from run to run.
        made.start = Clock::now().addSecs(-4321);
        await(manager->start(made));
        // The stand-in answers an entry without its project and task; the service sends them along.
        TimeEntry running = *manager->entry();
        running.project = made.project;
        running.task = made.task;
        manager->setRunning(running);
        // The store builds its running item from the manager's entry only when refreshed; without
        // this the bar would still show the entry lacking its project.
        store().refreshState();
        QCoreApplication::processEvents();
    }

    // Pending events run first, so that layout and state changes just made are in the picture.
    // Widgets outside the bar's own window, such as an open list, are passed as popups.
    void save(const QString &name, const QList<QWidget *> &popups = {}) {
        QCoreApplication::processEvents();
        savePicture(QStringLiteral("timer-bar-") + name, popups);
    }
};

} // namespace

TEST_P(TimerBarScreenshot, EachModeIdleAndRunning) {
    makeBar();
    save(QStringLiteral("timer-idle"));
    // Typed once, this text stays through the mode switches, so the break and manual pictures both
    // show it.
    bar->setDescription(QStringLiteral("Quarterly planning"));
    store().setState(TimeTrackerRunningState::default_(Mode::break_));
    save(QStringLiteral("break-idle"));
    store().setState(TimeTrackerRunningState::default_(Mode::manual));
    save(QStringLiteral("manual-idle"));

    // A refresh keeps the store's mode, so without this step the running entry would be pictured
    // in manual mode.
    store().setState(TimeTrackerRunningState::default_(Mode::timer));
    startWithProject(QStringLiteral("Hero section copy"));
    save(QStringLiteral("timer-running-project"));
    // The focus ring appears for Tab focus but not for the focus a window hands out on activation,
    // so the reason matters here.
    bar->descriptionText()->setFocus(Qt::TabFocusReason);
    save(QStringLiteral("timer-running-keyboard-on-description"));
    // Wraps the same running item in another mode; the manager's entry is untouched.
    store().setState(TimeTrackerRunningState::running(*store().state().item(), Mode::manual));
    save(QStringLiteral("manual-running"));
    // The entry has to end here, since the click below must start a new one rather than stop this
    // one.
    await(manager->discard());

    store().setState(TimeTrackerRunningState::default_(Mode::break_));
    QTest::mouseClick(bar->startStopButton(), Qt::LeftButton);
    // Waits for the start to finish and the bar to be enabled again, as the manager's entry is
    // dereferenced next.
    ASSERT_TRUE(settle([&] { return store().state().isRunning() && !store().isDisabled(); }));
    TimeEntry earlier = *manager->entry();
    // 754 seconds back makes the fresh entry read about 00:12:34 instead of zero.
    earlier.start = earlier.start.addSecs(-754);
    manager->setRunning(earlier);
    store().refreshState();
    save(QStringLiteral("break-running"));
}

TEST_P(TimerBarScreenshot, Compact) {
    // Set before the bar is made, so it is built compact and needs no compactDidChange call.
    isCompact = true;
    makeBar();
    window->resize(560, 70);
    save(QStringLiteral("compact-idle"));
    startWithProject(QStringLiteral("Hero section copy"));
    save(QStringLiteral("compact-running"));
}

TEST_P(TimerBarScreenshot, SuggestionsOpen) {
    // Registered before any typing, so the search finds its answer. The rows go from full to bare:
    // project, task and client, then project alone, then only a description.
    service.on("GET", QStringLiteral("/api/v1/workspaces/w1/timeEntries"),
               Answer::json(QJsonArray{
                   QJsonObject{{"id", "s1"},
                               {"description", "Design review"},
                               {"projectName", "Website redesign"},
                               {"projectColor", "#E91E63"},
                               {"taskName", "Landing page"},
                               {"clientName", "Acme Corporation"}},
                   QJsonObject{{"id", "s2"},
                               {"description", "Design system sync"},
                               {"projectName", "Brand"},
                               {"projectColor", "#5C6BC0"}},
                   QJsonObject{{"id", "s3"}, {"description", "Design QA"}},
               }));
    makeBar();
    window->resize(560, 100);
    // Typing also moves the virtual time past the search pause, which lets the request go out.
    type(QStringLiteral("Design"));
    ASSERT_TRUE(settle([&] { return bar->descriptionField()->dropdown()->isShown(); }));
    save(QStringLiteral("suggestions"), {bar->descriptionField()->dropdown()->popover()});
}

INSTANTIATE_TEST_SUITE_P(Themes, TimerBarScreenshot, ::testing::Values(false, true),
                         [](const auto &info) { return info.param ? "Dark" : "Light"; });
