#include "Scenes/Preferences/General/PreferencesGeneralShortcutSection.h"

#include "ExtensionsAndHelpers/AppSharedData.h"
#include "ExtensionsAndHelpers/Extensions/StringFormat.h"
#include "ExtensionsAndHelpers/GlobalKeybindPreferences.h"
#include "ExtensionsAndHelpers/Localization.h"
#include "ExtensionsAndHelpers/NotificationCenter.h"
#include "ExtensionsAndHelpers/NotificationNames.h"
#include "ExtensionsAndHelpers/UserDefaults.h"
#include "Scenes/_Components/AccessibleControls.h"
#include "Scenes/_Components/ControlTheme.h"
#include "Scenes/_Components/GroupBoxRow.h"
#include "Scenes/_Components/InfoPopover.h"
#include "Scenes/_Components/PopoverInfoButton.h"
#include "Scenes/_Components/TogglePreferenceStyle.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

#include <utility>

namespace hv {

namespace {

using Shortcut = PreferencesGeneralShortcutSection::Shortcut;

std::optional<GlobalKeybindPreferences> storedKeybind(Shortcut shortcut) {
    const UserDefaults &defaults = UserDefaults::shared();
    return shortcut == Shortcut::startStopTimer ? defaults.startStopTimerGlobalShortcutKeybind()
                                                : defaults.showHideAppGlobalShortcutKeybind();
}

void storeKeybind(Shortcut shortcut, const std::optional<GlobalKeybindPreferences> &keybind) {
    UserDefaults &defaults = UserDefaults::shared();
    if (shortcut == Shortcut::startStopTimer) {
        defaults.setStartStopTimerGlobalShortcutKeybind(keybind);
    } else {
        defaults.setShowHideAppGlobalShortcutKeybind(keybind);
    }
}

std::optional<QString> storedText(Shortcut shortcut) {
    const std::optional<GlobalKeybindPreferences> keybind = storedKeybind(shortcut);
    return keybind ? std::optional(keybind->description()) : std::nullopt;
}

bool switchValue(Shortcut shortcut) {
    return shortcut == Shortcut::startStopTimer ? AppSharedData::startStopTimerGlobalShortcut()
                                                : AppSharedData::showHideAppGlobalShortcut();
}

void setSwitchValue(Shortcut shortcut, bool on) {
    if (shortcut == Shortcut::startStopTimer) {
        AppSharedData::setStartStopTimerGlobalShortcut(on);
    } else {
        AppSharedData::setShowHideAppGlobalShortcut(on);
    }
}

// Keys that only change what another key means: held while the combination is pressed, they are no shortcut of
// their own.
bool isModifierKey(int key) {
    switch (key) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Meta:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_Super_L:
    case Qt::Key_Super_R:
    case Qt::Key_Hyper_L:
    case Qt::Key_Hyper_R:
    case Qt::Key_CapsLock:
    case Qt::Key_NumLock:
    case Qt::Key_ScrollLock:
    case Qt::Key_Mode_switch:
        return true;
    default:
        return false;
    }
}

// The base style leaves a bordered button's title a few pixels from its border; the title keeps clear of it, at
// any length a recorded shortcut gives it.
class BorderedButton final : public QPushButton {
public:
    using QPushButton::QPushButton;

    static constexpr int titleInset = 12;

    QSize sizeHint() const override {
        return QPushButton::sizeHint().expandedTo(QSize(fontMetrics().horizontalAdvance(text()) + 2 * titleInset, 0));
    }
};

} // namespace

PreferencesGeneralShortcutSection::PreferencesGeneralShortcutSection(PreferencesShell shell, QWidget *parent)
    : GroupBoxSection(Qt::AlignHCenter, parent), m_shell(std::move(shell)) {
    addChild(
        new GroupBoxRow(GroupBoxRow::Horizontal{}, GroupBoxRow::Title::key(QStringLiteral("Set shortcuts")),
                        GroupBoxRow::Title::key(QStringLiteral("Set keyboard shortcuts for quick access.")), false,
                        PopoverInfoButton::withKey(QStringLiteral("preferences.general.shortcuts.popup.description"))));
    for (Row &row : m_rows) {
        row.enabled = switchValue(row.shortcut);
        row.text = storedText(row.shortcut);
        const QString title = row.shortcut == Shortcut::startStopTimer ? QStringLiteral("Start/Stop Hourvane timer")
                                                                       : QStringLiteral("Hide/Show Hourvane app");
        QWidget *controls = makeControls(row);
        // Two controls share the row's painted title: the switch reads it as its name, the button as what it
        // sets, with the recorded keys as its description.
        row.toggle->setAccessibleName(localized(title));
        row.button->setAccessibleName(stringWithFormat(localized("Set shortcut for {row}"), {localized(title)}));
        addChild(
            new GroupBoxRow(GroupBoxRow::Horizontal{}, GroupBoxRow::Title::key(title), std::nullopt, false, controls));
    }
    m_unavailableNote = new QLabel(localized("Global shortcuts cannot be used in this desktop session: it neither "
                                             "lets programs take keys nor offers shortcuts through its portal."),
                                   this);
    m_unavailableNote->setTextFormat(Qt::PlainText);
    m_unavailableNote->setWordWrap(true);
    m_unavailableNote->setFont(controlTheme::systemFont(11));
    controlTheme::follow(m_unavailableNote, [note = m_unavailableNote] {
        QPalette palette = note->palette();
        palette.setColor(QPalette::WindowText, controlTheme::secondaryLabel());
        note->setPalette(palette);
    });
    addChild(m_unavailableNote);
    if (m_shell.watchGlobalShortcutsAvailability) {
        m_shell.watchGlobalShortcutsAvailability(this, [this] { showAvailability(); });
    }
    showAvailability();
    NotificationCenter::defaultCenter().addObserver(this, NotificationName::preferencesWindowKeydownEvent,
                                                    [this](const Notification &n) { keyDown(n); });
}

