#pragma once

#include "ExtensionsAndHelpers/GlobalSettings.h"
#include "Scenes/Preferences/Preferences.h"
#include "Scenes/Preferences/PreferencesShell.h"

#include <QList>
#include <QString>

#include <functional>

class QWidget;

namespace hv {

class DataProvider;

// One tab of the preferences window: what it is, its label and symbol in the toolbar, the editions that have it,
// and how its view is made from the session's provider (the view reports nothing back).
struct PreferencesTab {
    using Maker = std::function<QWidget *(DataProvider &provider, GlobalSettings::AppType appType)>;

    Preferences tab;
    // A key of the string table.
    QString labelKey;
    // One of the application's symbols.
    QString symbol;
    // Left out of the application-store edition.
    bool standaloneOnly = false;
    Maker makeView;

    // Whether the edition shows the tab.
    bool isPresent(GlobalSettings::AppType appType) const {
        return !standaloneOnly || appType != GlobalSettings::AppType::AppStore;
    }
};

// Every tab the window can show, reaching the application through the shell. The window orders them by their
// Preferences value, whatever order they are listed in here.
QList<PreferencesTab> preferencesTabs(const PreferencesShell &shell);

} // namespace hv
