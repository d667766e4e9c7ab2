/*
 * Holds up to three independent notices as optional members and turns them into a column of
 * banners. Reachability, the provider and observed notifications feed the important notice and the
 * screenshot text, while answers from the store clear that text and set the update notice. Each of
 * the three setters stores its value and calls rebuild(), which throws the old banners away and
 * makes new ones. The important notice is a single slot where the last writer wins, so the order
 * of the checks decides what is shown.
 */
#include "Scenes/TimeTracker/Rows/TimeTrackerBannerView.h"

#include "Data/DataProvider.h"
#include "ExtensionsAndHelpers/Clock.h"
#include "ExtensionsAndHelpers/Localization.h"
#include "ExtensionsAndHelpers/NotificationCenter.h"
#include "ExtensionsAndHelpers/NotificationNames.h"
#include "Networking/ReachabilityManager.h"
#include "Scenes/TimeTracker/Rows/TimeTrackerBannerStore.h"

#include <QShowEvent>
#include <QTimeZone>
#include <QVBoxLayout>

namespace hv {

// The store is a child of the strip and goes with it. The signal connections below use the strip
// as receiver or context, so they end with it too.
TimeTrackerBannerView::TimeTrackerBannerView(DataProvider &provider, Shell *shell, QWidget *parent)
    : QWidget(parent), m_provider(&provider), m_shell(shell),
      m_store(new TimeTrackerBannerStore(provider, shell, this)) {
    connect(m_store, &TimeTrackerBannerStore::updateChecked, this, &TimeTrackerBannerView::setUpdateState);
    // This is where a dismissed screenshot notice disappears: its close callback only asks the
    // store, so the banner stays up until the store reports the notice as read.
    connect(m_store, &TimeTrackerBannerStore::screenshotNoticeRead, this,
            [this] { setScreenshotMessage(std::nullopt); });
    m_stack = new QVBoxLayout(this);
    m_stack->setContentsMargins(0, 0, 0, 0);
    m_stack->setSpacing(spacing);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);

    // The handler asks isReachable() afresh instead of using what the signal carries. Capturing
    // the reference is sound because the monitor is also the sender: once it is gone, the lambda
    // can no longer run.
    ReachabilityManager &reachability = provider.reachability();
    connect(&reachability, &ReachabilityManager::statusChanged, this,
            [this, &reachability] { applyReachability(reachability.isReachable()); });
    connect(&provider, &DataProvider::unsubmitedPendingApprovalsExistChanged, this,
            &TimeTrackerBannerView::checkTimeZone);
    // The locked workspace's text depends on the user's roles.
    connect(&provider, &DataProvider::workspaceChanged, this, &TimeTrackerBannerView::rebuild);
    // Both signals need only a rebuild: the notices stay as they are, and workspaceLockedTitle()
    // is read again while the banners are made.
    connect(&provider, &DataProvider::userRolesChanged, this, &TimeTrackerBannerView::rebuild);

    NotificationCenter &center = NotificationCenter::defaultCenter();
    center.addObserver(this, NotificationName::showScreenRecordingConsentInformation,
                       [this](const Notification &notification) {
                           const QVariant message = notification.userInfo.value(NotificationUserInfoKey::message);
                           // A notification without a message yields an invalid QVariant, which
                           // fails this test and leaves the current notice as it was. An empty
                           // string passes and still sets a notice.
                           if (message.typeId() == QMetaType::QString) {
                               setScreenshotMessage(message.toString());
                           }
                       });
    center.addObserver(this, NotificationName::hideScreenRecordingConsentInformation,
                       [this](const Notification &) { setScreenshotMessage(std::nullopt); });
    center.addObserver(this, NotificationName::trackingViewsShouldUpdate, [this](const Notification &) {
        // The lock has to be tested here, since checkTimeZone() returns without writing anything
        // for a locked workspace.
        if (m_provider && m_provider->isWorkspaceLocked()) {
            setImportantNotification(ImportantNotification::workspaceLockedOnRegion);
        } else {
            checkTimeZone();
        }
    });
    center.addObserver(this, NotificationName::timeZoneChanged, [this](const Notification &) { checkTimeZone(); });
}

