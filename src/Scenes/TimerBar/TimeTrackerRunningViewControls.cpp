/*
 * Builds the bar's controls once and afterwards only updates, shows or hides them. buildControls
 * wires each control to a handler of the view and ends with a first pass of applyCompact and
 * applyState. From then on applyState follows the store, applyCompact follows the compact flag,
 * and both finish in applyStateButtons, which shows the roles that columnRoles works out. The
 * hidden flags of the widgets serve as state: applyState reads the field's flag to detect a start
 * or an end, and stateButtonRoles reports from them.
 */
#include "Scenes/TimerBar/TimeTrackerRunningButton.h"
#include "Scenes/TimerBar/TimeTrackerRunningDescriptionDropdownView.h"
#include "Scenes/TimerBar/TimeTrackerRunningDescriptionText.h"
#include "Scenes/TimerBar/TimeTrackerRunningProjectButton.h"
#include "Scenes/TimerBar/TimeTrackerRunningView.h"

#include "Data/DataProvider.h"
#include "ExtensionsAndHelpers/Extensions/String.h"
#include "Scenes/_Components/ControlTheme.h"
#include "Scenes/_Components/HourvaneBaseTextField.h"

#include <QBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QShortcut>

#include <cmath>
#include <utility>

namespace hv {

namespace {

using Role = TimeTrackerRunningStateButton::Role;

// The leading part of the card: a click anywhere on it that no control takes is the row's tap.
class EntryRow final : public QWidget {
public:
    EntryRow(std::function<void()> tap, QWidget *parent) : QWidget(parent), m_tap(std::move(tap)) {}

protected:
    // Accepting the press makes this widget receive the release; by default a plain widget passes
    // the press on to its parent.
    void mousePressEvent(QMouseEvent *event) override { event->accept(); }
    void mouseReleaseEvent(QMouseEvent *event) override {
        // A release outside the row cancels the tap, as with an ordinary button.
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
            m_tap();
        }
    }

private:
    std::function<void()> m_tap;
};

// The roles without a mode of their own end up at timer. The discard button never gets here,
// because its action is chosen before the call.
TimeTrackerRunningMode modeOf(Role role) {
    switch (role) {
    case Role::break_:
        return TimeTrackerRunningMode::break_;
    case Role::manual:
        return TimeTrackerRunningMode::manual;
    default:
        return TimeTrackerRunningMode::timer;
    }
}

void setForeground(QWidget *widget, const QColor &color) {
    QPalette colors = widget->palette();
    // The card is disabled during each start and stop, so the disabled group needs its own colour:
    // 60 percent of the given alpha, which turns 0.5 into 0.3.
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        colors.setColor(group, QPalette::WindowText, color);
    }
    QColor disabled = color;
    disabled.setAlphaF(color.alphaF() * 0.6f);
    colors.setColor(QPalette::Disabled, QPalette::WindowText, disabled);
    widget->setPalette(colors);
}

} // namespace

