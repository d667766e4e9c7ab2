#include "PreferencesTestSupport.h"

#include "Scenes/Shell/MainWindowController.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QMenuBar>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace hv::test {
namespace {

// The application's icon requests, in place of the main window controller's.
struct RecordingIconRequests final : MainWindowControllerHooks {
    // Counts the requests to refresh the icon, the one hook the tests look at; the others are
    // inert answers the interface requires.
    int updates = 0;
    bool isMainState() const override { return false; }
    void logOut(bool) override {}
    QCoro::Task<> logOutAndWait(bool) override { co_return; }
    void updateAppIcon() override { ++updates; }
};

// A stand-in of the login-item helper that the autostart entry names, in a folder of the test's, for the life of
// the object.
class StandInHelper {
public:
    // Writes a minimal shell script and marks it executable, so the path names a real program
    // file, and then points LoginItem at it in place of its usual helper path.
    StandInHelper() {
        QFile program(path());
        if (program.open(QIODevice::WriteOnly) && program.write("#!/bin/sh\n") > 0) {
            program.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        }
        LoginItem::setHelperPathForTesting(path());
    }
    // Takes the override away again, because the folder and the script in it are removed together
    // with this object.
    ~StandInHelper() { LoginItem::setHelperPathForTesting(std::nullopt); }
    QString path() const { return m_folder.filePath(QStringLiteral("HourvaneDesktopHelperSA")); }

private:
    QTemporaryDir m_folder;
};

class PreferencesGeneral : public PreferencesTest {
protected:
    // Launches for each test of this fixture. A test that changes stored values in its body does
    // so after the launch and has to open the preferences again to see them.
    void SetUp() override {
        PreferencesTest::SetUp();
        launch();
    }
    // Returns a plain bool, so a false result doesn't tell a key stored as false from one that was
    // never written.
    bool storedBool(const char *key) const { return UserDefaults::shared().boolForKey(QString::fromLatin1(key)); }
    StandInHelper helper;
};

// Every switch of the tab starts from its stored key (or the key's default) and writes the key when flipped.
TEST_F(PreferencesGeneral, EachSwitchStartsFromItsKeyAndWritesIt) {
    // The column "absent" is the state shown while the key isn't stored. For "Show in dock" it is
    // true: the second part stores false, expects the switch off, clicks it and expects true to be
    // stored again.
    const struct {
        const char *title;
        const char *key;
        bool absent;
    } rows[] = {
        {"Show in dock", "shouldPresentInDock", true},
        {"Change dock icon while timer is running", "changeIconWhenTimerIsRunning", false},
        {"Keep Hourvane on top of other windows", "showAppOnTopOfAllWindowses", false},
        {"Show timer in status bar", "statusBarTimerEnabled", false},
        {"Show project in status bar", "statusBarProjectEnabled", false},
    };
    open();
    for (const auto &row : rows) {
        SCOPED_TRACE(row.title);
        EXPECT_EQ(toggle(row.title)->isChecked(), row.absent);
    }
    // Stored the other way round, a new window shows them so, and each click writes its key.
    for (const auto &row : rows) {
        UserDefaults::shared().setBool(!row.absent, QString::fromLatin1(row.key));
    }
    // The keys were written behind the back of AppSharedData, so the values it holds are dropped
    // before a new window reads them.
    AppSharedData::forgetValuesForTesting();
    open();
    for (const auto &row : rows) {
        SCOPED_TRACE(row.title);
        EXPECT_EQ(toggle(row.title)->isChecked(), !row.absent);
        // click() does nothing on a disabled button, so a disabled switch is checked for its state
        // only.
        if (toggle(row.title)->isEnabled()) {
            toggle(row.title)->click();
            EXPECT_EQ(storedBool(row.key), row.absent);
        }
    }
}

TEST_F(PreferencesGeneral, TheSwitchTheKeyboardMovesToWearsARingAndTheOpeningsFocusOrAClickNone) {
    open();
    QAbstractButton *dock = toggle("Show in dock");
    QAbstractButton *icon = toggle("Change dock icon while timer is running");
    // Set directly: on a busy machine the main window's earlier activation can arrive after a request of ours.
    QWidget *window = dock->window();
    QApplication::setActiveWindow(window);
    ASSERT_EQ(QApplication::activeWindow(), window);
    // The comparison pictures have to be taken with the focus on neither switch, or a ring could
    // already be part of them.
    if (QWidget *focused = QApplication::focusWidget()) {
        focused->clearFocus();
    }
    const QImage plainDock = dock->grab().toImage();
    const QImage plain = icon->grab().toImage();
    // The reason given to setFocus() is what matters here: the same switch has the focus
    // afterwards, but it was passed on by window activation and not by a key.
    dock->setFocus(Qt::ActiveWindowFocusReason);
    EXPECT_EQ(dock->grab().toImage(), plainDock) << "the focus the window hands its first control";

    // Gives the Tab key a known starting point without drawing a ring, so the next switch is
    // reached by the keyboard alone.
    dock->setFocus(Qt::MouseFocusReason);
    QTest::keyClick(dock, Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), icon);
    EXPECT_NE(icon->grab().toImage(), plain) << "ringed";
    const bool before = icon->isChecked();
    // Space flips the switch under the focus. The second press puts it back, which the later
    // picture comparisons need, since the plain picture was taken in the original state.
    QTest::keyClick(icon, Qt::Key_Space);
    EXPECT_NE(icon->isChecked(), before);
    QTest::keyClick(icon, Qt::Key_Space);

