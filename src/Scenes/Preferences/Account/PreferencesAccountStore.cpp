/*
 * Holds the values shown by the account preferences and carries each change to the service through
 * the session's DataProvider. Date format, clock and day start travel as edits of the full user
 * record: settingChanged() applies an edit to a copy and save() sends it, and a failure the
 * service reports puts the controls back to the stored values. The time zone takes its own route
 * through changeTimeZone(), where a refusal over pending approvals can open the withdrawal sheet
 * and be retried afterwards. The asynchronous work goes through run(), which counts it for the
 * loading state and the settled signal. The session or the store can end during an await, so both
 * are held by QPointer and checked again.
 */
#include "Scenes/Preferences/Account/PreferencesAccountStore.h"

#include "ExtensionsAndHelpers/AlertService.h"
#include "ExtensionsAndHelpers/AppSharedData.h"
#include "ExtensionsAndHelpers/Calendar.h"
#include "ExtensionsAndHelpers/Clock.h"
#include "ExtensionsAndHelpers/Extensions/Calendar.h"
#include "ExtensionsAndHelpers/Extensions/DateArithmetic.h"
#include "ExtensionsAndHelpers/Extensions/DateFormats.h"
#include "ExtensionsAndHelpers/Extensions/TimeZone.h"
#include "ExtensionsAndHelpers/Launch.h"
#include "ExtensionsAndHelpers/NotificationCenter.h"
#include "ExtensionsAndHelpers/NotificationNames.h"
#include "Models/TimeFormatInput.h"
#include "Networking/ReachabilityManager.h"
#include "Scenes/Preferences/Account/AccountWebPages.h"

#include <utility>

