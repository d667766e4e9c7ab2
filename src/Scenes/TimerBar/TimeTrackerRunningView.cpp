/*
 * Turns clicks, shortcuts and app notifications into requests to start, stop, discard or edit an
 * entry. The handlers decide from the store or the running entry manager and then call an
 * operation or set the popover; they leave the controls alone, because a change of the store comes
 * back through stateChanged to applyState. The store's disabled flag locks the card and makes the
 * notification handlers drop their requests. The card and its shadow are painted from a cached
 * pixmap.
 */
#include "Scenes/TimerBar/TimeTrackerRunningView.h"

#include "Data/DataProvider.h"
#include "ExtensionsAndHelpers/AlertService.h"
#include "ExtensionsAndHelpers/AppSharedData.h"
#include "ExtensionsAndHelpers/Extensions/Color.h"
#include "ExtensionsAndHelpers/Localization.h"
#include "ExtensionsAndHelpers/NotificationCenter.h"
#include "ExtensionsAndHelpers/NotificationNames.h"
#include "Scenes/TimerBar/CardShadow.h"
#include "Scenes/TimerBar/TimeTrackerRunningButton.h"
#include "Scenes/TimerBar/TimeTrackerRunningDescriptionDropdownView.h"
#include "Scenes/_Components/HourvaneBaseTextField.h"
#include "Services/RunningTimeEntryManager.h"

#include <QApplication>
#include <QLinearGradient>
#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>

#include <utility>

