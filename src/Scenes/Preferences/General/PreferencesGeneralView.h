#pragma once

#include "ExtensionsAndHelpers/DurationStatusFormat.h"
#include "ExtensionsAndHelpers/GlobalSettings.h"
#include "Scenes/Preferences/PreferencesShell.h"
#include "Scenes/_Components/GroupBoxRow.h"

#include <QWidget>

#include <optional>

class QAbstractButton;
class QButtonGroup;

namespace hv {

class DataProvider;
class GroupBoxSection;
class PreferencesGeneralShortcutSection;

// The General tab: the global shortcuts, the taskbar entry and its running-timer icon, keeping the main window on
// top, starting at login, what the status item shows and the theme. The controls start from the stored values
// and store every change at once, applying it to the running application; a value changed elsewhere while the
// tab is open shows the next time the window opens.
class PreferencesGeneralView final : public QWidget {
    Q_OBJECT
public:
    enum class Theme { system, light, dark };

    PreferencesGeneralView(DataProvider &provider, PreferencesShell shell,
                           GlobalSettings::AppType appType = GlobalSettings::appType, QWidget *parent = nullptr);

    PreferencesGeneralShortcutSection *shortcutSection() const { return m_shortcuts; }
    // The row titled by that key; none when this edition has no such row.
    GroupBoxRow *row(const QString &titleKey) const;
    // The choice of the status item's time format, and of the theme; none or a value.
    std::optional<DurationStatusFormat> timerFormat() const;
    Theme theme() const;
    QAbstractButton *timerFormatChoice(DurationStatusFormat format) const;
    QAbstractButton *themeChoice(Theme theme) const;

private:
    QWidget *makeWindowSection();
    QWidget *makeStatusBarSection(DataProvider &provider, GlobalSettings::AppType appType);
    QWidget *makeThemeSection();
    GroupBoxRow *addRow(GroupBoxSection *section, const QString &titleKey, GroupBoxRow *row);
    GroupBoxRow *addToggleRow(GroupBoxSection *section, const QString &titleKey, bool isOn,
                              std::function<void(bool)> onChange, std::optional<QString> formatArgument = {});
    void dockChanged(bool on);
    void startAtLoginChanged(bool on);
    void themeChosen(Theme theme);

    PreferencesShell m_shell;
    PreferencesGeneralShortcutSection *m_shortcuts = nullptr;
    QList<std::pair<QString, GroupBoxRow *>> m_rows;
    QButtonGroup *m_timerFormats = nullptr;
    QButtonGroup *m_themes = nullptr;
};

} // namespace hv