// Runs once, from the constructor. The widgets have parents in the bar, so Qt deletes them with
// it.
void TimeTrackerRunningView::buildControls() {
    setAttribute(Qt::WA_Hover);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(shadowMargins);
    m_card = new QWidget(this);
    outer->addWidget(m_card);

    m_cardLayout = new QHBoxLayout(m_card);
    m_entryRow = new EntryRow([this] { onEntryRowTap(); }, m_card);
    auto *rowLayout = new QHBoxLayout(m_entryRow);
    rowLayout->setContentsMargins(0, 0, 0, 0);
    rowLayout->setSpacing(8);

    // A plain QBoxLayout, because applyCompact turns its direction between stacked and side by
    // side.
    m_entryFields = new QBoxLayout(QBoxLayout::TopToBottom);
    m_entryFields->setSpacing(8);
    auto *descriptionBox = new QHBoxLayout();
    descriptionBox->setContentsMargins(0, 0, 0, 0);
    // The field reads and writes m_description through the binding, so the bar holds the one copy
    // that the handlers use.
    m_descriptionField = new TimeTrackerRunningDescriptionDropdownView(
        m_provider, placeholder(m_store.mode()),
        Binding<QString>([this] { return m_description; }, [this](const QString &text) { m_description = text; }),
        [this](const std::optional<Autocomplete> &autocomplete) { onSuggestionSelected(autocomplete); }, m_entryRow);
    m_descriptionText = new TimeTrackerRunningDescriptionText([this] { onEntryRowTap(); }, m_entryRow);
    m_descriptionText->setFont(controlTheme::systemFont(14));
    // The field and the text take turns in the same place; equal heights keep the row from jumping
    // when an entry starts or ends.
    m_descriptionText->setFixedHeight(m_descriptionField->sizeHint().height());
    // The idle arrangement, field shown and text hidden, is what applyState's comparison starts
    // from.
    m_descriptionText->hide();
    descriptionBox->addWidget(m_descriptionField, 1);
    descriptionBox->addWidget(m_descriptionText, 1);
    m_entryFields->addLayout(descriptionBox, 3);
    m_projectButton = new TimeTrackerRunningProjectButton(
        std::nullopt, std::nullopt, [this] { onProjectClick(); }, [this] { return m_provider.projectLabel(); },
        m_entryRow);
    m_entryFields->addWidget(m_projectButton, 0, Qt::AlignLeft | Qt::AlignVCenter);
    rowLayout->addLayout(m_entryFields, 1);

    m_elapsedTimeText = new QLabel(m_entryRow);
    m_elapsedTimeText->setTextFormat(Qt::PlainText);
    m_elapsedTimeText->setFont(controlTheme::systemFont(elapsedTimeFontSize));
    m_elapsedTimeText->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    rowLayout->addWidget(m_elapsedTimeText, 0, Qt::AlignVCenter);
    m_cardLayout->addWidget(m_entryRow, 1);

    auto *controls = new QHBoxLayout();
    controls->setSpacing(8);
    m_startStopButton = new TimeTrackerRunningButton(
        m_store.state(), m_isCompact.get(), [this] { onStartStopClick(); }, m_card);
    controls->addWidget(m_startStopButton, 0, Qt::AlignVCenter);
    m_expandButton = new TimeTrackerRunningStateButton(
        Role::compact, [this] { toggleCompact(); }, m_card);
    controls->addWidget(m_expandButton, 0, Qt::AlignVCenter);
    m_stateColumn = new QWidget(m_card);
    auto *column = new QVBoxLayout(m_stateColumn);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    // All four buttons are created here and later only hidden or shown. This order is their order
    // from top to bottom and also the one in which stateButtonRoles lists them.
    for (const Role role : {Role::timer, Role::manual, Role::break_, Role::discard}) {
        const auto action = [this, role] {
            if (role == Role::discard) {
                confirmDiscard();
            } else {
                selectMode(modeOf(role));
            }
        };
        auto *button = new TimeTrackerRunningStateButton(role, action, m_stateColumn);
        column->addWidget(button, 0, Qt::AlignCenter);
        m_stateButtons.append(button);
    }
    controls->addWidget(m_stateColumn, 0, Qt::AlignVCenter);
    m_cardLayout->addLayout(controls);

    // The tray menu's start/stop key works in the bar too, typing in its field: a start without the mouse.
    auto *startStop = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_R), this);
    // The key works while the focus is in the bar or one of its children, not in the whole window.
    startStop->setContext(Qt::WidgetWithChildrenShortcut);
    connect(startStop, &QShortcut::activated, this, [this] {
        if (!m_provider.isWorkspaceLocked()) {
            toggleTimer();
        }
    });

    // applyTheme uses both text widgets, so this has to come after they are created.
    controlTheme::follow(this, [this] { applyTheme(); });
    // Both calls touch the buttons, the column and the layouts, so they stay at the end.
    applyCompact();
    applyState();
}

