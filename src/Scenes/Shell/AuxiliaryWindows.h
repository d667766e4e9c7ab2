#pragma once

#include "Models/OnboardingSurvey.h"
#include "Scenes/_Components/BaseNSViews.h"

#include <functional>
#include <memory>

namespace hv {

class DataProvider;

// The tabs of the preferences window, by their index.
enum class Preferences { general = 0, timer = 1, autotracker = 2, account = 3 };

// How the windows that the main window opens are made; the subsystem of each installs its maker. A window
// without a maker is not opened. Each is made for the session's provider.
struct AuxiliaryWindowMakers {
    using Maker = std::function<std::unique_ptr<BaseNSWindowController>(DataProvider &)>;
    // Its window holds a QTabWidget with the tabs of Preferences in order.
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
