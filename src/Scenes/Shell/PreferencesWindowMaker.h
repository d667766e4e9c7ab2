#pragma once

#include "Scenes/Preferences/PreferencesShell.h"
#include "Scenes/_Components/BaseNSViews.h"

#include <memory>

namespace hv {

class DataProvider;

// The preferences' reach into the application: each callback goes through the application's delegate of the
// moment, and does nothing while there is none.
PreferencesShell applicationPreferencesShell();

// The preferences window of the session, as the application opens it.
std::unique_ptr<BaseNSWindowController> makePreferencesWindow(DataProvider &provider);

} // namespace hv
