#pragma once

#include "Models/OnboardingSurvey.h"
#include "Scenes/Preferences/Preferences.h"
#include "Scenes/_Components/BaseNSViews.h"

#include <functional>
#include <memory>

namespace hv {

class DataProvider;

// How the windows that the main window opens are made; the subsystem of each installs its maker. A window
// without a maker is not opened. Each is made for the session's provider.
struct AuxiliaryWindowMakers {
    using Maker = std::function<std::unique_ptr<BaseNSWindowController>(DataProvider &)>;
    // Makes a PreferencesWindowController.
    Maker preferences;
    Maker developerConsole;
    Maker autotracker;
};

// A sheet over the main content; the root view presents the one the controller holds.
struct SurveySheet {
    Survey survey;
    DataProvider *provider = nullptr;
    std::function<void()> onDismiss;
};
struct FeedbackSheet {
    DataProvider *provider = nullptr;
    std::function<void()> onDismiss;
};

} // namespace hv