void TimeTrackerRunningView::applyTheme() {
    setForeground(m_descriptionText, controlTheme::secondaryLabel());
    setForeground(m_elapsedTimeText, controlTheme::label());
    // The repaint lets paintEvent notice the new gradient colour and draw the cached background
    // again.
    update();
}

void TimeTrackerRunningView::applyState() {
    const TimeTrackerRunningState &state = m_store.state();
    const bool running = state.isRunning();
    // Only the step from running to idle clears the text. Clearing on every idle pass would wipe
    // what the user types, since setDescription and other store changes come through here too.
    if (m_wasRunning && !running) {
        m_description.clear();
    }
    m_wasRunning = running;
    if (const std::optional<TimeTrackerRunningState::RunningItem> &item = state.item()) {
        const TimeTrackerRunningMode shownMode =
            item->type == TimeEntryType::breakEntry ? TimeTrackerRunningMode::break_ : TimeTrackerRunningMode::timer;
        // An entry without a description shows the placeholder of its own type, so a running break
        // reads as a break.
        const QString text = item->description.value_or(placeholder(shownMode));
        m_descriptionText->setDescription(text);
        m_projectButton->setProject(item->project, item->task);
        applyElapsedTime(item->time);
    } else {
        m_descriptionField->refresh(placeholder(state.mode()));
        m_projectButton->setProject(std::nullopt, std::nullopt);
        applyElapsedTime(QStringLiteral("00:00:00"));
    }
    // The two values differ only when an entry has just started or ended, so ticks skip this
    // block. isHidden is used because isVisible would also be false while the window itself is not
    // shown.
    if (m_descriptionField->isHidden() != running) {
        // A start by Return takes the field away while the entry runs; the keyboard comes back to it after.
        if (running) {
            // Asked before the field is hidden, which would take the focus from it. If the card is
            // already disabled the field has lost the focus, and the handler of isDisabledChanged
            // restores the keyboard instead.
            m_restoreFieldFocus = m_descriptionField->field()->hasFocus();
            // Meanwhile the keyboard waits on the button that stops the entry, not nowhere.
            if (m_restoreFieldFocus) {
                m_startStopButton->setFocus(Qt::OtherFocusReason);
            }
        }
        m_descriptionField->setHidden(running);
        m_descriptionText->setVisible(running);
        // Done after the field is shown again, as a hidden widget cannot take the keyboard. The
        // exchange uses the request up.
        if (!running && std::exchange(m_restoreFieldFocus, false)) {
            m_descriptionField->field()->setFocus(Qt::OtherFocusReason);
        }
    }
    m_startStopButton->setMode(state);
    applyStateButtons();
}

// A tick changes the text every second; the width changes only when the text outgrows its step of 7 points, and
// is measured again only when the text's length changes: the digits of the interface's fonts share one width. The
// label's whole size is fixed, so that a tick repaints the label alone: a label whose height may follow its text
// lays the whole window out again at every tick.
void TimeTrackerRunningView::applyElapsedTime(const QString &time) {
    if (m_elapsedTimeText->text() == time) {
        return;
    }
    // Compared before setText replaces the old text. Going from 99:59:59 to 100:00:00 the length
    // grows from 8 to 9 and the width is measured; from 00:00:09 to 00:00:10 it is not.
    const bool lengthChanged = m_elapsedTimeText->text().size() != time.size();
    m_elapsedTimeText->setText(time);
    if (!lengthChanged) {
        return;
    }
    const int width = int(std::lround(textWidth(time, m_elapsedTimeText->font(), elapsedTimeStep)));
    // The layout may have given the label this width by chance; the minimum width tells whether it
    // has really been fixed.
    if (m_elapsedTimeText->width() != width || m_elapsedTimeText->minimumWidth() != width) {
        m_elapsedTimeText->setFixedSize(width, m_elapsedTimeText->sizeHint().height());
    }
}

