#pragma once

#include "Data/DataProvider.h"
#include "Models/DateFormat.h"
#include "Models/FullUser.h"
#include "Scenes/Preferences/Account/PendingApprovalRequestsView.h"

#include <QCoroTask>
#include <QDateTime>
#include <QList>
#include <QPointer>
#include <QString>
#include <QTimeZone>
#include <QUrl>
#include <QWidget>

#include <functional>
#include <optional>

class QComboBox;
class QLabel;

namespace hv {

class AccountProfilePicture;
class GroupBoxRow;
class LoaderModifier;
class VersionedTextField;

// The Account tab: the signed-in user's picture, name and e-mail, the account page, four settings kept on the
// service (date format, 24-hour clock, start of the day, time zone) and the account-deletion page. Each change is
// sent at once through the provider; a change the service refuses puts the controls back to the stored user's
// values. A time-zone change refused because time waits for approval opens the sheet that withdraws the requests,
// after which the chosen zone is sent again.
//
// While a save or a time-zone change runs, the tab is covered and takes no input, keyboard included, so that no
// second save is built from a record about to change. Work that waits for the service writes into the tab only
// while the tab lives, in the order the answers arrive.
class PreferencesAccountView final : public QWidget {
    Q_OBJECT
public:
    // An entry of the time-zone menu: a zone identifier and its label, "(" abbreviation now ") " identifier.
    struct TimeZoneItem {
        QString id;
        QString name;

        explicit TimeZoneItem(const QTimeZone &timeZone);
        // None when the platform knows no zone of that identifier.
        static std::optional<TimeZoneItem> withIdentifier(const QString &identifier);

        friend bool operator==(const TimeZoneItem &, const TimeZoneItem &) = default;
    };
    // One item per zone the platform knows, in the platform's order.
    static QList<TimeZoneItem> knownTimeZoneItems();

    explicit PreferencesAccountView(DataProvider &provider, QWidget *parent = nullptr);
    ~PreferencesAccountView() override;

    // The tab's state.
    bool isLoading() const { return m_saving > 0; }
    // Whether work the tab started still waits for its answer.
    bool isBusy() const { return m_running > 0; }
    const std::optional<FullUser> &fullUser() const { return m_fullUser; }
    const std::optional<QUrl> &imageUrl() const { return m_imageUrl; }
    DateFormat dateFormat() const { return m_dateFormat; }
    bool use24HourClock() const { return m_use24HourClock; }
    const QDateTime &startDayDate() const { return m_startDayDate; }
    bool setTimeZoneAutomatically() const { return m_setTimeZoneAutomatically; }
    const TimeZoneItem &selectedTimeZoneItem() const { return m_selectedTimeZoneItem; }
    const QList<TimeZoneItem> &timeZoneItems() const { return m_timeZoneItems; }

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

signals:
    // All work the tab started has ended.
    void settled();

private:
    using SettingEdit = std::function<void(FullUser::Settings &)>;
    enum class Control { dateFormat, use24HourClock, dayStart };

    QWidget *makeProfileSection();
    QWidget *makeSettingsSection();
    QWidget *makeDeletionSection();

    // What the user does.
    void dayStartEdited(const QString &text);
    void dayStartSubmitted();
    void dateFormatChanged(DateFormat format);
    void use24HourClockChanged(bool on);
    void dayStartChanged(const QString &startOfDay);
    void setTimeZoneAutomaticallyChanged(bool on);
    void timeZoneSelected(const TimeZoneItem &item);
    void pendingApprovalsCompleted();
    void pendingApprovalsCancelled();
    void openRedirectURL(DataProvider::RedirectURL page);

    // The operations.
    void loadUser();
    void loadFullUser();
    void settingChanged(Control control, SettingEdit edit);
    void saveSettings(const FullUser::Settings &settings);
    QCoro::Task<> save(FullUser::Settings settings);
    void changeTimeZone(const QString &identifier);

    // State changes, each shown at once.
    void setDateFormat(DateFormat format);
    void setUse24HourClock(bool on);
    void setStartDayDate(const QDateTime &date);
    void setSelectedTimeZoneItem(const TimeZoneItem &item);
    void setShowPendingApprovalRequestsView(bool show);
    void revert(Control control);
    void revertAll();
    // The item of a zone identifier: the listed one, else the system zone's.
    TimeZoneItem item(const QString &identifier) const;
    QString systemTimeZoneIdentifier() const;
    bool isReachable() const;
    // Shows what the provider publishes: the name, the e-mail, the day start in the user's clock and whether the
    // workspace lets the zone be chosen.
    void showProvider();
    void showDayStart();

    // Runs the work with the count of running work raised until it ends; saving work also covers the tab.
    void run(std::function<QCoro::Task<>()> work, bool saving);
    void showLoading();

    QPointer<DataProvider> m_provider;
    std::optional<FullUser> m_fullUser;
    std::optional<QUrl> m_imageUrl;
    DateFormat m_dateFormat;
    bool m_use24HourClock;
    QDateTime m_startDayDate;
    bool m_setTimeZoneAutomatically;
    QList<TimeZoneItem> m_timeZoneItems;
    TimeZoneItem m_selectedTimeZoneItem;
    int m_saving = 0;
    int m_running = 0;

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
