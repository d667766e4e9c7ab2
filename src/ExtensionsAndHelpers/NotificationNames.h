#pragma once

#include <QString>

// Every notification name of the system, with who posts it and what travels with it. The application's own
// names travel on NotificationCenter::defaultCenter(), on the main thread; the system's names arrive on the
// distributed and workspace centres from SystemNotificationBridge.
namespace hv::NotificationName {

// Reload the list and the timer bar from the store. Posted by the running-entry manager, the change feed, the
// data provider, the sleep and wake handling, the automatic-tracker window and the idle prompt.
inline const QString refreshUI = QStringLiteral("refreshUI");
// A synchronisation started (data provider).
inline const QString syncInProgress = QStringLiteral("syncInProgress");
// A synchronisation ended, successfully or not (data provider).
inline const QString syncFinished = QStringLiteral("syncFinished");
// The user asked for a synchronisation from the menu.
inline const QString SyncClicked = QStringLiteral("SyncClicked");
// Reload the list after a synchronisation that the user asked for.
inline const QString refreshDataDueToResyncButtonClick = QStringLiteral("refreshDataDueToResyncButtonClick");
// Apply the application's theme again: at launch, when the desktop's appearance changes and when the user
// changes the theme setting.
inline const QString themeChanged = QStringLiteral("themeChanged");
// A damaged store is being rebuilt, or its rebuild has ended (store adapter); userInfo "running" (bool), "done" and
// "total" (the changes made offline written so far, of all that were read).
inline const QString storeRebuildChanged = QStringLiteral("storeRebuildChanged");
// The start-up restore has finished.
inline const QString appDidFinishLaunching = QStringLiteral("appDidFinishLaunching");
// Start the timer, or stop the one that runs (menu, global shortcut, notification action, preferences, sleep
// and wake handling).
inline const QString startTimerClicked = QStringLiteral("startTimerClicked");
// Ask whether to discard the running entry (menu).
inline const QString discardTimerClicked = QStringLiteral("discardTimerClicked");
// Open a new manual entry in the editor (menu).
inline const QString newEntryClicked = QStringLiteral("newEntryClicked");
// Continue the most recent time entry (menu).
inline const QString continueLatestTimeEntry = QStringLiteral("continueLatestTimeEntry");
// Continue the most recent time entry when a Pomodoro break ends (notification action).
inline const QString continueLatestTimeEntryForPomodoro = QStringLiteral("continueLatestTimeEntryForPomodoro");
// One second of the running entry has passed: redraw durations (running-entry manager, every tick).
inline const QString EntryCounterFiredNotification = QStringLiteral("EntryCounterFiredNotification");
// Show or hide the screenshot indicator: an entry started or stopped running.
inline const QString updateScreenshotIndication = QStringLiteral("updateScreenshotIndication");
// Show the screenshot-recording notice; user information NotificationUserInfoKey::message holds its text.
inline const QString showScreenRecordingConsentInformation = QStringLiteral("showScreenRecordingConsentInformation");
// Hide the screenshot-recording notice.
inline const QString hideScreenRecordingConsentInformation = QStringLiteral("hideScreenRecordingConsentInformation");
// The tracking views update (data provider).
inline const QString trackingViewsShouldUpdate = QStringLiteral("trackingViewsShouldUpdate");
// The user's time zone changed (data provider).
inline const QString timeZoneChanged = QStringLiteral("timeZoneChanged");
// The automatic tracker was switched on or off.
inline const QString autotrackerToggled = QStringLiteral("autotrackerToggled");
// The automatic tracker's settings changed; its window redraws.
inline const QString autotrackerSettingsUpdated = QStringLiteral("autotrackerSettingsUpdated");
// Reload the tracked items of the automatic-tracker window.
inline const QString updateAutotrackerTable = QStringLiteral("updateAutotrackerTable");
// A link to the application arrived; user information NotificationUserInfoKey::appLink holds its URL.
inline const QString HourvaneAppLinkReceived = QStringLiteral("HourvaneAppLinkReceived");
// A key was pressed while the preferences window is active; the object is the key event.
inline const QString preferencesWindowKeydownEvent = QStringLiteral("preferences.window.keydown.event");

// The system's names.

// The desktop's light or dark appearance changed (distributed centre); the main window answers with
// themeChanged.
inline const QString AppleInterfaceThemeChangedNotification = QStringLiteral("AppleInterfaceThemeChangedNotification");
// The screen was locked (distributed centre).
inline const QString screenIsLocked = QStringLiteral("com.apple.screenIsLocked");
// The screen was unlocked (distributed centre).
inline const QString screenIsUnlocked = QStringLiteral("com.apple.screenIsUnlocked");
// The displays woke (workspace centre).
inline const QString screensDidWake = QStringLiteral("NSWorkspaceScreensDidWakeNotification");
// The machine is about to sleep (workspace centre).
inline const QString willSleep = QStringLiteral("NSWorkspaceWillSleepNotification");
// The machine is about to power off (workspace centre).
inline const QString willPowerOff = QStringLiteral("NSWorkspaceWillPowerOffNotification");

} // namespace hv::NotificationName

namespace hv::NotificationUserInfoKey {
// The text of showScreenRecordingConsentInformation.
inline const QString message = QStringLiteral("message");
// The link's URL (a QUrl) of HourvaneAppLinkReceived.
inline const QString appLink = QStringLiteral("appLink");
} // namespace hv::NotificationUserInfoKey
