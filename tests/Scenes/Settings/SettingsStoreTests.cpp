/*
 * Tests the store of the settings sheet without its view, in two parts: what its rows ask of the
 * main window, and when its workspace picker is disabled. The store reaches the main window
 * through a Shell of callbacks, and the fixture supplies one that writes the calls into a list in
 * their order. Signing out is put off until the event loop runs, so its test looks at the list
 * both before and after spinning.
 */
#include "Scenes/RecordingAlerts.h"
#include "support/DataProviderFixture.h"
#include "support/MainLoopWaits.h"

#include "ExtensionsAndHelpers/AlertService.h"
#include "Scenes/Settings/SettingsStore.h"

namespace hv::test {
namespace {

// The id is the same in any organisation made here, which is enough while a list holds at most one
// of them.
Organization organizationNamed(const QString &name, const QList<Organization::Workspace> &workspaces = {}) {
    Organization made;
    made.id = QStringLiteral("o1");
    made.name = name;
    made.workspaces = workspaces;
    return made;
}

// The settings sheet's store alone, with a shell that records what it was asked.
class SettingsStoreTest : public DataProviderTest {
protected:
    void SetUp() override {
        DataProviderTest::SetUp();
        setReachable(true);
        AlertService::shared().setPresenter(&alerts);
    }
    // The store goes before its provider. The alert service is shared and would otherwise keep a
    // pointer to the alerts member of a destroyed fixture.
    void TearDown() override {
        store.reset();
        AlertService::shared().setPresenter(nullptr);
        DataProviderTest::TearDown();
    }

    SettingsStore::Shell recordingShell() {
        return {.openPreferences =
                    [this](Preferences tab) { asked.append(QStringLiteral("preferences %1").arg(int(tab))); },
                .showFeedback = [this] { asked.append(QStringLiteral("feedback")); },
                .confirmLogOut =
                    [this](std::function<void()> then) {
                        asked.append(QStringLiteral("confirm"));
                        // Confirms at once, as if the user had agreed, so that logOut is reached
                        // without a dialog.
                        then();
                    },
                .logOut =
                    [this](bool clearLocalData, const std::optional<AuthCoordinator::Redirect> &redirect) {
                        // Writes both arguments into one entry: true without a redirect gives "log
                        // out clearing yes".
                        asked.append(QStringLiteral("log out clearing %1%2")
                                         .arg(clearLocalData ? u"yes" : u"no", redirect ? u" with a redirect" : u""));
                    },
                .showSurveyIfNeeded = {}};
    }
    SettingsStore &make(SettingsStore::Shell shell) {
        store = std::make_unique<SettingsStore>(*provider, std::move(shell));
        return *store;
    }

    ChosenButtonAlerts alerts;
    QStringList asked;
    std::unique_ptr<SettingsStore> store;
};

// The sign-out runs once the click has been handled: it ends the sheet that was clicked.
TEST_F(SettingsStoreTest, TheRowsReachTheMainWindowThroughTheShell) {
    make(recordingShell());
    store->openPreferences(Preferences::account);
    store->showFeedback();
    store->logOut();
    // The sign-out has been requested but is missing here, which shows that it does not run within
    // the call.
    EXPECT_EQ(asked, (QStringList{QStringLiteral("preferences %1").arg(int(Preferences::account)), "feedback"}));
    spinFor(20);
    EXPECT_EQ(asked.mid(2), (QStringList{"confirm", "log out clearing yes"}));

    // Without a main window nothing happens.
    make({});
    store->openPreferences(Preferences::general);
    store->showFeedback();
    store->logOut();
    spinFor(20);
    // Still the four entries from above: the preferences, the feedback, the confirmation and the
    // sign-out.
    EXPECT_EQ(asked.size(), 4);
}

// The picker is disabled while its list would show nothing at all.
TEST_F(SettingsStoreTest, ThePickerIsDisabledWhileItsListIsEmpty) {
    Organization::Workspace solo;
    solo.id = QStringLiteral("w9");
    solo.name = QStringLiteral("Solo");
    solo.status = Organization::Workspace::Status::active;
    // The list has something to show as soon as an organisation has a name or a workspace, so one
    // of the two enables the picker.
    const struct {
        const char *name;
        QList<Organization> organizations;
        bool disabled;
    } rows[] = {
        {"no organisation", {}, true},
        {"an unnamed organisation without workspaces", {organizationNamed(QString())}, true},
        {"a named organisation without workspaces", {organizationNamed(QStringLiteral("Acme"))}, false},
        {"an unnamed organisation with a workspace", {organizationNamed(QString(), {solo})}, false},
    };
    make({});
    for (const auto &row : rows) {
        // One store goes through the rows in turn, so the picker also has to become enabled again
        // after it was disabled.
        store->updateOrganizations(row.organizations);
        EXPECT_EQ(store->isDropdownDisabled(), row.disabled) << row.name;
    }
}

} // namespace
} // namespace hv::test