// The heights fit the 28-point buttons: the compact 48 less two margins of 10 leaves 28 for one
// button, and the regular 84 less two margins of 12 leaves 60 for two with a gap of 4.
void TimeTrackerRunningView::applyCompact() {
    const bool compact = m_isCompact.get();
    const int height = compact ? compactHeight : regularHeight;
    const int vertical = compact ? compactVerticalMargin : regularVerticalMargin;
    // The compact strip is the card alone: its window is as high as the card, with no room for a shadow.
    const QMargins margins = compact ? QMargins() : shadowMargins;
    layout()->setContentsMargins(margins);
    m_card->setFixedHeight(height);
    // The bar's own height includes the margins, so the shadow has room outside the card.
    setFixedHeight(height + margins.top() + margins.bottom());
    m_cardLayout->setContentsMargins(sideMargin, vertical, sideMargin, vertical);
    m_cardLayout->setSpacing(compact ? compactSpacing : regularSpacing);
    m_entryFields->setDirection(compact ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
    // Side by side the two share the row, the description taking the larger part; stacked, the project line
    // takes the width of its text.
    m_projectButton->setSizePolicy(compact ? QSizePolicy::Ignored : QSizePolicy::Preferred, QSizePolicy::Fixed);
    // Against the description's stretch of 3, a row with 300 points to share gives 180 to the
    // description and 120 to the project.
    m_entryFields->setStretchFactor(m_projectButton, compact ? 2 : 0);
    m_startStopButton->setCompact(compact);
    // The compact flag also decides between the Expand button and the mode column.
    applyStateButtons();
}

// An idle bar offers the modes other than the present one, so two buttons at most: with breaks
// enabled and no forced timer, timer mode gives manual and break. With the timer forced and breaks
// enabled, timer mode gives break alone.
QList<Role> TimeTrackerRunningView::columnRoles() const {
    const TimeTrackerRunningState &state = m_store.state();
    if (state.isRunning()) {
        return {Role::discard};
    }
    // The timer is then the sole mode, so there is nothing to switch to.
    if (m_forceTimer && !m_isBreakModeEnabled) {
        return {};
    }
    QList<Role> roles;
    const TimeTrackerRunningMode mode = state.mode();
    if (mode != TimeTrackerRunningMode::timer) {
        roles.append(Role::timer);
    }
    if (!m_forceTimer && mode != TimeTrackerRunningMode::manual) {
        roles.append(Role::manual);
    }
    if (m_isBreakModeEnabled && mode != TimeTrackerRunningMode::break_) {
        roles.append(Role::break_);
    }
    return roles;
}

void TimeTrackerRunningView::applyStateButtons() {
    const bool compact = m_isCompact.get();
    // A compact bar gets an empty list, which hides the discard too while an entry runs.
    const QList<Role> roles = compact ? QList<Role>() : columnRoles();
    m_expandButton->setHidden(!compact);
    // An empty column is hidden as a whole, so that the layout keeps no gap for it.
    m_stateColumn->setHidden(roles.isEmpty());
    for (TimeTrackerRunningStateButton *button : std::as_const(m_stateButtons)) {
        button->setHidden(!roles.contains(button->role()));
    }
}

// Answers from the widgets and not from columnRoles, so it tells what was last applied. The hidden
// flags are valid even before the window is shown.
QList<Role> TimeTrackerRunningView::stateButtonRoles() const {
    if (!m_expandButton->isHidden()) {
        return {Role::compact};
    }
    QList<Role> roles;
    if (m_stateColumn->isHidden()) {
        return roles;
    }
    for (const TimeTrackerRunningStateButton *button : m_stateButtons) {
        if (!button->isHidden()) {
            roles.append(button->role());
        }
    }
    return roles;
}

TimeTrackerRunningStateButton *TimeTrackerRunningView::stateButton(Role role) const {
    if (role == Role::compact) {
        return m_expandButton;
    }
    for (TimeTrackerRunningStateButton *button : m_stateButtons) {
        if (button->role() == role) {
            return button;
        }
    }
    // Reached only for a role that has no button in the column.
    return nullptr;
}

} // namespace hv
