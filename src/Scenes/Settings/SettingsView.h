#pragma once

#include "Scenes/Settings/SettingsStore.h"

#include <QMap>
#include <QPointer>
#include <QWidget>

#include <functional>

class QAbstractButton;
class QLabel;

namespace hv {

class DataProvider;
class SettingsAvatarView;
class SettingsViewDropdownView;

// The panel of the list header's "Settings": who is signed in, the workspace picker, the service's reports,
// projects and screenshots pages, the preferences, help, feedback and sign-out. A new sheet is made for each
// opening. It draws its store and hands the rows' clicks and the picker's choice to it.
class SettingsView : public QWidget {
    Q_OBJECT
public:
    static constexpr int sheetWidth = 230;

    SettingsView(DataProvider &provider, SettingsStore::Shell shell, QWidget *parent = nullptr);
    ~SettingsView() override;

    // Closes what shows the sheet; by default the window the sheet stands in (its popover).
    void setDismiss(std::function<void()> dismiss) { m_dismiss = std::move(dismiss); }

    SettingsStore &store() const { return *m_store; }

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

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *makeHeader();
    QWidget *makeWorkspaceSection();
    QAbstractButton *addRow(QLayout *layout, const QString &key, std::function<void()> action);
    void refresh();
    void enableDropdown(bool enabled);
    void applyColors();
    void showDropdownOpen(bool open);
    void logOut();

    SettingsStore *m_store;
    std::function<void()> m_dismiss;

    QWidget *m_content = nullptr;
    SettingsAvatarView *m_avatar = nullptr;
    QString m_avatarAddress;
    QLabel *m_name = nullptr;
    QLabel *m_email = nullptr;
    QLabel *m_caption = nullptr;
    SettingsViewDropdownView *m_dropdown = nullptr;
    // The picker's control that had the keyboard when the picker was disabled (for a switch, say).
    QPointer<QWidget> m_keyboardInDisabledDropdown;
    QMap<QString, QAbstractButton *> m_rows;
    QList<QString> m_rowOrder;
};

} // namespace hv
