/*
 * Drives the automatic tracker's preferences tab through its own controls and checks what reaches
 * the stored defaults, the tracker and its listeners. The fixture installs a tracker on the
 * session's provider, observes the settings notification, and only then do tests build a tab with
 * makeTab(). Stored values and front window availability are set before a tab is built, because
 * the tests check what a new tab shows. A test that needs a second tab deletes the first and calls
 * makeTab() again, which replaces the shared pointer.
 */
#include "PreferencesTestSupport.h"

#include "Platform/FrontWindowReader.h"
#include "Scenes/Preferences/Autotracker/PreferencesAutotrackerView.h"
#include "Services/AutotrackerManager.h"

#include <QLabel>

#include <limits>

using namespace hv;
using namespace hv::test;

namespace {

// The manager's key constants are C strings while UserDefaults takes a QString, so lookups in
// these tests go through this conversion.
QString key(const char *name) {
    return QString::fromLatin1(name);
}

// The tab over the session's automatic tracker, with every autotrackerSettingsUpdated written down.
class AutotrackerTab : public PreferencesTabTest {
protected:
    // The base set-up comes first because the tracker is installed on the provider used here.
    // Observing starts before a test body runs, so announcements made while a tab is being built
    // are collected too.
    void SetUp() override {
        PreferencesTabTest::SetUp();
        AutotrackerManager::install(*provider);
        NotificationCenter::defaultCenter().addObserver(
            &listener, NotificationName::autotrackerSettingsUpdated,
            [this](const Notification &notification) { announced.append(notification.object); });
    }

    // Overwrites the pointer without deleting an earlier tab, so a test that wants a fresh one
    // deletes the old tab first.
    PreferencesAutotrackerView *makeTab() {
        tab = show(new PreferencesAutotrackerView(*provider));
        return tab;
    }

    AutotrackerManager &tracker() { return *provider->autotrackerManager(); }
    // Empty while the key has never been written, which lets a test tell a refused entry from a
    // stored one; the tracker itself would answer 60 in that case.
    std::optional<qint64> storedTime() const {
        return UserDefaults::shared().optionalInt(key(AutotrackerManager::minTrackerDetectionTimeKey));
    }

    QObject listener;
    // Holds only the object of each notification, in order of arrival. A notification without an
    // object still adds an entry, an invalid QVariant, so the size counts announcements.
    QList<QVariant> announced;
    PreferencesAutotrackerView *tab = nullptr;
};

} // namespace

TEST_F(AutotrackerTab, FreshInstallationShowsTheTrackersDefaults) {
    makeTab();
    EXPECT_EQ(tab->detectionTimeField()->text(), "60");
    EXPECT_TRUE(isOn(tab->hideAddedItemsRow()));
    EXPECT_FALSE(isOn(tab->trackURLRow()));
    EXPECT_FALSE(isOn(tab->groupByDescriptionRow()));
    EXPECT_EQ(tab->width(), 500);
    EXPECT_LE(tab->height(), 550);
}

TEST_F(AutotrackerTab, TheTabSaysSoWhereNothingCanBeRecorded) {
    for (const bool available : {true, false}) {
        SCOPED_TRACE(available ? "windows shown" : "no windows shown");
        ManualFrontWindowReader reader;
        reader.setAvailable(available);
        // The reader is in place before the tab is built, and the global pointer refers to this
        // loop's local object. The end of the pass therefore deletes the tab first and then clears
        // the pointer, before the reader goes out of scope.
        FrontWindowReader::setInstance(&reader);
        makeTab();
        if (available) {
            EXPECT_EQ(tab->unavailableNote(), nullptr);
        } else {
            ASSERT_NE(tab->unavailableNote(), nullptr);
            EXPECT_EQ(tab->unavailableNote()->text(), autotrackerUnavailableText());
            EXPECT_TRUE(tab->unavailableNote()->isVisible());
            EXPECT_LE(tab->height(), 550);
        }
        delete tab;
        tab = nullptr;
        FrontWindowReader::setInstance(nullptr);
    }
}

TEST_F(AutotrackerTab, DetectionTimeTexts) {
    // Ten is the lowest value accepted: "10" gives 10 while "9" gives nothing. A plus sign and
    // leading zeros are read as part of the number, but spaces, fractions and letters refuse the
    // whole text. The last entry has twenty digits, more than a qint64 can hold, and is refused
    // rather than cut down.
    const struct {
        const char *text;
        std::optional<qint64> seconds;
    } cases[] = {
        {"10", 10},
        {"100000", 100000},
        {"+15", 15},
        {"0012", 12},
        {"9", std::nullopt},
        {"-15", std::nullopt},
        {"15.5", std::nullopt},
        {"15,0", std::nullopt},
        {"1a", std::nullopt},
        {"", std::nullopt},
        {" 15", std::nullopt},
        {"99999999999999999999", std::nullopt},
    };
    for (const auto &typed : cases) {
        SCOPED_TRACE(typed.text);
        EXPECT_EQ(PreferencesAutotrackerView::typedDetectionTime(QString::fromLatin1(typed.text)), typed.seconds);
    }
    makeTab();
    handOver(tab->detectionTimeField(), QStringLiteral("9"));
    // A refused text writes nothing at all, so the key stays absent and the tracker goes on
    // answering with its default of 60.
    EXPECT_EQ(storedTime(), std::nullopt);
    EXPECT_EQ(tracker().autotrackerMinTrackerDetectionTime(), 60);
    handOver(tab->detectionTimeField(), QStringLiteral("-20"));
    EXPECT_EQ(storedTime(), std::nullopt);
    // Every text on the way is judged on its own: typing 100 passes through 10.
    typeKeys(tab->detectionTimeField(), QStringLiteral("100"));
    EXPECT_EQ(storedTime(), 100);
    EXPECT_EQ(tracker().autotrackerMinTrackerDetectionTime(), 100);
    EXPECT_EQ(tab->detectionTimeField()->text(), "100");
    handOver(tab->detectionTimeField(), QStringLiteral("1a"));
    EXPECT_EQ(storedTime(), 100) << "a refused text leaves the value of an earlier one";
    EXPECT_TRUE(announced.isEmpty()) << "the detection time is announced to nobody";
}

