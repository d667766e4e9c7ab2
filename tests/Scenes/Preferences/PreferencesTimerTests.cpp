/*
 * Drives the timer preferences tab through its real widgets and checks what reaches the stored
 * preferences, how the sections are laid out and when the workspace lock takes effect. A test puts
 * stored values, the lock and the managers' settings in place first and then calls makeTab, which
 * builds the tab, shows it in the fixture's window and keeps it in a shared pointer. The remaining
 * checks read that pointer, so makeTab has to run before inputs or any access to the tab.
 */
#include "PreferencesTestSupport.h"

#include "Scenes/Preferences/Timer/PreferencesTimerDefaultProjectSection.h"
#include "Scenes/Preferences/Timer/PreferencesTimerIdleTimeSection.h"
#include "Scenes/Preferences/Timer/PreferencesTimerPomodoroSection.h"
#include "Scenes/Preferences/Timer/PreferencesTimerReminderSection.h"
#include "Scenes/Preferences/Timer/PreferencesTimerView.h"

#include <QScrollArea>
#include <QScrollBar>

using namespace hv;
using namespace hv::test;

namespace {

class TimerTab : public PreferencesTabTest {
protected:
    PreferencesTimerView *makeTab(GlobalSettings::AppType appType = GlobalSettings::AppType::Standalone) {
        tab = show(new PreferencesTimerView(*provider, appType));
        return tab;
    }

    // Every control of the page that takes input.
    QList<QWidget *> inputs() const {
        QList<QWidget *> found;
        // The search goes through all descendants, so controls nested inside sections and rows are
        // found as well.
        for (QWidget *widget : tab->findChildren<QWidget *>()) {
            if (qobject_cast<QAbstractButton *>(widget) || qobject_cast<QLineEdit *>(widget)) {
                found.append(widget);
            }
        }
        return found;
    }

    // Belongs to the window's widget tree once shown. Deleting the tab leaves this pointer stale
    // until makeTab assigns it again.
    PreferencesTimerView *tab = nullptr;
};

// In the order of the automation rows: the tests use one index for both the key and its row, so a
// row that moves must move here too.
const char *const switchKeys[] = {"shouldStopTimerWhenLock",  "shouldStopTimerWhenSleep", "shouldStopTimerWhenPowerOff",
                                  "shouldStartTimerOnWakeUp", "shouldStartTimerOnUnlock", "shouldStartTimerOnAppStart"};

} // namespace

TEST_F(TimerTab, EachSwitchStartsOffAndWritesOnlyItsOwnKey) {
    makeTab();
    ASSERT_EQ(tab->automationRows().size(), 6);
    for (int row = 0; row < 6; ++row) {
        SCOPED_TRACE(switchKeys[row]);
        // The round before ends with an explicit false under its key. Without this reset that key
        // would hold a value where the inner loop expects none.
        forgetPreferences();
        GroupBoxRow *switchRow = tab->automationRows().at(row);
        EXPECT_FALSE(isOn(switchRow));
        click(switchRow);
        for (int other = 0; other < 6; ++other) {
            const std::optional<bool> stored = UserDefaults::shared().optionalBool(switchKeys[other]);
            // An absent value and a stored false are different here: after clicking row 2, its key
            // must hold true and the other five must hold nothing at all.
            EXPECT_EQ(stored, other == row ? std::optional(true) : std::nullopt) << switchKeys[other];
        }
        click(switchRow);
        // Switching off stores false; it does not remove the key.
        EXPECT_EQ(UserDefaults::shared().optionalBool(switchKeys[row]), false);
    }
    // The two screen-lock and sleep rows share their note, whatever the workspace's screenshots.
    EXPECT_EQ(tab->automationRows().at(0)->subtitleText(), tab->automationRows().at(1)->subtitleText());
    EXPECT_TRUE(tab->automationRows().at(3)->subtitleText().isEmpty());
}

TEST_F(TimerTab, SwitchesShowTheStoredValuesOfANewTab) {
    // Both values are stored before the tab exists, since the test is about what a new tab reads
    // when it is built.
    AppSharedData::setShouldStopTimerWhenPowerOff(true);
    AppSharedData::setShouldStartTimerOnUnlock(true);
    makeTab();
    QList<bool> shown;
    for (const GroupBoxRow *row : tab->automationRows()) {
        shown.append(isOn(row));
    }
    // The true entries stand at indexes 2 and 4, the places of the power-off and unlock keys in
    // switchKeys.
    EXPECT_EQ(shown, (QList<bool>{false, false, true, false, true, false}));
}