void TimeTrackerBannerView::showEvent(QShowEvent *event) {
    QWidget::showEvent(event);
    // A window coming back from the taskbar is no new appearance.
    if (event->spontaneous() || !m_provider) {
        return;
    }
    // The order matters. With a connection, applyReachability() empties the slot, so the lock must
    // be set after it; a locked workspace thereby also replaces the no-connection notice. The
    // time-zone check comes last and leaves either of those two alone.
    applyReachability(m_provider->reachability().isReachable());
    if (m_provider->isWorkspaceLocked()) {
        setImportantNotification(ImportantNotification::workspaceLockedOnRegion);
    }
    checkTimeZone();
    // Not the strip's to cancel: the check ends by itself, and its result is dropped if the strip is gone.
    checkForUpdate();
}

void TimeTrackerBannerView::applyReachability(bool reachable) {
    if (!reachable) {
        setImportantNotification(ImportantNotification::noInternet);
        return;
    }
    // The slot is emptied first because checkTimeZone() may return without writing, for instance
    // for a locked workspace; the no-connection notice would then outlast the outage.
    setImportantNotification(std::nullopt);
    checkTimeZone();
}

// An early return leaves the slot untouched, so a no-connection or lock notice is not overwritten.
// Past that point the slot is written in either case: a match stores nothing, which removes
// whatever notice was there.
void TimeTrackerBannerView::checkTimeZone() {
    if (!m_provider || !m_provider->reachability().isReachable() || m_provider->isWorkspaceLocked()) {
        return;
    }
    // In the aggregated view the zones are not compared at all; unsubmitted pending approvals
    // alone decide. A change of that flag therefore triggers this check through the connection in
    // the constructor.
    if (m_provider->isAggregatedTimeView()) {
        setImportantNotification(m_provider->unsubmitedPendingApprovalsExist()
                                     ? std::optional(ImportantNotification::timezoneMismatch)
                                     : std::nullopt);
        return;
    }
    // Only the offsets count: two zones of one offset at this moment match.
    const QDateTime now = Clock::now();
    // The offsets are in seconds and include daylight saving time. A computer in London with a UTC
    // profile matches in January (0 and 0) and mismatches in July (3600 and 0).
    const bool matches = QTimeZone::systemTimeZone().offsetFromUtc(now) == m_provider->timeZone().offsetFromUtc(now);
    setImportantNotification(matches ? std::nullopt : std::optional(ImportantNotification::timezoneMismatch));
}

void TimeTrackerBannerView::checkForUpdate() {
    m_store->checkForUpdate();
}

void TimeTrackerBannerView::dismissScreenshotNotice() {
    m_store->markScreenshotNoticeRead();
}

BannerView::Level TimeTrackerBannerView::level(UpdateState state) {
    switch (state) {
    case UpdateState::normal:
        return BannerView::Level::info;
    case UpdateState::warning:
        return BannerView::Level::warning;
    case UpdateState::error:
        return BannerView::Level::error;
    }
    // Reached only by a value outside the three enumerators. With no default case, a compiler can
    // warn when a new enumerator is left out of the switch.
    return BannerView::Level::error;
}

TimeTrackerBannerView::UpdateState TimeTrackerBannerView::severity(ImportantNotification notification) {
    return notification == ImportantNotification::timezoneMismatch ? UpdateState::warning : UpdateState::error;
}

// Both ends of a range belong to it: 15 is normal, 16 and 30 are warnings, 31 is an error. A
// negative count fits neither range and so ends as an error too.
TimeTrackerBannerView::UpdateState TimeTrackerBannerView::updateStateForDays(int daysNeglected) {
    if (daysNeglected >= 0 && daysNeglected <= 15) {
        return UpdateState::normal;
    }
    if (daysNeglected >= 16 && daysNeglected <= 30) {
        return UpdateState::warning;
    }
    return UpdateState::error;
}