    dock->setFocus(Qt::MouseFocusReason);
    EXPECT_EQ(icon->grab().toImage(), plain) << "the ring goes with the keyboard";
    icon->setFocus(Qt::MouseFocusReason);
    EXPECT_EQ(icon->grab().toImage(), plain) << "a click's focus";
}

TEST_F(PreferencesGeneral, TheTaskbarSwitchSetsThePolicyBringsTheApplicationBackAndRulesTheIconSwitch) {
    // The recorder is a local object installed as the application's hooks, so it has to be
    // uninstalled before the test returns.
    RecordingIconRequests icons;
    MainWindowControllerHooks::install(&icons);
    open();
    QApplication::setActiveWindow(preferencesWindow());
    toggle("Change dock icon while timer is running")->click();
    settle(20);
    EXPECT_EQ(icons.updates, 1);

    // A busy machine may deliver the windows' earlier activations only now: the preferences are the active window
    // when the switch is flipped.
    QApplication::setActiveWindow(preferencesWindow());
    ASSERT_EQ(QApplication::activeWindow(), preferencesWindow());
    toggle("Show in dock")->click();
    EXPECT_FALSE(storedBool("shouldPresentInDock"));
    // Turned off with it, and disabled.
    EXPECT_FALSE(toggle("Change dock icon while timer is running")->isChecked());
    EXPECT_FALSE(storedBool("changeIconWhenTimerIsRunning"));
    EXPECT_FALSE(general().row(QStringLiteral("Change dock icon while timer is running"))->isEnabled());
    settle(20);
    // Flipping the dock switch also turned the icon switch off, yet the count rises by just one,
    // from 1 to 2.
    EXPECT_EQ(icons.updates, 2);
    QWidget *main = delegate->window();
    // The mask keeps only the window type bits, so other flags such as staying on top can't
    // disturb the comparison. Without a dock entry the main window is a tool window; turning the
    // switch on makes it an ordinary one again.
    EXPECT_EQ(main->windowFlags() & Qt::WindowType_Mask, Qt::Tool);
    EXPECT_FALSE(static_cast<MainWindow *>(main)->menuBar()->isVisible());
    // A moment later the application is in front again, the preferences keeping the focus.
    EXPECT_TRUE(
        spinUntil([&] { return main->isVisible() && QApplication::activeWindow() == preferencesWindow(); }, 5000));

    // Turning the dock switch on again only enables the icon switch. Its earlier on state isn't
    // brought back, because it was stored as off in between.
    toggle("Show in dock")->click();
    settle(20);
    EXPECT_EQ(main->windowFlags() & Qt::WindowType_Mask, Qt::Window);
    EXPECT_TRUE(general().row(QStringLiteral("Change dock icon while timer is running"))->isEnabled());
    EXPECT_FALSE(toggle("Change dock icon while timer is running")->isChecked());
    MainWindowControllerHooks::uninstall(&icons);
}