namespace hv {

namespace {

// The card's gradient, "time-tracker-running-background-gradient-top" to "-bottom".
QColor gradientTop() {
    return themed(QColor(0xFF, 0xFF, 0xFF), QColor(0x3A, 0x3A, 0x3D));
}

QColor gradientBottom() {
    return themed(QColor(0xF4, 0xF5, 0xF8), QColor(0x2B, 0x2B, 0x2E));
}

} // namespace

// The provider and the store are held by reference and must outlive the bar. The controls are
// built before the signals are connected, since the handlers use m_card and its children without a
// null check.
TimeTrackerRunningView::TimeTrackerRunningView(DataProvider &provider, Store &store,
                                               Binding<std::optional<PopoverEntryItem>> popover,
                                               Binding<bool> isCompact, bool isBillableEnabled, bool forceTimer,
                                               bool isBreakModeEnabled, std::function<void()> open,
                                               std::function<void()> reload, QWidget *parent)
    : QWidget(parent), m_provider(provider), m_store(store), m_popover(std::move(popover)),
      m_isCompact(std::move(isCompact)), m_isBillableEnabled(isBillableEnabled), m_forceTimer(forceTimer),
      m_isBreakModeEnabled(isBreakModeEnabled), m_open(std::move(open)), m_reload(std::move(reload)),
      m_wasRunning(store.state().isRunning()) {
    buildControls();
    connect(&m_store, &Store::stateChanged, this, &TimeTrackerRunningView::applyState);
    connect(&m_store, &Store::isDisabledChanged, this, [this](bool disabled) {
        // The card turns off while a start or stop runs, which takes the keyboard out of it; it comes back after,
        // to the stop button while the entry runs and to the field otherwise.
        if (disabled) {
            // Read before the card is disabled, because disabling it moves the focus away. The
            // "or" keeps an earlier yes if the signal comes again while the card is already off.
            m_keyboardInCard = m_keyboardInCard || m_card->isAncestorOf(QApplication::focusWidget());
        }
        m_card->setEnabled(!disabled);
        showWhatTheBarWaitsFor(disabled);
        // The exchange clears the flag whether or not the focus moves, so one lock restores the
        // keyboard once at most. If the focus is already back inside the card, it stays where it
        // is.
        if (!disabled && std::exchange(m_keyboardInCard, false) && !m_card->isAncestorOf(QApplication::focusWidget())) {
            QWidget *target =
                m_store.state().isRunning() ? static_cast<QWidget *>(m_startStopButton) : m_descriptionField->field();
            target->setFocus(Qt::OtherFocusReason);
            // While the entry runs the focus rests on the stop button; this flag makes applyState
            // hand it to the field when the entry ends.
            m_restoreFieldFocus = m_store.state().isRunning();
        }
    });
    // The signal reports later changes alone, so a store that is already disabled has to be taken
    // into account here.
    m_card->setEnabled(!m_store.isDisabled());
    showWhatTheBarWaitsFor(m_store.isDisabled());
    observeOperations();
    observeNotifications();
}

// A change of the running entry that the server is slow to answer keeps the bar off for up to the request's
// time-out; the pointer over it then tells why.
void TimeTrackerRunningView::showWhatTheBarWaitsFor(bool disabled) {
    m_card->setToolTip(disabled ? localized("Waiting for the server to answer…") : QString());
}

TimeTrackerRunningView::~TimeTrackerRunningView() = default;

void TimeTrackerRunningView::observeNotifications() {
    NotificationCenter &center = NotificationCenter::defaultCenter();
    center.addObserver(this, NotificationName::appDidFinishLaunching,
                       [this](const Notification &) { autoStartOnLaunch(); });
    // The counter's tick does not touch the label directly: it asks the store to refresh, and the
    // new time arrives through applyState.
    center.addObserver(this, NotificationName::EntryCounterFiredNotification,
                       [this](const Notification &) { m_store.refreshState(); });
    center.addObserver(this, NotificationName::refreshUI, [this](const Notification &) { m_store.refreshState(); });
    center.addObserver(this, NotificationName::newEntryClicked, [this](const Notification &) {
        // openNewManualEntry has no busy check of its own, unlike toggleTimer and confirmDiscard,
        // so it is made here.
        if (!isBusy()) {
            openNewManualEntry(std::nullopt, false);
        }
    });
    center.addObserver(this, NotificationName::startTimerClicked, [this](const Notification &) { toggleTimer(); });
    center.addObserver(this, NotificationName::discardTimerClicked, [this](const Notification &) { confirmDiscard(); });
}

// In an idle bar applyState refreshes the field after the change. While an entry runs the field is
// left alone, and the text is cleared when that entry ends.
void TimeTrackerRunningView::setDescription(const QString &description) {
    m_description = description;
    applyState();
}

void TimeTrackerRunningView::setForceTimer(bool forceTimer) {
    if (m_forceTimer == forceTimer) {
        return;
    }
    m_forceTimer = forceTimer;
    const TimeTrackerRunningState &state = m_store.state();
    // An idle bar in manual mode would be left in a mode that columnRoles no longer offers, so it
    // goes back to the timer. A running entry is not interrupted; then just the buttons are
    // brought up to date.
    if (forceTimer && !state.isRunning() && state.mode() == TimeTrackerRunningMode::manual) {
        m_store.setState(TimeTrackerRunningState::default_(TimeTrackerRunningMode::timer));
    } else {
        applyStateButtons();
    }
}

void TimeTrackerRunningView::setBreakModeEnabled(bool enabled) {
    if (m_isBreakModeEnabled == enabled) {
        return;
    }
    m_isBreakModeEnabled = enabled;
    const TimeTrackerRunningState &state = m_store.state();
    // The same rule as for the forced timer: an idle bar leaves break mode when that mode is
    // withdrawn, while a running break goes on.
    if (!enabled && !state.isRunning() && state.mode() == TimeTrackerRunningMode::break_) {
        m_store.setState(TimeTrackerRunningState::default_(TimeTrackerRunningMode::timer));
    } else {
        applyStateButtons();
    }
}

void TimeTrackerRunningView::compactDidChange() {
    applyCompact();
}

void TimeTrackerRunningView::autoStartOnLaunch() {
    if (isBusy()) {
        return;
    }
    // An entry may already be running at launch, so the manager is asked before a new one is
    // started.
    if (AppSharedData::shouldStartTimerOnAppStart() && !runningTimeEntryManager(m_provider).isRunning()) {
        onStart(TimeTrackerRunningMode::timer, std::nullopt);
    }
}

// The decision rests on the manager, not on what the bar shows: the command always starts a regular entry.
void TimeTrackerRunningView::toggleTimer() {
    if (isBusy()) {
        return;
    }
    if (runningTimeEntryManager(m_provider).isRunning()) {
        onStop(m_store.mode());
    } else {
        onStart(TimeTrackerRunningMode::timer, std::nullopt);
    }
}

void TimeTrackerRunningView::confirmDiscard() {
    if (isBusy()) {
        return;
    }
    // The bar may be destroyed while the alert is open; the guarded pointer is then null and the
    // answer does nothing.
    const QPointer<TimeTrackerRunningView> self(this);
    AlertService::shared().show(localized("Discard time entry"),
                                localized("Are you sure you want to discard this time entry?"),
                                AlertService::Action::ok([self] {
                                    if (self) {
                                        self->onDiscard();
                                    }
                                }),
                                AlertService::Action::cancel(), std::nullopt, AlertStyle::warning);
}

void TimeTrackerRunningView::openNewManualEntry(const std::optional<Autocomplete> &autocomplete, bool focusProject) {
    if (m_popover.get()) {
        m_popover.set(std::nullopt);
        return;
    }
    // The description is read on the next line, so text still held by the field has to reach
    // m_description first.
    m_descriptionField->writeText();
    // The popover was found empty above, so the same check inside openEntryPopover does not close
    // anything.
    openEntryPopover(m_provider.makeTimerEntry(m_description, autocomplete, false), focusProject, true);
}

void TimeTrackerRunningView::openEntryPopover(const TimeEntry &entry, bool focusProject, bool isNew) {
    if (m_popover.get()) {
        m_popover.set(std::nullopt);
        return;
    }
    std::function<void()> onSave;
    // An existing entry gets an empty callback, so saving it leaves the text typed in the bar
    // untouched.
    if (isNew) {
        // The text typed for the new entry is done with once the editor has saved it.
        onSave = [self = QPointer(this)] {
            if (self) {
                self->setDescription(QString());
            }
        };
    }
    m_popover.set(PopoverEntryItem(entry, focusProject, isNew, std::move(onSave)));
}

void TimeTrackerRunningView::onSuggestionSelected(const std::optional<Autocomplete> &autocomplete) {
    const TimeTrackerRunningMode mode = m_store.mode();
    // In manual mode the suggestion fills a new entry in the editor; in the timer and break modes
    // it starts an entry at once.
    if (mode == TimeTrackerRunningMode::manual) {
        openNewManualEntry(autocomplete, false);
    } else {
        onStart(mode, autocomplete);
    }
}

void TimeTrackerRunningView::onStartStopClick() {
    const TimeTrackerRunningState &state = m_store.state();
    if (state.isRunning()) {
        onStop(state.mode());
    } else if (state.mode() == TimeTrackerRunningMode::manual) {
        openNewManualEntry(std::nullopt, false);
    } else {
        onStart(state.mode(), std::nullopt);
    }
}

// With an entry running, the editor opens on its project; in idle manual mode a new entry opens
// the same way. An idle timer or break bar ignores the click. The store and the manager are
// separate sources, so a running state without an entry in the manager also does nothing.
void TimeTrackerRunningView::onProjectClick() {
    const TimeTrackerRunningState &state = m_store.state();
    const std::optional<TimeEntry> &running = runningTimeEntryManager(m_provider).entry();
    if (state.isRunning()) {
        if (running) {
            openEntryPopover(*running, true, false);
        }
    } else if (state.mode() == TimeTrackerRunningMode::manual) {
        openNewManualEntry(std::nullopt, true);
    }
}

void TimeTrackerRunningView::onEntryRowTap() {
    // The condition tests whether the optional holds an entry, so a tap on an idle bar has no
    // effect.
    if (const std::optional<TimeEntry> &running = runningTimeEntryManager(m_provider).entry()) {
        openEntryPopover(*running, false, false);
    }
}

void TimeTrackerRunningView::selectMode(TimeTrackerRunningMode mode) {
    // The buttons and the placeholder follow through stateChanged, so nothing is redrawn here.
    m_store.setState(TimeTrackerRunningState::default_(mode));
}

void TimeTrackerRunningView::toggleCompact() {
    m_isCompact.set(!m_isCompact.get());
    // The bar lays itself out after its own write; compactDidChange serves changes made by the
    // screen.
    applyCompact();
}

void TimeTrackerRunningView::paintEvent(QPaintEvent *event) {
    const qreal ratio = devicePixelRatioF();
    // The pixmap is drawn again when its size, the scale, the card's place or the theme differs.
    // The size test works because drawnBackground multiplies by the ratio in the same way and so
    // rounds alike. The top colour alone stands for the theme, as both gradient colours change
    // with it.
    if (m_background.size() != size() * ratio || m_background.devicePixelRatio() != ratio ||
        m_backgroundCard != m_card->geometry() || m_backgroundTop != gradientTop()) {
        m_background = drawnBackground();
        m_backgroundCard = m_card->geometry();
        m_backgroundTop = gradientTop();
    }
    QPainter painter(this);
    const QRect area = event->rect();
    // The source rectangle is in the pixmap's own pixels: at a ratio of 2, an area at (10, 0) of
    // 50 by 20 points is read from (20, 0) with 100 by 40 pixels. Aligning it outwards keeps
    // partly covered pixels at fractional scales.
    painter.drawPixmap(area, m_background,
                       QRectF(QPointF(area.topLeft()) * ratio, QSizeF(area.size()) * ratio).toAlignedRect());
}

QPixmap TimeTrackerRunningView::drawnBackground() const {
    const qreal ratio = devicePixelRatioF();
    QPixmap pixmap(size() * ratio);
    pixmap.setDevicePixelRatio(ratio);
    // A new pixmap has undefined contents, and the margins around the card must stay see-through.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    // Moved down, as light from above would cast it.
    CardShadow{.cornerRadius = cornerRadius, .rings = 10}.paint(painter, m_card->geometry().translated(0, 4), ratio);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF card(m_card->geometry());
    // The gradient runs over the card's height and not the widget's, so the shadow margins do not
    // shift its colours.
    QLinearGradient gradient(card.topLeft(), card.bottomLeft());
    gradient.setColorAt(0, gradientTop());
    gradient.setColorAt(1, gradientBottom());
    QPainterPath path;
    path.addRoundedRect(card, cornerRadius, cornerRadius);
    painter.fillPath(path, gradient);
    return pixmap;
}

} // namespace hv
