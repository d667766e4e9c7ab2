#pragma once

#include "Data/DataProvider.h"
#include "Models/DateFormat.h"
#include "Models/FullUser.h"

#include <QCoroTask>
#include <QDateTime>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimeZone>
#include <QUrl>

#include <functional>
#include <optional>

namespace hv {

// The Account tab's state: the signed-in user's picture, the four settings kept on the service (date format,
// 24-hour clock, start of the day, time zone) as the controls show them, and the work that loads and saves them.
// Each change is sent at once through the provider; a change the service refuses puts the values back to the
// stored user's. A time-zone change the user asked for, refused because time waits for approval, asks for the
// sheet that withdraws the requests, after which that zone is sent again; a change the tab makes on its own (to
// follow the system's zone) asks for nothing, since withdrawing submitted time is the user's decision alone.
//
// Work that waits for the service writes into the store only while it lives, in the order the answers arrive.
// Every value has its change signal, emitted on every assignment. Main thread only.
class PreferencesAccountStore final : public QObject {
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

    explicit PreferencesAccountStore(DataProvider &provider, QObject *parent = nullptr);

    // None once the session has ended.
    DataProvider *provider() const { return m_provider; }
    // A save or a time-zone change runs: the tab takes no input meanwhile, so that no second save is built from
    // a record about to change.
    bool isLoading() const { return m_saving > 0; }
    // Whether work the store started still waits for its answer.
    bool isBusy() const { return m_running > 0; }
    const std::optional<FullUser> &fullUser() const { return m_fullUser; }
    const std::optional<QUrl> &imageUrl() const { return m_imageUrl; }
    DateFormat dateFormat() const { return m_dateFormat; }
    bool use24HourClock() const { return m_use24HourClock; }
    const QDateTime &startDayDate() const { return m_startDayDate; }
    bool setTimeZoneAutomatically() const { return m_setTimeZoneAutomatically; }
    const TimeZoneItem &selectedTimeZoneItem() const { return m_selectedTimeZoneItem; }
    const QList<TimeZoneItem> &timeZoneItems() const { return m_timeZoneItems; }
    bool showPendingApprovalRequestsView() const { return m_showPendingApprovalRequestsView; }

    // What the user does.
    // The tab's first showing: the user is loaded, and online the full record too (a change made later loads it).
    void appear();
    void chooseDateFormat(DateFormat format);
    void chooseUse24HourClock(bool on);
    // A typed time that reads as one moves the day start; nothing is sent before the text is submitted.
    void editDayStart(const QString &text);
    void submitDayStart();
    void chooseSetTimeZoneAutomatically(bool on);
    // Every change of the selection, by the user or by an operation, is a choice while the zone can be chosen.
    void chooseTimeZone(const TimeZoneItem &item);
    void completePendingApprovals();
    void cancelPendingApprovals();
    void openRedirectURL(DataProvider::RedirectURL page);

signals:
    void imageUrlChanged();
    void dateFormatChanged();
    void use24HourClockChanged();
    void startDayDateChanged();
    void setTimeZoneAutomaticallyChanged();
    void selectedTimeZoneItemChanged();
    void showPendingApprovalRequestsViewChanged(bool show);
    void isLoadingChanged();
    // The session's user or workspace changed: the name, the e-mail, the clock or whether the zone can be chosen.
    void sessionChanged();
    // All work the store started has ended.
    void settled();

private:
    using SettingEdit = std::function<void(FullUser::Settings &)>;
    enum class Control { dateFormat, use24HourClock, dayStart };
    // Who wants a zone change: only the user's own may lead to withdrawing submitted time.
    enum class ZoneChange { asked, automatic };

    void loadUser();
    void loadFullUser();
    void settingChanged(Control control, SettingEdit edit);
    void saveSettings(const FullUser::Settings &settings);
    QCoro::Task<> save(FullUser::Settings settings);
    void changeTimeZone(const QString &identifier, ZoneChange origin);

    void setImageUrl(std::optional<QUrl> url);
    void setDateFormat(DateFormat format);
    void setUse24HourClock(bool on);
    void setStartDayDate(const QDateTime &date);
    void setSelectedTimeZoneItem(const TimeZoneItem &item, ZoneChange origin);
    void setShowPendingApprovalRequestsView(bool show);
    void revert(Control control);
    void revertAll();
    // The item of a zone identifier: the listed one, else the system zone's.
    TimeZoneItem item(const QString &identifier) const;
    bool isReachable() const;

    // Runs the work with the count of running work raised until it ends; saving work also covers the tab.
    void run(std::function<QCoro::Task<>()> work, bool saving);

    QPointer<DataProvider> m_provider;
    std::optional<FullUser> m_fullUser;
    std::optional<QUrl> m_imageUrl;
    DateFormat m_dateFormat;
    bool m_use24HourClock;
    QDateTime m_startDayDate;
    bool m_setTimeZoneAutomatically;
    QList<TimeZoneItem> m_timeZoneItems;
    TimeZoneItem m_selectedTimeZoneItem;
    bool m_showPendingApprovalRequestsView = false;
    // The zone of the last change the user asked for that waits for the withdrawal of the approval requests.
    std::optional<QString> m_refusedZone;
    int m_saving = 0;
    int m_running = 0;
};

} // namespace hv