QWidget *PreferencesGeneralShortcutSection::makeControls(Row &row) {
    auto *controls = new QWidget();
    auto *line = new QHBoxLayout(controls);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(32);
    row.button = new BorderedButton(controls);
    // A click leaves the keyboard where it was, so that the next key press is the shortcut, not the button's.
    row.button->setFocusPolicy(Qt::TabFocus);
    row.button->setAutoDefault(false);
    row.button->setCheckable(true);
    // It stays in while it records, as a push button held down: not a box to tick.
    accessibility::setRole(row.button, QAccessible::Button);
    row.toggle = new TogglePreferenceStyle(controls);
    row.toggle->setChecked(row.enabled);
    line->addWidget(row.button, 0, Qt::AlignVCenter);
    line->addWidget(row.toggle, 0, Qt::AlignVCenter);
    const Shortcut shortcut = row.shortcut;
    connect(row.button, &QPushButton::clicked, this, [this, shortcut] { buttonPressed(this->row(shortcut)); });
    connect(row.toggle, &QAbstractButton::toggled, this,
            [this, shortcut](bool on) { switchChanged(this->row(shortcut), on); });
    return controls;
}

void PreferencesGeneralShortcutSection::showAvailability() {
    m_served = !m_shell.canServeGlobalShortcuts || m_shell.canServeGlobalShortcuts();
    m_unavailableNote->setVisible(!m_served);
    for (Row &row : m_rows) {
        // Nothing is recorded where nothing could serve it.
        row.listening = row.listening && m_served;
        showRow(row);
    }
}

void PreferencesGeneralShortcutSection::showRow(Row &row) {
    row.button->setText(row.text.value_or(localized("Set shortcut")));
    row.button->setAccessibleDescription(row.text.value_or(QString()));
    row.button->setEnabled(row.enabled && m_served);
    // A listening row shows its button pressed in.
    row.button->setChecked(row.listening);
}

void PreferencesGeneralShortcutSection::buttonPressed(Row &row) {
    if (row.listening) {
        row.text = storedText(row.shortcut);
        row.listening = false;
        row.before.reset();
    } else {
        if (m_shell.releaseHotKey) {
            m_shell.releaseHotKey(row.shortcut);
        }
        row.before = storedKeybind(row.shortcut);
        storeKeybind(row.shortcut, std::nullopt);
        row.text.reset();
        row.listening = true;
    }
    showRow(row);
}

void PreferencesGeneralShortcutSection::switchChanged(Row &row, bool on) {
    row.enabled = on;
    setSwitchValue(row.shortcut, on);
    showRow(row);
}

void PreferencesGeneralShortcutSection::keyDown(const Notification &notification) {
    const auto *event = dynamic_cast<const QKeyEvent *>(notification.object.value<QEvent *>());
    if (!event) {
        return;
    }
    for (Row &row : m_rows) {
        if (row.listening && m_served) {
            if (event->key() == Qt::Key_Escape && !(event->modifiers() & ~Qt::KeypadModifier)) {
                cancelRecording(row);
            } else if (!isModifierKey(event->key())) {
                record(row, *event);
            }
            return;
        }
    }
}

void PreferencesGeneralShortcutSection::cancelRecording(Row &row) {
    row.listening = false;
    const std::optional<GlobalKeybindPreferences> before = std::exchange(row.before, std::nullopt);
    storeKeybind(row.shortcut, before);
    row.text = before ? std::optional(before->description()) : std::nullopt;
    if (m_shell.registerHotKey && before && row.enabled) {
        m_shell.registerHotKey(row.shortcut, *before);
    }
    showRow(row);
}

void PreferencesGeneralShortcutSection::record(Row &row, const QKeyEvent &event) {
    row.listening = false;
    row.before.reset();
    const std::optional<GlobalKeybindPreferences> keybind = GlobalKeybindPreferences::fromEvent(event);
    if (keybind) {
        storeKeybind(row.shortcut, keybind);
        row.text = keybind->description();
        // A switch that reads off never leaves a working shortcut: switching on registers the stored one.
        if (m_shell.registerHotKey && row.enabled) {
            m_shell.registerHotKey(row.shortcut, *keybind);
        }
    }
    showRow(row);
}

} // namespace hv
