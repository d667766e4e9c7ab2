#pragma once

#include "ExtensionsAndHelpers/GlobalKeybindPreferences.h"
#include "Scenes/Preferences/PreferencesShell.h"
#include "Scenes/_Components/GroupBoxSection.h"

#include <QString>

#include <array>
#include <optional>

class QAbstractButton;
class QKeyEvent;
class QLabel;
class QPushButton;

namespace hv {

struct Notification;

// The two system-wide shortcuts of the General tab, each a row with a recorder button and a switch. Pressing the
// button of an idle row releases the row's hot key, forgets its recorded key and listens; the key presses the
// preferences window forwards are recorded for the first listening row (start/stop before show/hide): a modifier
// alone goes on listening, and the first other key is taken with the modifiers held then, stored, shown and
// registered. Escape ends the recording and gives the row back the shortcut it had. Pressing the button of a
// listening row ends it without a shortcut, which is how one is cleared.
// The switch stores its preference, whose setter has the application register or release the shortcut; a row
// whose switch is off registers nothing, so a recording made while off acts once the switch is turned on. Where
// the session can serve no global shortcut, a line says so and the buttons record nothing.
class PreferencesGeneralShortcutSection final : public GroupBoxSection {
    Q_OBJECT
public:
    using Shortcut = PreferencesShell::GlobalShortcut;

    explicit PreferencesGeneralShortcutSection(PreferencesShell shell, QWidget *parent = nullptr);

    QPushButton *recorderButton(Shortcut shortcut) const { return row(shortcut).button; }
    QAbstractButton *toggle(Shortcut shortcut) const { return row(shortcut).toggle; }
    bool isListening(Shortcut shortcut) const { return row(shortcut).listening; }
    // Shown, with the recorder buttons disabled, where the session can serve no global shortcut.
    QLabel *unavailableNote() const { return m_unavailableNote; }

private:
    struct Row {
        explicit Row(Shortcut of) : shortcut(of) {}
        Shortcut shortcut;
        bool enabled = false;
        std::optional<QString> text;
        bool listening = false;
        // What the row held when the recording began, for an Escape to give back.
        std::optional<GlobalKeybindPreferences> before;
        QPushButton *button = nullptr;
        QAbstractButton *toggle = nullptr;
    };

    Row &row(Shortcut shortcut) { return m_rows[std::size_t(shortcut)]; }
    const Row &row(Shortcut shortcut) const { return m_rows[std::size_t(shortcut)]; }
    QWidget *makeControls(Row &row);
    void buttonPressed(Row &row);
    void switchChanged(Row &row, bool on);
    void keyDown(const Notification &notification);
    void record(Row &row, const QKeyEvent &event);
    void cancelRecording(Row &row);
    void showRow(Row &row);
    void showAvailability();

    PreferencesShell m_shell;
    std::array<Row, 2> m_rows{Row(Shortcut::startStopTimer), Row(Shortcut::showHideApp)};
    QLabel *m_unavailableNote = nullptr;
    bool m_served = true;
};

} // namespace hv
