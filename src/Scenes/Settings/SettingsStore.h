#pragma once

#include "Data/DataProvider.h"
#include "Models/Organization.h"
#include "Scenes/Auth/AuthCoordinator.h"
#include "Scenes/Preferences/Preferences.h"

#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QUrl>

#include <functional>
#include <optional>

namespace hv {

// The settings sheet's state: the organisations the workspace picker lists and whether it is open, and the work
// behind the sheet's rows. What needs the main window does nothing without its callback.
//
// The work it starts (the organisations' refresh, a page's address, a workspace switch) belongs to the session
// and runs to its end when the sheet closes; only what shows in the sheet needs the store, which goes with it.
// Main thread only.
class SettingsStore : public QObject {
    Q_OBJECT
public:
    // The page of the service's help site for this application.
    static constexpr const char *helpPagePath = "/help/apps/mac-app-appstore-version";

    // The main window's part, given by whoever makes the sheet; an empty shell is a sheet without a main window.
    struct Shell {
        std::function<void(Preferences tab)> openPreferences;
        std::function<void()> showFeedback;
        // Runs then at once, or from the confirmation alert when a sign-out would lose unsynchronised data.
        std::function<void(std::function<void()> then)> confirmLogOut;
        // Signs the session out, clearing its local data or keeping it, and leads on to the redirect if any.
        std::function<void(bool clearLocalData, std::optional<AuthCoordinator::Redirect> redirect)> logOut;
        // Shows the survey the workspace asks for, if it asks.
        std::function<QCoro::Task<>()> showSurveyIfNeeded;
    };

    SettingsStore(DataProvider &provider, Shell shell, QObject *parent = nullptr);

    // None once the session has ended.
    DataProvider *provider() const { return m_provider; }

    bool dropdownIsOpen() const { return m_dropdownIsOpen; }
    void setDropdownOpen(bool open);
    // What the picker lists; empty until the sheet refreshes it.
    const QList<Organization> &organizations() const { return m_organizations; }
    // Offline, with nothing to choose from, or while the session switches workspace.
    bool isDropdownDisabled() const;
    // A workspace switch of the session runs; the caption says so.
    bool isSwitching() const;

    void updateOrganizations(QList<Organization> organizations);
    // The held list at once, then the service's.
    void refreshOrganizations();

    // A workspace chosen in the picker: a plain switch, or, for one that needs single sign-on, a fresh sign-in
    // once the user has agreed to be signed out.
    void selectWorkspace(const Organization::Workspace &workspace);
    // Saves what is waiting to be sent, asks before anything unsent would be left behind, then switches.
    QCoro::Task<> switchWorkspace(Organization::Workspace workspace);
    QCoro::Task<> relogin(Organization::Workspace workspace);

    // What the rows do.
    void openPage(DataProvider::RedirectURL page);
    void openPreferences(Preferences tab);
    void showFeedback();
    void logOut();
    // Opens the page in the default browser; nothing is said when it cannot be opened.
    static void open(const std::optional<QUrl> &url);
    static QUrl helpPageURL();

signals:
    void organizationsChanged();
    void dropdownIsOpenChanged(bool open);
    // What the sheet shows of the session changed: the user, the workspace, the reachability or a switch.
    void changed();

private:
    // The list has a row or a header to show.
    bool hasChoices() const;
    // Signs out keeping the local data, for the alerts of a failed switch.
    std::function<void()> signOut() const;

    QPointer<DataProvider> m_provider;
    Shell m_shell;
    bool m_dropdownIsOpen = false;
    QList<Organization> m_organizations;
};

} // namespace hv
