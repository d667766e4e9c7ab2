/*
 * Checks the status item's title and width, the duration format behind it, and the dock icon. The
 * first tests call StatusItemTitle::make and format directly with fixed values and need no
 * controller. The later ones show a session through ShellTest and read what the controller sent to
 * the recording status item and dock tile. Those also change AppSharedData switches, which they
 * turn off again at their end.
 */
#include "ShellTestSupport.h"

#include "ExtensionsAndHelpers/AppSharedData.h"
#include "ExtensionsAndHelpers/Extensions/String.h"
#include "Models/DurationFormat.h"
#include "Services/RunningTimeEntryManager.h"

#include <QTest>
#include <QWidget>

namespace hv::test {
namespace {

using Preferences = StatusItemTitle::Preferences;
// Passed both to make and to the expected width, since the two can only agree at the same size.
constexpr double fontSize = 13.0;
const QColor blue(0x03, 0xA9, 0xF4);

// The expected length of a title: the width of its text plus a fixed 20. An empty title therefore
// still has a length.
double measured(const QString &text) {
    return textWidth(text, fontSize) + 20.0;
}

TEST(StatusItemTitleRules, ShowTheTimeTheProjectAndTheBreakAsThePreferencesChoose) {
    // The time arrives already formatted, so make only assembles, cuts and measures it.
    struct Row {
        const char *name;
        QString time;
        bool isBreak;
        QString project;
        Preferences preferences;
        QString text;
        double extra; // beyond the measured title
    };
    // Fields not named keep their defaults, so each set turns on just the parts it names.
    const Preferences timer{.timerEnabled = true};
    const Preferences project{.projectEnabled = true};
    const Preferences both{.timerEnabled = true, .projectEnabled = true};
    // A shown title starts with a space, and " - " joins two parts. In a break the word Break
    // takes the project's place, even when only the project is chosen.
    const QList<Row> rows{
        {"defaults", "02:05", false, "Site", {}, "", 0},
        {"timer only", "02:05", false, "Site", timer, " 02:05", 0},
        {"timer and project", "1:02:05", false, "Site", both, " 1:02:05 - Site", 0},
        {"no project", "02:05", false, "", both, " 02:05", 0},
        {"project only", "02:05", false, "Site", project, " Site", 0},
        {"break with time", "04:59", true, "Site", both, " 04:59 - Break", 40},
        {"break overrun", "-00:12", true, "Site", both, " -00:12 - Break", 40},
        {"break without time", "04:59", true, "Site", project, " Break", 40},
        // Cut before it is measured at every tick.
        {"a very long project", "02:05", false, QString(3 * shownTextLimit, u'p'), both,
         " 02:05 - " + QString(shownTextLimit, u'p') + QChar(0x2026), 0},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        const StatusItemTitle title =
            StatusItemTitle::make(row.time, row.isBreak, row.project, blue, row.preferences, fontSize);
        EXPECT_EQ(title.text, row.text);
        EXPECT_EQ(title.isBreak, row.isBreak);
        // A colour is passed in every row, but none of these preferences enables it, so it must
        // not come through.
        EXPECT_FALSE(title.projectColor);
        // The Break label is not measured as text; the fixed extra of 40 stands for it. So " 04:59
        // - Break" is reduced to " 04:59", measured as " 44:44", and its length is that width plus
        // 20 plus 40.
        const QString shownWithoutBreak = row.isBreak ? QString(row.text).remove(QStringLiteral(" - Break")) : row.text;
        // A title of only " Break" has no " - " for the removal above to match, so it is emptied
        // here and its expected length is the empty text's width plus 20 plus 40.
        const QString measuredTitle =
            row.isBreak && row.text == QStringLiteral(" Break") ? QString() : shownWithoutBreak;
        EXPECT_DOUBLE_EQ(title.length,
                         measured(QString(measuredTitle).replace(QRegularExpression("[0-9]"), "4")) + row.extra);
    }
}

// The seconds change without the width changing: every digit is measured as "4".
TEST(StatusItemTitleRules, DigitsAreMeasuredAsFour) {
    const Preferences timer{.timerEnabled = true};
    const double ones = StatusItemTitle::make("11:11", false, {}, {}, timer, fontSize).length;
    // In a font with digits of unequal width these two would differ if they were measured as they
    // stand, and the item would shift as the time runs.
    EXPECT_DOUBLE_EQ(ones, StatusItemTitle::make("00:00", false, {}, {}, timer, fontSize).length);
    EXPECT_DOUBLE_EQ(ones, measured(" 44:44"));
}

TEST(StatusItemTitleRules, OnlyTheProjectIsColouredAndNeverInABreakOrTheStoreEdition) {
    Preferences coloured{.timerEnabled = true,
                         .projectEnabled = true,
                         .projectColorEnabled = true,
                         .appType = GlobalSettings::AppType::Standalone};
    // The text is " 02:05 - Site", so projectStart has to be 9, the index of the S; the colour
    // applies from there and leaves the time alone.
    const StatusItemTitle title = StatusItemTitle::make("02:05", false, "Site", blue, coloured, fontSize);
    EXPECT_EQ(title.projectColor, blue);
    EXPECT_EQ(title.text.mid(title.projectStart), QStringLiteral("Site"));
    // From here each check changes one condition of the coloured case, first the break and then
    // the edition, so either alone must remove the colour.
    EXPECT_FALSE(StatusItemTitle::make("02:05", true, "Site", blue, coloured, fontSize).projectColor);
    coloured.appType = GlobalSettings::AppType::AppStore;
    EXPECT_FALSE(StatusItemTitle::make("02:05", false, "Site", blue, coloured, fontSize).projectColor);
}

TEST(StatusItemTitleRules, TheBreakCountdownTurnsNegativeOnceOverrun) {
    // 5 * 60 - 1 is 299 seconds, which is 4 minutes and 59 seconds.
    EXPECT_EQ(format(DurationStatusFormat::noHour, 5 * 60 - 1, NumberFormat()), QStringLiteral("04:59"));
    // The sign stands once, before the minutes, and the rest is formatted from the absolute value
    // of 12.
    EXPECT_EQ(format(DurationStatusFormat::noHour, -12, NumberFormat()), QStringLiteral("-00:12"));
    // 3725 seconds are 1 hour, 2 minutes and 5 seconds. This format drops the hour and does not
    // carry it into the minutes, so the result is not 62:05.
    EXPECT_EQ(format(DurationStatusFormat::noHour, 3725, NumberFormat()), QStringLiteral("02:05"));
}

using StatusItemAndIcon = ShellTest;

TEST_F(StatusItemAndIcon, TheRunningEntrysTimeAndProjectShowAndSigningOutResetsThem) {
    // Set before the entry starts, because the title is drawn from these preferences at that
    // moment.
    AppSharedData::setStatusBarTimerEnabled(true);
    AppSharedData::setStatusBarProjectEnabled(true);
    AppSharedData::setStatusBarTimeFormat(DurationStatusFormat::noHour);
    DataProvider &session = showFixtureSession();
    Project project;
    project.id = QStringLiteral("p1");
    project.name = QStringLiteral("Site");
    // The running entry redraws the item itself.
    runningTimeEntryManager(session).setRunning(localEntry(QStringLiteral("run"), -3725, std::nullopt, project));
    ASSERT_FALSE(statusItem.titles.isEmpty());
    // The recorder appends each title, so the last one is what the item shows now. The entry
    // started 3725 seconds ago, which reads 02:05 without its hour.
    EXPECT_EQ(statusItem.titles.last().text, QStringLiteral(" 02:05 - Site"));
    EXPECT_EQ(statusItem.running, true);

    controller->logOut();
    // Read without waiting: the title and the running state are reset within logOut, not by its
    // detached work.
    EXPECT_EQ(statusItem.titles.last().text, QString());
    EXPECT_EQ(statusItem.running, false);
    AppSharedData::setStatusBarTimerEnabled(false);
    AppSharedData::setStatusBarProjectEnabled(false);
}

TEST_F(StatusItemAndIcon, TheMainScreenSetsTheIconOnceTheWindowHasPaintedIt) {
    QWidget window;
    window.resize(300, 300);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // The window is given to the controller before the session is shown, so that the icon can wait
    // for this window's paint.
    controller->setWindow(&window);
    showFixtureSession();
    // Rendering the icon for every window would hold the list's first paint back.
    EXPECT_TRUE(dockTile.images.isEmpty());
    // Runs the event loop until the icon arrives, for at most 10 seconds, and stops as soon as it
    // does.
    EXPECT_TRUE(QTest::qWaitFor([this] { return !dockTile.images.isEmpty(); }, 10000));
    EXPECT_EQ(dockTile.images, QStringList{"AppIconOn"});
}

TEST_F(StatusItemAndIcon, TheIconShowsOffWhileNothingRunsOnlyWhenAskedAndIsReplacedOnlyOnAChange) {
    // No session is shown and the preference has not been turned on yet, so the icon is On
    // although nothing runs.
    controller->updateAppIcon();
    EXPECT_EQ(dockTile.images, QStringList{"AppIconOn"});
    AppSharedData::setChangeIconWhenTimerIsRunning(true);
    DataProvider &session = showFixtureSession();
    // Three refreshes with nothing running may add a single AppIconOff; the recorder would list
    // every needless replacement.
    for (int tick = 0; tick < 3; ++tick) {
        controller->updateAppIcon();
    }
    EXPECT_EQ(dockTile.images, (QStringList{"AppIconOn", "AppIconOff"}));
    // The running entry refreshes the icon itself when it starts and when it stops.
    runningTimeEntryManager(session).setRunning(localEntry(QStringLiteral("run"), -30, std::nullopt));
    // The entry's start has already brought the On icon, so this further call must not append a
    // second one.
    controller->updateAppIcon();
    EXPECT_EQ(dockTile.images, (QStringList{"AppIconOn", "AppIconOff", "AppIconOn"}));
    controller->logOut();
    // The preference is still on and nothing runs any more, yet the icon is On: Off belongs to a
    // shown session without a running entry.
    EXPECT_EQ(dockTile.images.last(), QStringLiteral("AppIconOn"));
    AppSharedData::setChangeIconWhenTimerIsRunning(false);
}

} // namespace
} // namespace hv::test