TEST_F(TimerTab, SectionsStackInTheirOrderAndTheStoreEditionHasNoIdleSection) {
    makeTab();
    const QList<GroupBoxSection *> standalone = tab->sections();
    ASSERT_EQ(standalone.size(), 5);
    EXPECT_EQ(standalone.at(0), tab->reminderSection());
    EXPECT_EQ(standalone.at(1), tab->pomodoroSection());
    EXPECT_EQ(standalone.at(2), tab->defaultProjectSection());
    EXPECT_EQ(standalone.at(3), tab->automationSection());
    EXPECT_EQ(standalone.at(4), tab->idleTimeSection());
    // QRect::bottom() is the last row of pixels inside the rectangle, so a section covering rows 0
    // to 99 may be followed by one starting at 100. Touching passes, overlapping fails.
    for (qsizetype i = 1; i < standalone.size(); ++i) {
        EXPECT_LT(standalone.at(i - 1)->geometry().bottom(), standalone.at(i)->geometry().top());
    }
    // Takes the first tab out of the window and its layout, so that the second one is laid out
    // alone.
    delete tab;

    makeTab(GlobalSettings::AppType::AppStore);
    EXPECT_EQ(tab->idleTimeSection(), nullptr);
    EXPECT_TRUE(tab->findChildren<PreferencesTimerIdleTimeSection *>().isEmpty());
    EXPECT_EQ(tab->sections().size(), 4);
    EXPECT_EQ(tab->sections().last(), tab->automationSection());
}

TEST_F(TimerTab, LockedWorkspaceLocksEveryControlUntilTheTabIsShownAgain) {
    AppSharedData::setShouldStopTimerWhenLock(true);
    lockWorkspace(true);
    makeTab();
    EXPECT_TRUE(tab->isLocked());
    // Keeps the loop below from passing on an empty or short list: there must be more inputs than
    // the six automation switches.
    ASSERT_GT(inputs().size(), 6);
    for (const QWidget *input : inputs()) {
        EXPECT_FALSE(input->isEnabled()) << input->metaObject()->className();
    }
    EXPECT_TRUE(isOn(tab->automationRows().at(0))) << "a locked switch still shows its value";
    // A disabled button ignores the click, so the key must still be absent afterwards.
    QTest::mouseClick(tab->automationRows().at(1)->toggle(), Qt::LeftButton);
    EXPECT_EQ(UserDefaults::shared().optionalBool("shouldStopTimerWhenSleep"), std::nullopt);

    lockWorkspace(false);
    // Delivers whatever the change has queued, so the tab has had its chance to react before it is
    // found still locked.
    QCoreApplication::processEvents();
    EXPECT_TRUE(tab->isLocked()) << "the lock is read when the tab is shown, not between";
    // Another tab, then this one again.
    tab->hide();
    tab->show();
    EXPECT_FALSE(tab->isLocked());
    EXPECT_TRUE(tab->automationRows().at(1)->toggle()->isEnabled());

    // The same rule in the other direction: a tab already shown unlocked becomes locked on its
    // next showing.
    lockWorkspace(true);
    tab->hide();
    tab->show();
    EXPECT_TRUE(tab->isLocked());
}

TEST_F(TimerTab, PageIsFiveHundredWideAtMostFiveHundredFiftyHighAndScrolls) {
    setNumberFormat(NumberFormat::commaPeriod);
    // The lambda is called on the spot: it copies the current configuration and changes only
    // isEnabled, leaving the other reminder settings as they were.
    reminderManager(*provider).update([this] {
        RemindersManager::Config on = reminderManager(*provider).config();
        on.isEnabled = true;
        return on;
    }());
    runningTimeEntryManager(*provider).setPomodoroTimerEnabled(true);
    idleTimeManager(*provider).setEnabled(true);
    makeTab();
    // Resizes the window to its layout's size hint, so the width and height checked next follow
    // from what the tab asks for.
    window->adjustSize();
    QCoreApplication::processEvents();
    EXPECT_EQ(tab->width(), 500);
    EXPECT_LE(tab->height(), 550);
    EXPECT_EQ(tab->sizeHint().height(), 550) << "everything shown is taller than the tab";
    QScrollBar *bar = tab->scrollArea()->verticalScrollBar();
    EXPECT_GT(bar->maximum(), 0);
    bar->setValue(bar->maximum());
    QCoreApplication::processEvents();
    // The section's rectangle in viewport coordinates, which already include the scroll offset.
    // The section is last on the page, so having it wholly inside the viewport shows that the end
    // can be reached.
    const QRect idleSection(tab->idleTimeSection()->mapTo(tab->scrollArea()->viewport(), QPoint(0, 0)),
                            tab->idleTimeSection()->size());
    EXPECT_TRUE(tab->scrollArea()->viewport()->rect().contains(idleSection)) << "the end scrolls into view";
}