QString TimeTrackerBannerView::workspaceLockedTitle() const {
    // A provider that is gone counts as a user who is not an administrator, so the neutral text is
    // the fallback.
    if (!m_provider || !m_provider->isAdmin()) {
        return localized("Workspace locked. Contact your admin for more information.");
    }
    if (m_provider->wasRegionalEverAllowed()) {
        return localized(
            "Workspace locked due to being hosted on regional server. Please upgrade or switch workspace.");
    }
    return localized("Your subscription has expired.");
}

// Rebuilds even when the value is the same, so pointers taken from banners() must not be kept
// across a call.
void TimeTrackerBannerView::setImportantNotification(std::optional<ImportantNotification> notification) {
    m_importantNotification = notification;
    rebuild();
}

void TimeTrackerBannerView::setScreenshotMessage(std::optional<QString> message) {
    m_screenshotMessage = std::move(message);
    rebuild();
}

void TimeTrackerBannerView::setUpdateState(std::optional<UpdateState> state) {
    m_updateState = state;
    rebuild();
}

QList<BannerView *> TimeTrackerBannerView::banners() const {
    return m_banners;
}

// May run from inside a banner's own callback: closing the update notice calls setUpdateState(),
// which comes here while that banner's function is still executing. Hence deleteLater() and not
// delete. Deletion then waits for the event loop, so the banner is taken out of the layout and
// hidden at once.
void TimeTrackerBannerView::rebuild() {
    for (BannerView *banner : std::as_const(m_banners)) {
        m_stack->removeWidget(banner);
        banner->hide();
        banner->deleteLater();
    }
    m_banners.clear();
    const auto add = [this](BannerView *banner) {
        m_stack->addWidget(banner);
        m_banners.append(banner);
    };
    // The order of the three blocks is the order on screen, as each banner is appended below the
    // one before.
    if (m_importantNotification) {
        // Two steps lead to the colour level: a time-zone mismatch becomes UpdateState::warning
        // and then Level::warning, while the other two become error in both.
        const BannerView::Level bannerLevel = level(severity(*m_importantNotification));
        switch (*m_importantNotification) {
        case ImportantNotification::noInternet:
            add(new BannerView(localized("No internet connection"), std::nullopt, bannerLevel, {}, this));
            break;
        case ImportantNotification::workspaceLockedOnRegion:
            add(new BannerView(workspaceLockedTitle(), std::nullopt, bannerLevel, {}, this));
            break;
        case ImportantNotification::timezoneMismatch:
            add(new BannerView(localized("Timezone mismatch"),
                               BannerView::Button{localized("Click here to change timezone"),
                                                  [this] {
                                                      if (m_shell) {
                                                          m_shell->openAccountPreferences();
                                                      }
                                                  }},
                               bannerLevel, {}, this));
            break;
        }
    }
    if (m_screenshotMessage) {
        add(new BannerView(
            *m_screenshotMessage, std::nullopt, BannerView::Level::warning, [this] { dismissScreenshotNotice(); },
            this));
    }
    if (m_updateState) {
        // Stays empty for the error state, so that banner is given nothing to run on closing. For
        // normal and warning, closing only clears the stored state; a later check can set it
        // again.
        std::function<void()> close;
        if (*m_updateState != UpdateState::error) {
            close = [this] { setUpdateState(std::nullopt); };
        }
        add(new BannerView(localized("New version is available"),
                           BannerView::Button{localized("Update now"),
                                              [this] {
                                                  if (m_shell) {
                                                      m_shell->updateNow();
                                                  }
                                              }},
                           level(*m_updateState), std::move(close), this));
    }
    // The space below belongs to the strip itself and is dropped without banners, so that an empty
    // strip leaves no gap.
    m_stack->setContentsMargins(0, 0, 0, m_banners.isEmpty() ? 0 : bottomSpace);
}

} // namespace hv
