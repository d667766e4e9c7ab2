#pragma once

#include "Data/DataProvider.h"
#include "Models/Organization.h"
#include "Scenes/_Components/HourvaneDropdown.h"

#include <QCoroTask>
#include <QList>
#include <QMap>
#include <QPointer>
#include <QUrl>
#include <QWidget>

#include <functional>
#include <optional>

class QAbstractButton;
class QLabel;

namespace hv {

class MainWindowController;
class SettingsAvatarView;
class SettingsViewDropdownView;

// The panel of the list header's "Settings": who is signed in, the workspace picker, the service's reports,
// projects and screenshots pages, the preferences, help, feedback and sign-out. A new sheet is made for each
// opening. What needs the main window's controller does nothing without one.
//
// The work it starts (the organisations' refresh, a page's address, a workspace switch) belongs to the session
// and runs to its end when the sheet closes; only what shows in the sheet needs the sheet.
class SettingsView : public QWidget {
    Q_OBJECT
public:
    static constexpr int sheetWidth = 230;
    // The page of the service's help site for this application.
    static constexpr const char *helpPagePath = "/help/apps/mac-app-appstore-version";

    SettingsView(DataProvider &provider, MainWindowController *shell, QWidget *parent = nullptr);
    ~SettingsView() override;

    // Closes what shows the sheet; by default the window the sheet stands in (its popover).
    void setDismiss(std::function<void()> dismiss) { m_dismiss = std::move(dismiss); }

    bool dropdownIsOpen() const { return m_dropdownIsOpen; }
    const QList<HourvaneDropdown::Item> &items() const { return m_items; }
    // Offline, with nothing to choose from, or while the session switches workspace.
    bool isDropdownDisabled() const;
    // A workspace switch of the session runs; the caption says so.
    bool isSwitching() const;

    // The list of the picker: each named organisation's header, then its workspaces; a workspace that is not
    // active is shown locked and cannot be chosen.
    void updateItems(const QList<Organization> &organizations);
    static QList<HourvaneDropdown::Item> makeItems(const QList<Organization> &organizations);

    // A workspace chosen in the picker: a plain switch, or, for one that needs single sign-on, a fresh sign-in
    // once the user has agreed to be signed out.
    void selectWorkspace(const Organization::Workspace &workspace);
    // Saves what is waiting to be sent, asks before anything unsent would be left behind, then switches.
    QCoro::Task<> switchWorkspace(Organization::Workspace workspace);
    QCoro::Task<> relogin(Organization::Workspace workspace);
    // Opens the page in the default browser; nothing is said when it cannot be opened.
    static void open(const std::optional<QUrl> &url);
    static QUrl helpPageURL();

    // The parts, for the screen's tests.
    SettingsAvatarView *avatar() const { return m_avatar; }
    QLabel *nameLabel() const { return m_name; }
    QLabel *emailLabel() const { return m_email; }
    QLabel *captionLabel() const { return m_caption; }
    SettingsViewDropdownView *dropdown() const { return m_dropdown; }
    QWidget *content() const { return m_content; }
    // The row of the text's key ("Reports", "Manage projects", "Log out", ...); hidden rows included.
    QAbstractButton *row(const QString &key) const { return m_rows.value(key); }
    // The rows shown, top to bottom, by key.
    QStringList shownRows() const;

signals:
    void itemsChanged();

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *makeHeader();
    QWidget *makeWorkspaceSection();
    QAbstractButton *addRow(QLayout *layout, const QString &key, std::function<void()> action);
    void refresh();
    void applyColors();
    void setDropdownOpen(bool open);
    void refreshOrganizations();
    void openPage(DataProvider::RedirectURL page);
    void logOut();

    QPointer<DataProvider> m_provider;
    QPointer<MainWindowController> m_shell;
    std::function<void()> m_dismiss;
    bool m_dropdownIsOpen = false;
    QList<HourvaneDropdown::Item> m_items;

    QWidget *m_content = nullptr;
    SettingsAvatarView *m_avatar = nullptr;
    QString m_avatarAddress;
    QLabel *m_name = nullptr;
    QLabel *m_email = nullptr;
    QLabel *m_caption = nullptr;
    SettingsViewDropdownView *m_dropdown = nullptr;
    QMap<QString, QAbstractButton *> m_rows;
    QList<QString> m_rowOrder;
};

} // namespace hv
