#pragma once

#include "Scenes/Preferences/Account/PendingApprovalRequestsView.h"
#include "Scenes/Preferences/Account/PreferencesAccountStore.h"

#include <QPointer>
#include <QWidget>

class QComboBox;
class QLabel;

namespace hv {

class AccountProfilePicture;
class GroupBoxRow;
class LoaderModifier;
class VersionedTextField;

// The Account tab: the signed-in user's picture, name and e-mail, the account page, four settings kept on the
// service (date format, 24-hour clock, start of the day, time zone) and the account-deletion page. It draws its
// store, hands the user's changes to it, and shows the sheet that withdraws pending approval requests while the
// store asks for it.
//
// While a save or a time-zone change runs, the tab is covered and takes no input, keyboard included.
class PreferencesAccountView final : public QWidget {
    Q_OBJECT
public:
    using TimeZoneItem = PreferencesAccountStore::TimeZoneItem;

    explicit PreferencesAccountView(DataProvider &provider, QWidget *parent = nullptr);
    ~PreferencesAccountView() override;

    PreferencesAccountStore &store() const { return *m_store; }

    // The controls, for the tests and the screenshots.
    AccountProfilePicture *profilePicture() const { return m_picture; }
    QLabel *nameLabel() const { return m_nameLabel; }
    QLabel *emailLabel() const { return m_emailLabel; }
    GroupBoxRow *manageAccountRow() const { return m_manageAccountRow; }
    QComboBox *dateFormatPicker() const { return m_dateFormatPicker; }
    GroupBoxRow *use24HourClockRow() const { return m_use24HourClockRow; }
    VersionedTextField *dayStartField() const { return m_dayStartField; }
    GroupBoxRow *automaticTimeZoneRow() const { return m_automaticTimeZoneRow; }
    GroupBoxRow *timeZoneRow() const { return m_timeZoneRow; }
    QComboBox *timeZonePicker() const { return m_timeZonePicker; }
    GroupBoxRow *deleteAccountRow() const { return m_deleteAccountRow; }
    LoaderModifier *loadingCover() const { return m_cover; }
    // The pending-approvals sheet while it is shown.
    PendingApprovalRequestsView *pendingApprovalsSheet() const { return m_sheet; }

    QSize sizeHint() const override;

private:
    QWidget *makeProfileSection();
    QWidget *makeSettingsSection();
    QWidget *makeDeletionSection();

    // Shows what the store and the provider publish: the name, the e-mail, the day start in the user's clock and
    // whether the workspace lets the zone be chosen.
    void showProvider();
    void showDayStart();
    void showDateFormat();
    void showUse24HourClock();
    void showSelectedTimeZoneItem();
    void showLoading();
    void showPendingApprovalRequestsView(bool show);

    PreferencesAccountStore *m_store;
    QWidget *m_content = nullptr;
    AccountProfilePicture *m_picture = nullptr;
    QLabel *m_nameLabel = nullptr;
    QLabel *m_emailLabel = nullptr;
    GroupBoxRow *m_manageAccountRow = nullptr;
    QComboBox *m_dateFormatPicker = nullptr;
    GroupBoxRow *m_use24HourClockRow = nullptr;
    VersionedTextField *m_dayStartField = nullptr;
    GroupBoxRow *m_automaticTimeZoneRow = nullptr;
    GroupBoxRow *m_timeZoneRow = nullptr;
    QComboBox *m_timeZonePicker = nullptr;
    GroupBoxRow *m_deleteAccountRow = nullptr;
    LoaderModifier *m_cover = nullptr;
    QPointer<PendingApprovalRequestsView> m_sheet;
};

} // namespace hv
