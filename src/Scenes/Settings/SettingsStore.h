#pragma once

#include "Data/DataProvider.h"
#include "Models/Organization.h"
#include "Scenes/Preferences/Preferences.h"
#include "Scenes/_Components/HourvaneDropdown.h"

#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QUrl>

#include <optional>

namespace hv {

class MainWindowController;

// The settings sheet's state: the workspace picker's list and whether it is open, and the work behind the
// sheet's rows. What needs the main window's controller does nothing without one.
//
// The work it starts (the organisations' refresh, a page's address, a workspace switch) belongs to the session
// and runs to its end when the sheet closes; only what shows in the sheet needs the store, which goes with it.
// Main thread only.
class SettingsStore : public QObject {
    Q_OBJECT
public:
    // The page of the service's help site for this application.
    static constexpr const char *helpPagePath = "/help/apps/mac-app-appstore-version";

    SettingsStore(DataProvider &provider, MainWindowController *shell, QObject *parent = nullptr);

    // None once the session has ended.
    DataProvider *provider() const { return m_provider; }

    bool dropdownIsOpen() const { return m_dropdownIsOpen; }
    void setDropdownOpen(bool open);
    const QList<HourvaneDropdown::Item> &items() const { return m_items; }
    // Offline, with nothing to choose from, or while the session switches workspace.
    bool isDropdownDisabled() const;
    // A workspace switch of the session runs; the caption says so.
    bool isSwitching() const;

    // The list of the picker: each named organisation's header, then its workspaces; a workspace that is not
    // active is shown locked and cannot be chosen.
    void updateItems(const QList<Organization> &organizations);
    static QList<HourvaneDropdown::Item> makeItems(const QList<Organization> &organizations);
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
    void itemsChanged();
    void dropdownIsOpenChanged(bool open);
    // What the sheet shows of the session changed: the user, the workspace, the reachability or a switch.
    void changed();

private:
    QPointer<DataProvider> m_provider;
    QPointer<MainWindowController> m_shell;
    bool m_dropdownIsOpen = false;
    QList<HourvaneDropdown::Item> m_items;
};

} // namespace hv