TEST_F(AutotrackerTab, StepperStopsAtTenAndStepsUpFromAStoredValueBelowIt) {
    // Starting one above the minimum shows both sides of the limit: 11 steps down to 10, a second
    // step down stays at 10, and a step up gives 11 again.
    UserDefaults::shared().setInteger(11, key(AutotrackerManager::minTrackerDetectionTimeKey));
    makeTab();
    stepDown(tab->detectionTimeField());
    EXPECT_EQ(storedTime(), 10);
    stepDown(tab->detectionTimeField());
    EXPECT_EQ(storedTime(), 10);
    EXPECT_EQ(tab->detectionTimeField()->text(), "10");
    stepUp(tab->detectionTimeField());
    EXPECT_EQ(storedTime(), 11);
    delete tab;

    // Written below the minimum by something else: shown as it is.
    provider = makeProvider(QStringLiteral("-next"));
    // The provider has just been replaced, so the new one needs a tracker of its own before a tab
    // is built over it.
    AutotrackerManager::install(*provider);
    UserDefaults::shared().setInteger(5, key(AutotrackerManager::minTrackerDetectionTimeKey));
    // A layout belongs to the widget it is built on, so replacing the window calls for a new
    // layout as well. The old tab was deleted beforehand.
    window = std::make_unique<QWidget>();
    layout = new QVBoxLayout(window.get());
    makeTab();
    EXPECT_EQ(tab->detectionTimeField()->text(), "5");
    // Below the minimum, a step down leaves the value at 5 instead of raising it to 10, and a step
    // up moves by one to 6 rather than jumping to the limit.
    stepDown(tab->detectionTimeField());
    EXPECT_EQ(storedTime(), 5);
    stepUp(tab->detectionTimeField());
    EXPECT_EQ(storedTime(), 6);
    EXPECT_EQ(tab->detectionTimeField()->text(), "6");
}

TEST_F(AutotrackerTab, EachSwitchWritesItsKeyAndIsAnnouncedOnce) {
    makeTab();
    // The column "after" is the state one click leads to from the defaults: hiding added items
    // starts on and becomes false, grouping starts off and becomes true. Only the grouping switch
    // sends an object with its announcement.
    const struct {
        GroupBoxRow *row;
        const char *storedKey;
        bool after;
        QVariant object;
    } switches[] = {
        {tab->hideAddedItemsRow(), AutotrackerManager::hideAddedItemsKey, false, QVariant()},
        {tab->groupByDescriptionRow(), AutotrackerManager::groupByDescriptionKey, true,
         QVariant(QStringLiteral("GroupByDescription"))},
    };
    for (const auto &flip : switches) {
        SCOPED_TRACE(flip.storedKey);
        announced.clear();
        click(flip.row);
        EXPECT_EQ(UserDefaults::shared().optionalBool(key(flip.storedKey)), flip.after);
        // Stops here when nothing was announced, since first() needs a non-empty list.
        ASSERT_EQ(announced.size(), 1);
        EXPECT_EQ(announced.first(), flip.object);
    }
    // A new tab reads what was stored.
    delete tab;
    makeTab();
    EXPECT_FALSE(isOn(tab->hideAddedItemsRow()));
    EXPECT_TRUE(isOn(tab->groupByDescriptionRow()));
}

// No browser here tells the tracker its address: the switch reads off even when stored on, cannot be flipped, and
// its tool tip says why.
TEST_F(AutotrackerTab, TheUrlSwitchIsOffDisabledAndSaysWhy) {
    // Stored as on beforehand, so that a switch reading off can't be explained by a missing key.
    provider->autotrackerManager()->setAutotrackerTrackURLEnabled(true);
    makeTab();
    GroupBoxRow *row = tab->trackURLRow();
    EXPECT_EQ(row->titleText(), QStringLiteral("Track visited URLs (Chrome, Safari)"));
    EXPECT_FALSE(isOn(row));
    EXPECT_FALSE(row->isEnabled());
    EXPECT_TRUE(row->toolTip().contains(QStringLiteral("Browsers"))) << row->toolTip().toStdString();
    EXPECT_EQ(row->toggle()->toolTip(), row->toolTip());
    // Drops whatever storing the setting or building the tab announced, so the list shows the
    // effect of the click alone.
    announced.clear();
    click(row);
    EXPECT_FALSE(isOn(row));
    EXPECT_TRUE(announced.isEmpty());
    // Showing the switch as off doesn't rewrite the preference: the stored true outlives both the
    // tab and the click.
    EXPECT_EQ(UserDefaults::shared().optionalBool(key(AutotrackerManager::trackURLEnabledKey)), true);
}