TEST_F(PreferencesGeneral, OnTopAppliesToTheMainWindowAtOnce) {
    open();
    // The flags are read right after each click with no settling in between, so the change has to
    // happen within the click itself. The second click restores the starting state.
    QWidget *main = delegate->window();
    toggle("Keep Hourvane on top of other windows")->click();
    EXPECT_TRUE(main->windowFlags() & Qt::WindowStaysOnTopHint);
    toggle("Keep Hourvane on top of other windows")->click();
    EXPECT_FALSE(main->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_FALSE(storedBool("showAppOnTopOfAllWindowses"));
}

TEST_F(PreferencesGeneral, StartingAtLoginWritesAValidAutostartEntryAndRemovesIt) {
    // Empty when the tool isn't installed; the format check is then skipped and the remaining
    // checks still run.
    const QString validator = QStandardPaths::findExecutable(QStringLiteral("desktop-file-validate"));
    open();
    QAbstractButton *login = toggle("Start automatically when computer starts");
    EXPECT_FALSE(login->isChecked());
    login->click();
    EXPECT_TRUE(storedBool("shouldAutoStartApp"));
    QFile entry(LoginItem::entryPath());
    ASSERT_TRUE(entry.open(QIODevice::ReadOnly));
    const QString contents = QString::fromUtf8(entry.readAll());
    entry.close();
    // The helper path has to stand in double quotes in the Exec line, which keeps a path with
    // spaces in one piece.
    EXPECT_TRUE(contents.contains(QStringLiteral("Exec=\"") + LoginItem::helperPath() + u'"'))
        << contents.toStdString();
    if (!validator.isEmpty()) {
        QProcess validate;
        validate.start(validator, {LoginItem::entryPath()});
        ASSERT_TRUE(validate.waitForFinished(20000));
        EXPECT_EQ(validate.exitCode(), 0) << validate.readAllStandardOutput().toStdString();
    }
    login->click();
    EXPECT_FALSE(storedBool("shouldAutoStartApp"));
    EXPECT_FALSE(QFile::exists(LoginItem::entryPath()));
}

// Where nothing would start at login, the switch goes back off, nothing is stored or written, and an alert says why.
TEST_F(PreferencesGeneral, TheLoginSwitchStaysOffAndSaysWhyWhenNothingWouldStart) {
    QTemporaryDir folder;
    // The second case uses a helper that does exist, but in a folder named "100%". A percent sign
    // opens a field code in the Exec key of a desktop entry, so this path differs from the usual
    // one in more than its location.
    const QString percent = folder.filePath(QStringLiteral("100%/HourvaneDesktopHelperSA"));
    ASSERT_TRUE(QDir().mkpath(QFileInfo(percent).absolutePath()));
    ASSERT_TRUE(QFile::copy(helper.path(), percent));
    // The first path names a file that was never created in the temporary folder, which gives the
    // message about a missing helper. The second is a real copy and gets the general message
    // instead, so the two causes stay distinguishable.
    const struct {
        QString helper;
        const char *says;
    } cases[] = {
        {folder.filePath(QStringLiteral("HourvaneDesktopHelperSA")), "HourvaneDesktopHelperSA, the helper that starts "
                                                                     "Hourvane at login, is missing"},
        {percent, "Hourvane could not be set to start at login"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.helper.toStdString());
        LoginItem::setHelperPathForTesting(c.helper);
        // Each case starts with an empty list, so that first() below is the alert of this case and
        // not of the one before.
        alerts.alerts.clear();
        open();
        QAbstractButton *login = toggle("Start automatically when computer starts");
        login->click();
        EXPECT_FALSE(login->isChecked());
        EXPECT_FALSE(storedBool("shouldAutoStartApp"));
        EXPECT_FALSE(QFile::exists(LoginItem::entryPath()));
        // The alert may arrive after the click has returned, so the test waits for it before
        // reading its text.
        ASSERT_TRUE(spinUntil([&] { return !alerts.alerts.isEmpty(); }));
        EXPECT_EQ(alerts.alerts.first().title, QStringLiteral("Hourvane can't start automatically"));
        EXPECT_TRUE(alerts.alerts.first().message.startsWith(QString::fromUtf8(c.says)))
            << alerts.alerts.first().message.toStdString();
        // Opened again, it still reads off.
        open();
        EXPECT_FALSE(toggle("Start automatically when computer starts")->isChecked());
    }
    // Gives a late alert time to turn up. The list was last cleared at the start of the second
    // case, so a count of one means that opening the window again raised no further alert.
    settle(20);
    EXPECT_EQ(alerts.alerts.size(), 1);
}

// The switch reads on only while the preference and our entry agree: the desktop starts the helper only from it.
TEST_F(PreferencesGeneral, TheLoginSwitchNeedsThePreferenceAndTheEntry) {
    // Both conditions are needed: a preference without an entry reads off, and so does an entry
    // left over without a preference.
    const struct {
        bool preference, entry, shown;
    } rows[] = {{true, true, true}, {true, false, false}, {false, true, false}};
    for (const auto &row : rows) {
        SCOPED_TRACE(testing::Message() << row.preference << row.entry);
        UserDefaults::shared().setBool(row.preference, QStringLiteral("shouldAutoStartApp"));
        AppSharedData::forgetValuesForTesting();
        // The result isn't the new state: it has to be false both when the entry is added and when
        // it is removed, and the test stops otherwise. The entry is in place before the window
        // opens, since the switch is checked as it first appears.
        ASSERT_FALSE(LoginItem::setEnabled(row.entry));
        open();
        EXPECT_EQ(toggle("Start automatically when computer starts")->isChecked(), row.shown);
    }
}

TEST_F(PreferencesGeneral, TheStatusItemRowsStoreTheirValuesAndFollowTheirSwitches) {
    open();
    GroupBoxRow *format = general().row(QStringLiteral("Status bar timer format"));
    // Off: the format is shown but cannot be chosen, and the stored one stays.
    EXPECT_FALSE(format->isEnabled());
    EXPECT_EQ(general().timerFormat(), DurationStatusFormat::full);
    toggle("Show timer in status bar")->click();
    EXPECT_TRUE(format->isEnabled());
    // Compact comes first because full is already selected, so each of the two clicks is a real
    // change. The raw numbers are what is stored, 3 for compact and 1 for full.
    const struct {
        DurationStatusFormat format;
        qint64 raw;
    } choices[] = {{DurationStatusFormat::compact, 3}, {DurationStatusFormat::full, 1}};
    for (const auto &choice : choices) {
        general().timerFormatChoice(choice.format)->click();
        EXPECT_EQ(UserDefaults::shared().optionalInt(QStringLiteral("statusBarTimeFormat")), choice.raw);
    }
    toggle("Show timer in status bar")->click();
    EXPECT_FALSE(format->isEnabled());
    // Turning the timer off only disables the row; the format chosen last is kept.
    EXPECT_EQ(AppSharedData::statusBarTimeFormat(), DurationStatusFormat::full);

    GroupBoxRow *color = general().row(QStringLiteral("Show project color in status bar"));
    toggle("Show project in status bar")->click();
    EXPECT_TRUE(AppSharedData::statusBarProjectEnabled());
    // The workspace's word for projects stands in the titles.
    EXPECT_EQ(color->titleText(), QStringLiteral("Show %1 color in status bar").arg(provider->projectLabel()));

    // A stored format of no choice leaves both unchosen.
    UserDefaults::shared().setInteger(0, QStringLiteral("statusBarTimeFormat"));
    // The 0 just stored belongs to neither choice. After the cached values are dropped, the new
    // window reports no format at all instead of falling back to full.
    AppSharedData::forgetValuesForTesting();
    open();
    EXPECT_EQ(general().timerFormat(), std::nullopt);
}

// The tray has no room for a colour: the switch reads off whatever is stored, cannot be turned on, and says why.
TEST_F(PreferencesGeneral, TheProjectColorSwitchIsOffDisabledAndSaysWhy) {
    UserDefaults::shared().setBool(true, QStringLiteral("statusBarProjectEnabled"));
    UserDefaults::shared().setBool(true, QStringLiteral("statusBarProjectColorEnabled"));
    AppSharedData::forgetValuesForTesting();
    open();
    GroupBoxRow *color = general().row(QStringLiteral("Show project color in status bar"));
    // Each pass ends with a click on the project switch, which sets up the state the next pass
    // expects: on, off, then on again. The colour switch has to stay off and disabled through all
    // three.
    for (const bool projectShown : {true, false, true}) {
        SCOPED_TRACE(projectShown);
        EXPECT_EQ(toggle("Show project in status bar")->isChecked(), projectShown);
        EXPECT_FALSE(color->toggle()->isChecked());
        EXPECT_FALSE(color->isEnabled());
        EXPECT_TRUE(color->toolTip().contains(QStringLiteral("tray"))) << color->toolTip().toStdString();
        EXPECT_EQ(color->toggle()->toolTip(), color->toolTip());
        toggle("Show project in status bar")->click();
    }
    // Clicks the inner toggle itself rather than the row, to show that it can't be turned on that
    // way either. The stored true is left as it was.
    QTest::mouseClick(color->toggle(), Qt::LeftButton);
    EXPECT_FALSE(color->toggle()->isChecked());
    EXPECT_TRUE(storedBool("statusBarProjectColorEnabled"));
}

TEST_F(PreferencesGeneral, TheApplicationStoreEditionHasNoProjectRows) {
    // Only the two project rows are absent in this edition; the timer format row is looked up as
    // well, to show that the status bar rows haven't all gone.
    open(GlobalSettings::AppType::AppStore);
    EXPECT_EQ(general().row(QStringLiteral("Show project in status bar")), nullptr);
    EXPECT_EQ(general().row(QStringLiteral("Show project color in status bar")), nullptr);
    EXPECT_NE(general().row(QStringLiteral("Status bar timer format")), nullptr);
}

class LoginItemAtStartUp : public AppDelegateTest {
protected:
    StandInHelper helper;
};

TEST_F(LoginItemAtStartUp, TheEntryFollowsTheStoredPreference) {
    // Removes an entry left from earlier, so that being registered after the launch can only come
    // from the launch.
    QFile::remove(LoginItem::entryPath());
    UserDefaults::shared().setBool(true, QStringLiteral("shouldAutoStartApp"));
    launch();
    EXPECT_TRUE(LoginItem::isRegistered());

    // The first application is gone before the preference changes, so the entry can only be
    // removed by the next start. That start needs the cached values dropped and a new delegate, as
    // launch() works on the current one.
    delegate.reset();
    UserDefaults::shared().setBool(false, QStringLiteral("shouldAutoStartApp"));
    AppSharedData::forgetValuesForTesting();
    delegate = std::make_unique<AppDelegate>(configuration());
    launch();
    EXPECT_FALSE(LoginItem::isRegistered());
}

} // namespace
} // namespace hv::test
