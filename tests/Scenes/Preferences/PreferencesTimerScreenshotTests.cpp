/*
 * Puts the preferences into a chosen state, builds the Timer tab or a single section from it and
 * saves a picture. Settings go to the managers and the shared data before the widget is built, so
 * the picture shows what a newly opened page makes of them. Where a picture depends on a
 * particular state, an assertion ahead of the save stops the test, so no misleading picture is
 * written. The suite is instantiated with false and true, one run for each theme.
 */
#include "PreferencesTestSupport.h"
#include "Scenes/ScreenshotSupport.h"

#include "Scenes/Preferences/Autotracker/PreferencesAutotrackerView.h"
#include "Scenes/Preferences/Timer/PreferencesTimerDefaultProjectSection.h"
#include "Scenes/Preferences/Timer/PreferencesTimerIdleTimeSection.h"
#include "Scenes/Preferences/Timer/PreferencesTimerPomodoroSection.h"
#include "Scenes/Preferences/Timer/PreferencesTimerReminderSection.h"
#include "Scenes/Preferences/Timer/PreferencesTimerView.h"
#include "Services/AutotrackerManager.h"

#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>

using namespace hv;
using namespace hv::test;

namespace {

// Pictures of the Timer tab for a person to look at, in the light and the dark theme.
class TimerTabScreenshot : public ThemedScreenshotTest<PreferencesTabTest> {
protected:
    void SetUp() override {
        ThemedScreenshotTest<PreferencesTabTest>::SetUp();
        // Without margins the tab reaches the edges of the window; the test of the single section
        // sets its own.
        layout->setContentsMargins(0, 0, 0, 0);
    }

    PreferencesTimerView *makeTab() {
        tab = show(new PreferencesTimerView(*provider, GlobalSettings::AppType::Standalone));
        window->adjustSize();
        // Pending layout events are handled here, so that sizes and the scroll range are settled
        // before a test scrolls or saves.
        QCoreApplication::processEvents();
        return tab;
    }

    // Writes to the manager directly and therefore belongs before makeTab(). The stop at 01:30 is
    // earlier than the start at 09:00, which gives the stop field its "h +1" label.
    void remindersOn() {
        RemindersManager::Config config = reminderManager(*provider).config();
        config.isEnabled = true;
        config.timeInterval = 30;
        config.startTime = QDateTime(QDate(2027, 3, 4), QTime(9, 0), QTimeZone("Europe/Berlin"));
        config.endTime = QDateTime(QDate(2027, 3, 4), QTime(1, 30), QTimeZone("Europe/Berlin"));
        config.days = {DayOfTheWeek::monday, DayOfTheWeek::tuesday, DayOfTheWeek::wednesday, DayOfTheWeek::thursday,
                       DayOfTheWeek::friday};
        reminderManager(*provider).update(config);
    }

    void save(const QString &name) { savePicture(QStringLiteral("preferences-timer-") + name); }

    PreferencesTimerView *tab = nullptr;
};

} // namespace

TEST_P(TimerTabScreenshot, FreshDefaults) {
    makeTab();
    save(QStringLiteral("fresh"));
}

TEST_P(TimerTabScreenshot, RemindersOnWithAStopOnTheNextDay) {
    remindersOn();
    makeTab();
    ASSERT_EQ(tab->reminderSection()->endField()->label()->text(), "h +1");
    save(QStringLiteral("reminders"));
}

TEST_P(TimerTabScreenshot, PomodoroWithSessionAndBreak) {
    manager->setPomodoroTimerEnabled(true);
    manager->setPomodoroBreakEnabled(true);
    manager->setPomodoroBreakTime(7.5);
    makeTab();
    save(QStringLiteral("pomodoro"));
}

// The switches and reminders turned on here add rows to the page. The "10,00" confirms that the
// comma format arrived before the page is scrolled to its end.
TEST_P(TimerTabScreenshot, IdleDetectionInThePeriodCommaFormatAtTheEndOfThePage) {
    setNumberFormat(NumberFormat::periodComma);
    idleTimeManager(*provider).setEnabled(true);
    AppSharedData::setShouldStopTimerWhenSleep(true);
    AppSharedData::setShouldStartTimerOnAppStart(true);
    remindersOn();
    makeTab();
    ASSERT_EQ(tab->idleTimeSection()->minutesField()->text(), "10,00");
    QScrollBar *bar = tab->scrollArea()->verticalScrollBar();
    bar->setValue(bar->maximum());
    save(QStringLiteral("scrolled-to-idle-time"));
}

TEST_P(TimerTabScreenshot, LockedWorkspace) {
    manager->setPomodoroTimerEnabled(true);
    AppSharedData::setShouldStopTimerWhenLock(true);
    lockWorkspace(true);
    makeTab();
    ASSERT_TRUE(tab->isLocked());
    save(QStringLiteral("locked"));
}

// The default-project section on its own, in each of its states.
TEST_P(TimerTabScreenshot, DefaultProjectSection) {
    using DefaultProject = WorkspaceLocalPreferences::DefaultProject;
    const QJsonObject json = model.addProject(QStringLiteral("w1"), QStringLiteral("Website redesign"));
    const Project project = Project::fromJson(json);
    // The lambda has to return void, because a failing ASSERT_TRUE returns from it without a
    // value.
    const auto picture = [&](const DefaultProject &stored, const QString &name) {
        provider->setDefaultProjectPreference(stored);
        auto *section = show(new PreferencesTimerDefaultProjectSection(*provider));
        section->setFixedWidth(460);
        // The section is busy for a while after it is built; a picture taken earlier would show a
        // passing state.
        ASSERT_TRUE(spinUntil([&] { return !section->isBusy(); }, 10000));
        window->adjustSize();
        save(QStringLiteral("default-project-") + name);
        // Deleting the section leaves the window free for the next one.
        delete section;
    };
    layout->setContentsMargins(20, 20, 20, 20);
    picture(DefaultProject::none(), QStringLiteral("off"));
    picture(DefaultProject::lastUsed(), QStringLiteral("last-used"));
    picture(DefaultProject::specific(project.id), QStringLiteral("specific"));
    // The order matters: the same preference was pictured just before with the project available,
    // and from here on the request for it is answered with an error.
    service.on("GET", QStringLiteral("/api/v1/workspaces/w1/projects/") + project.id,
               Answer::error(500, 500, QStringLiteral("down")));
    picture(DefaultProject::specific(project.id), QStringLiteral("locked"));
}

TEST_P(TimerTabScreenshot, AutotrackerTab) {
    AutotrackerManager::install(*provider);
    auto *autotracker = show(new PreferencesAutotrackerView(*provider));
    window->adjustSize();
    savePicture(QStringLiteral("preferences-autotracker-fresh"));
    provider->autotrackerManager()->setAutotrackerMinTrackerDetectionTime(25);
    provider->autotrackerManager()->setAutotrackerHideAddedItems(false);
    provider->autotrackerManager()->setAutotrackerTrackURLEnabled(true);
    provider->autotrackerManager()->setGroupByDescription(true);
    // The second view is built anew, so its picture shows the changed settings as read at opening,
    // not as followed by a view already open.
    delete autotracker;
    show(new PreferencesAutotrackerView(*provider));
    window->adjustSize();
    savePicture(QStringLiteral("preferences-autotracker-changed"));
}

// The names end in the theme, as in Themes/TimerTabScreenshot.FreshDefaults/Light.
INSTANTIATE_TEST_SUITE_P(Themes, TimerTabScreenshot, ::testing::Values(false, true),
                         [](const auto &info) { return info.param ? "Dark" : "Light"; });