namespace hv {

namespace {

// The picture's address; none for a text that is no address (an empty one among them).
std::optional<QUrl> pictureUrl(const QString &text) {
    // A relative text such as "me.png" is a valid QUrl, so validity alone does not suffice: the
    // missing scheme is what rules it out.
    const QUrl url(text, QUrl::StrictMode);
    if (text.isEmpty() || !url.isValid() || url.scheme().isEmpty()) {
        return std::nullopt;
    }
    return url;
}

QString systemZoneId() {
    return QString::fromLatin1(TimeZone::current().id());
}

// The alert service keeps quiet about a request that the ended session cancelled.
void showError(const HourvaneError &error) {
    AlertService::shared().show(error);
}

} // namespace

// The name is built from id, so id has to be initialised first. It carries the abbreviation in
// force at the moment of construction: a zone now on CET reads "(CET) Europe/Berlin", and an item
// made in summer reads differently.
PreferencesAccountStore::TimeZoneItem::TimeZoneItem(const QTimeZone &timeZone)
    : id(QString::fromLatin1(timeZone.id())),
      name(QLatin1Char('(') + timeZone.abbreviation(Clock::now()) + QStringLiteral(") ") + id) {}

std::optional<PreferencesAccountStore::TimeZoneItem>
PreferencesAccountStore::TimeZoneItem::withIdentifier(const QString &identifier) {
    // QTimeZone does not throw for an identifier it does not know but yields an invalid zone,
    // which becomes nullopt here.
    const QTimeZone zone(identifier.toLatin1());
    if (!zone.isValid()) {
        return std::nullopt;
    }
    return TimeZoneItem(zone);
}

QList<PreferencesAccountStore::TimeZoneItem> PreferencesAccountStore::knownTimeZoneItems() {
    QList<TimeZoneItem> items;
    for (const QByteArray &identifier : QTimeZone::availableTimeZoneIds()) {
        if (std::optional<TimeZoneItem> item = TimeZoneItem::withIdentifier(QString::fromLatin1(identifier))) {
            items.append(std::move(*item));
        }
    }
    return items;
}

// The selection starts as the system zone and is replaced in the body, because item() searches
// m_timeZoneItems, which must be filled by then.
PreferencesAccountStore::PreferencesAccountStore(DataProvider &provider, QObject *parent)
    : QObject(parent), m_provider(&provider), m_imageUrl(pictureUrl(provider.user().profilePicture)),
      m_dateFormat(provider.dateFormat()), m_use24HourClock(provider.timeFormat() == TimeFormat::hour24),
      m_startDayDate(today(provider.user().settings.myStartOfDay, TimeZone::current())),
      m_setTimeZoneAutomatically(AppSharedData::isAutomaticTimeZoneEnabled()), m_timeZoneItems(knownTimeZoneItems()),
      m_selectedTimeZoneItem(TimeZone::current()) {
    // Without the aggregated view the stored zone is selected when the platform knows it.
    if (!provider.isAggregatedTimeView()) {
        // Assigned directly and not through setSelectedTimeZoneItem(), so that opening the
        // preferences sends no request.
        m_selectedTimeZoneItem = item(provider.user().settings.timeZone);
    }
    connect(&provider, &DataProvider::userChanged, this, &PreferencesAccountStore::sessionChanged);
    connect(&provider, &DataProvider::workspaceChanged, this, &PreferencesAccountStore::sessionChanged);
}

// MARK: - The values

void PreferencesAccountStore::setImageUrl(std::optional<QUrl> url) {
    m_imageUrl = std::move(url);
    emit imageUrlChanged();
}

// Like its neighbours for the picture, the clock and the day start, this setter changes the value
// and announces it, but saves nothing. That lets revert() and loadUser() use the setters without
// sending the value back to the service.
void PreferencesAccountStore::setDateFormat(DateFormat format) {
    m_dateFormat = format;
    emit dateFormatChanged();
}

void PreferencesAccountStore::setUse24HourClock(bool on) {
    m_use24HourClock = on;
    emit use24HourClockChanged();
}

void PreferencesAccountStore::setStartDayDate(const QDateTime &date) {
    m_startDayDate = date;
    emit startDayDateChanged();
}

// Unlike the other setters, this one can send a request: when the item differs from the selected
// one, the view is not aggregated and the session's user has another zone. With Paris selected and
// stored, choosing Tokyo sends Tokyo; choosing Paris again sends nothing.
void PreferencesAccountStore::setSelectedTimeZoneItem(const TimeZoneItem &item, ZoneChange origin) {
    // Compared before the assignment below, after which the two would be equal.
    const bool changed = !(item == m_selectedTimeZoneItem);
    m_selectedTimeZoneItem = item;
    emit selectedTimeZoneItemChanged();
    if (changed && m_provider && !m_provider->isAggregatedTimeView() &&
        item.id != m_provider->user().settings.timeZone) {
        changeTimeZone(item.id, origin);
    }
}

void PreferencesAccountStore::setShowPendingApprovalRequestsView(bool show) {
    m_showPendingApprovalRequestsView = show;
    emit showPendingApprovalRequestsViewChanged(show);
}

// Puts one control back to the value in the session's user. Once the session has ended there is
// nothing to compare with, and the control keeps what it shows.
void PreferencesAccountStore::revert(Control control) {
    if (!m_provider) {
        return;
    }
    const UserSettings &stored = m_provider->user().settings;
    switch (control) {
    case Control::dateFormat:
        setDateFormat(stored.dateFormat);
        break;
    case Control::use24HourClock:
        setUse24HourClock(stored.timeFormat == TimeFormat::hour24);
        break;
    case Control::dayStart:
        setStartDayDate(today(stored.myStartOfDay, TimeZone::current()));
        break;
    }
}

// A save sends the whole settings record, so its refusal concerns all three controls and not just
// the one last touched.
void PreferencesAccountStore::revertAll() {
    for (const Control control : {Control::dateFormat, Control::use24HourClock, Control::dayStart}) {
        revert(control);
    }
}

PreferencesAccountStore::TimeZoneItem PreferencesAccountStore::item(const QString &identifier) const {
    for (const TimeZoneItem &zone : m_timeZoneItems) {
        if (zone.id == identifier) {
            return zone;
        }
    }
    // An identifier missing from the platform's list falls back to the system zone, so callers get
    // a usable item in every case.
    return TimeZoneItem(TimeZone::current());
}

bool PreferencesAccountStore::isReachable() const {
    // An ended session counts as unreachable.
    return m_provider && m_provider->reachability().isReachable();
}

void PreferencesAccountStore::run(std::function<QCoro::Task<>()> work, bool saving) {
    // Both counters rise before launch(), which runs the body up to its first await at once: work
    // that ends without waiting would otherwise lower a counter not yet raised.
    ++m_running;
    if (saving) {
        ++m_saving;
        emit isLoadingChanged();
    }
    launch(
        [self = QPointer(this), work = std::move(work), saving]() -> QCoro::Task<> {
            // The destructor does the counting down, so it happens on a normal end, an early
            // co_return and an exception alike. With two loads running, the first to end lowers
            // m_running to 1 and only the second emits settled().
            struct Settle {
                QPointer<PreferencesAccountStore> store;
                bool saving;
                ~Settle() {
                    if (!store) {
                        return;
                    }
                    if (saving) {
                        --store->m_saving;
                        emit store->isLoadingChanged();
                    }
                    if (--store->m_running == 0) {
                        emit store->settled();
                    }
                }
            } settle{self, saving};
            // A coroutine lambda keeps its captures in the closure and not in its frame. The
            // closure that holds work, and work itself, must therefore live until this await is
            // over.
            co_await work();
        },
        m_provider.data());
}

// MARK: - What the user does

void PreferencesAccountStore::appear() {
    loadUser();
    // The full record is fetched only when the service can be reached. If it is absent later,
    // settingChanged() loads it on the first change.
    if (isReachable()) {
        loadFullUser();
    }
}

void PreferencesAccountStore::chooseDateFormat(DateFormat format) {
    // Choosing the format already shown would send a save that changes nothing.
    if (format == m_dateFormat) {
        return;
    }
    setDateFormat(format);
    // The change is passed as a function and not as a finished record, because the record it
    // applies to may still have to be loaded.
    settingChanged(Control::dateFormat,
                   [format](FullUser::Settings &settings) { settings.dateFormat = rawValue(format); });
}

void PreferencesAccountStore::chooseUse24HourClock(bool on) {
    setUse24HourClock(on);
    settingChanged(Control::use24HourClock, [on](FullUser::Settings &settings) {
        settings.timeFormat = rawValue(on ? TimeFormat::hour24 : TimeFormat::hour12);
    });
}

void PreferencesAccountStore::editDayStart(const QString &text) {
    if (!m_provider) {
        return;
    }
    const QTimeZone zone = TimeZone::current();
    // Read in the session's time format. Text that is not yet a time, as happens halfway through
    // typing, leaves the last good value in place.
    const std::optional<QDateTime> typed = parseTime(m_provider->timeFormat(), text, zone, Calendar::current());
    if (!typed) {
        return;
    }
    // The field keeps what is typed: the day start changes quietly.
    if (const std::optional<QDateTime> day = hv::date(zone, m_startDayDate, typed)) {
        m_startDayDate = *day;
    }
}

void PreferencesAccountStore::submitDayStart() {
    if (!m_provider) {
        return;
    }
    // The 24-hour form is used whatever clock the user sees, as it is what gets compared and
    // stored. Submitting an unchanged time therefore sends nothing.
    const QString startOfDay = string(TimeFormat::hour24, m_startDayDate, TimeZone::current());
    if (startOfDay != m_provider->user().settings.myStartOfDay) {
        settingChanged(Control::dayStart,
                       [startOfDay](FullUser::Settings &settings) { settings.myStartOfDay = startOfDay; });
    }
}

void PreferencesAccountStore::chooseSetTimeZoneAutomatically(bool on) {
    m_setTimeZoneAutomatically = on;
    AppSharedData::setIsAutomaticTimeZoneEnabled(on);
    emit setTimeZoneAutomaticallyChanged();
    // Switching on sends the system zone at once, as a change the user asked for, so a refusal may
    // open the approvals sheet. Switching off leaves the current zone alone.
    if (on) {
        changeTimeZone(systemZoneId(), ZoneChange::asked);
    }
}

void PreferencesAccountStore::chooseTimeZone(const TimeZoneItem &item) {
    setSelectedTimeZoneItem(item, ZoneChange::asked);
}

void PreferencesAccountStore::completePendingApprovals() {
    // std::exchange below empties m_refusedZone before the retry, so one refusal is sent again at
    // most once. A new refusal of the retry stores the zone anew.
    setShowPendingApprovalRequestsView(false);
    // The user withdrew the submitted time for this change: it is the one made now.
    if (const std::optional<QString> zone = std::exchange(m_refusedZone, std::nullopt); zone && m_provider) {
        changeTimeZone(*zone, ZoneChange::asked);
    }
}

void PreferencesAccountStore::cancelPendingApprovals() {
    // Forgetting the zone keeps a later completePendingApprovals() from sending a change the user
    // gave up.
    m_refusedZone.reset();
    setShowPendingApprovalRequestsView(false);
}

void PreferencesAccountStore::openRedirectURL(DataProvider::RedirectURL page) {
    // Run with saving false: the loading state does not change, though settled() still waits for
    // the page to be dealt with.
    run(
        [provider = m_provider, page]() -> QCoro::Task<> {
            if (page == DataProvider::RedirectURL::userSettingsDelete) {
                co_await openAccountDeletionPage(provider);
            } else {
                co_await openAccountPage(provider, page);
            }
        },
        false);
}

// MARK: - The operations

void PreferencesAccountStore::loadUser() {
    run(
        [self = QPointer(this), provider = m_provider]() -> QCoro::Task<> {
            if (!provider) {
                co_return;
            }
            std::optional<User> fetched;
            try {
                fetched = co_await provider->fetchUser();
            } catch (const HourvaneError &error) {
                if (self) {
                    showError(error);
                }
                co_return;
            } catch (const std::exception &) {
                co_return;
            }
            // Either object may have gone during the await, so both are checked before the first
            // use.
            if (!self || !provider) {
                co_return;
            }
            // The picture follows the fresh record, whatever becomes of the zone.
            self->setImageUrl(pictureUrl(fetched->profilePicture));
            const UserSettings &stored = provider->user().settings;
            self->setUse24HourClock(stored.timeFormat == TimeFormat::hour24);
            self->setStartDayDate(today(stored.myStartOfDay, TimeZone::current()));
            // Three cases follow. The aggregated view sends the system zone. Otherwise the fetched
            // zone is selected if the automatic setting is off or the zones agree. With the
            // setting on, Paris fetched and Tokyo on this machine, Tokyo is sent; being automatic,
            // it opens no sheet if refused.
            const QString systemZone = systemZoneId();
            if (provider->isAggregatedTimeView()) {
                self->changeTimeZone(systemZone, ZoneChange::automatic);
            } else if (!AppSharedData::isAutomaticTimeZoneEnabled() || fetched->settings.timeZone == systemZone) {
                self->setSelectedTimeZoneItem(self->item(fetched->settings.timeZone), ZoneChange::automatic);
            } else {
                self->changeTimeZone(systemZone, ZoneChange::automatic);
            }
        },
        false);
}

void PreferencesAccountStore::loadFullUser() {
    run(
        [self = QPointer(this), provider = m_provider]() -> QCoro::Task<> {
            if (!provider) {
                co_return;
            }
            try {
                FullUser fetched = co_await provider->fetchFullUser();
                // A record taken meanwhile (by a change that loaded its own, and perhaps saved it) is newer.
                if (self && !self->m_fullUser) {
                    self->m_fullUser = std::move(fetched);
                }
            } catch (const HourvaneError &error) {
                if (self) {
                    showError(error);
                }
            } catch (const std::exception &) {
            }
        },
        false);
}

// Called after the control already shows the new value, so each way of failing before the save has
// to revert that control.
void PreferencesAccountStore::settingChanged(Control control, SettingEdit edit) {
    if (!isReachable()) {
        AlertService::shared().show(HourvaneError(HourvaneError::Kind::noInternetConnection));
        revert(control);
        return;
    }
    if (m_fullUser && m_fullUser->settings) {
        // The edit goes to a copy; m_fullUser keeps its old settings until the service has
        // accepted the new ones.
        FullUser::Settings settings = *m_fullUser->settings;
        edit(settings);
        saveSettings(settings);
        return;
    }
    // The full record never came (the tab was first shown offline, or its load failed): it is loaded now and the
    // change goes with it, so that no change is silently kept on screen only.
    run(
        [self = QPointer(this), provider = m_provider, control, edit = std::move(edit)]() -> QCoro::Task<> {
            if (!provider) {
                co_return;
            }
            std::optional<FullUser> fetched;
            try {
                fetched = co_await provider->fetchFullUser();
            } catch (const HourvaneError &error) {
                if (self) {
                    showError(error);
                    self->revert(control);
                }
                co_return;
            } catch (const std::exception &) {
                if (self) {
                    self->revert(control);
                }
                co_return;
            }
            if (!self) {
                co_return;
            }
            // If another load filled m_fullUser during the await, that record stays and the edit
            // is applied to it, not to the one just fetched.
            if (!self->m_fullUser) {
                self->m_fullUser = std::move(fetched);
            }
            if (!self->m_fullUser->settings) {
                showError(HourvaneError(HourvaneError::Kind::somethingWentWrong));
                self->revert(control);
                co_return;
            }
            FullUser::Settings settings = *self->m_fullUser->settings;
            edit(settings);
            // Awaited inside this run, so loading and saving show as one uninterrupted loading
            // state.
            co_await self->save(std::move(settings));
        },
        true);
}

void PreferencesAccountStore::saveSettings(const FullUser::Settings &settings) {
    // save() builds what it sends from the full record, so without one there is nothing to start.
    if (!m_fullUser) {
        return;
    }
    run(
        [self = QPointer(this), settings]() -> QCoro::Task<> {
            if (self) {
                co_await self->save(settings);
            }
        },
        true);
}

// Takes the settings by value because a coroutine given a reference could outlive what it refers
// to. After the await, members are reached through self, since the store may have been destroyed
// meanwhile.
QCoro::Task<> PreferencesAccountStore::save(FullUser::Settings settings) {
    const QPointer self(this);
    const QPointer<DataProvider> provider = m_provider;
    if (!m_fullUser || !provider) {
        co_return;
    }
    FullUser record = *m_fullUser;
    record.settings = std::move(settings);
    // The zone changes by a request of its own (this tab's or the synchronisation's) that the loaded record never
    // hears of: the record carries the session's zone, so that no save puts an old one back on the service.
    if (record.settings->timeZone) {
        // If the record was loaded with Paris and the session has since moved to Tokyo, Tokyo is
        // sent. A record without a zone stays without one.
        record.settings->timeZone = provider->user().settings.timeZone;
    }
    std::optional<HourvaneError> failure;
    try {
        co_await provider->updateUserSettings(record);
    } catch (const HourvaneError &error) {
        failure = error;
    } catch (const std::exception &) {
        co_return;
    }
    if (failure) {
        if (self) {
            showError(*failure);
            // The stored user is unchanged by a refused save.
            self->revertAll();
        }
        co_return;
    }
    if (self) {
        self->m_fullUser = std::move(record);
    }
    // Posted even if the store has gone, because the service has the new settings and the data
    // must be refreshed regardless.
    NotificationCenter::defaultCenter().post(NotificationName::refreshDataDueToResyncButtonClick);
}

void PreferencesAccountStore::changeTimeZone(const QString &identifier, ZoneChange origin) {
    run(
        [self = QPointer(this), provider = m_provider, identifier, origin]() -> QCoro::Task<> {
            if (!provider) {
                co_return;
            }
            // Past the try block exactly one of these two is set, as other exceptions return
            // early. That is why failure can be dereferenced below without a check.
            std::optional<User> changed;
            std::optional<HourvaneError> failure;
            try {
                changed = co_await provider->updateTimeZone(identifier);
            } catch (const HourvaneError &error) {
                failure = error;
            } catch (const std::exception &) {
                co_return;
            }
            if (changed) {
                if (self) {
                    // Shows the zone the service answered with, not the one requested. When it is
                    // already selected, as after chooseTimeZone(), no further request follows.
                    self->setSelectedTimeZoneItem(self->item(changed->settings.timeZone), ZoneChange::automatic);
                }
                NotificationCenter::defaultCenter().post(NotificationName::refreshDataDueToResyncButtonClick);
                co_return;
            }
            if (!self) {
                co_return;
            }
            // The service refuses while time waits for approval. Only for a change the user asked for does the sheet
            // offer to withdraw the requests, and that change is sent again once they are; a change the tab made on
            // its own stays refused, which the list's banner tells.
            if (failure->isServerError(HourvaneError::Server::timeZoneErrorDueToPendingApprovalRequests)) {
                if (origin == ZoneChange::asked) {
                    // Stored before the sheet is announced, so that whoever reacts to the signal
                    // finds the zone to retry already in place.
                    self->m_refusedZone = identifier;
                    self->setShowPendingApprovalRequestsView(true);
                }
            } else {
                showError(*failure);
            }
        },
        true);
}

} // namespace hv
