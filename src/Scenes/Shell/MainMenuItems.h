#pragma once

namespace hv {

class DataProvider;

// The items of the main menu that follow the session. The menu controller implements it and hands itself to
// the main window controller, which sets them whenever the window switches between sign-in and a session.
class MainMenuItems {
public:
    virtual ~MainMenuItems() = default;

    // The session's provider, none when signed out; not owned.
    virtual void setProvider(DataProvider *provider) = 0;
    virtual void setTimerItemsEnabled(bool newTimer, bool start, bool stopAndDiscard) = 0;
    // Synchronize, log out and delete account.
    virtual void setAccountItemsEnabled(bool enabled) = 0;
    virtual void setFeedbackItemEnabled(bool enabled) = 0;
    virtual void setPreferencesItemHidden(bool hidden) = 0;
    // The timer items, from the running state of the session's timer.
    virtual void updateTimerMenuItems() {}
};

} // namespace hv
