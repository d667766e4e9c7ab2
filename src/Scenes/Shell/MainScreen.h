#pragma once

#include "Scenes/Autotracker/AutotrackerToolbar.h"
#include "Scenes/TimeTracker/Rows/TimeTrackerHeaderView.h"
#include "Scenes/TimeTracker/TimeTrackerView.h"
#include "Scenes/TimeTracker/TimeTrackerViewParts.h"

#include <memory>

class QWidget;

namespace hv {

class DataProvider;
class MainWindowController;

// The main screen and the tracker's window as the program shows them, joined to the main window controller: the
// screens reach the rest of the program only through what these give them. A null controller gives parts that
// open no other window and change no window, as a test that looks at a screen alone has.

// The timer bar and its store, the list header, the banner, the entry editor, the split sheet, the rows' delegate
// and the session's sleep and wake handling.
TimeTrackerViewParts mainScreenParts(MainWindowController *controller = nullptr);
// The windows the list header opens, and the settings it shows.
TimeTrackerHeaderView::Shell mainScreenHeaderShell(MainWindowController *controller);
// Compact mode changes the controller's window.
TimeTrackerView::WindowControl mainScreenWindowControl(MainWindowController *controller);
// The main screen of a session, with the parts and the window control above.
QWidget *makeMainScreen(MainWindowController &controller, std::shared_ptr<DataProvider> provider, QWidget *parent);
// The tracker's window opens its tab of the preferences.
AutotrackerToolbar::Shell autotrackerShell(MainWindowController &controller);

} // namespace hv
