#pragma once

#include "ExtensionsAndHelpers/TaskTimer.h"

#include <QCoroTask>
#include <QString>
#include <QStringList>

#include <functional>

namespace hv {

// Returns the application to the state of its first start, on the main thread, in this order:
// 1. Signs out with the local data deleted, through the main window controller when there is one, and waits
//    for the sign-out to finish, at most applicationReset::signOutTimeout seconds.
// 2. Writes the buffered log lines out, so that no write into the log's folder races its removal.
// 3. Removes the application's own folders (applicationReset::folders()) and its preferences. A folder is
//    taken only by its own name directly inside the user's data or cache folder; a symbolic link is removed
//    itself and never followed, and a folder that is not there counts as removed. The removal runs off the
//    main thread.
// 4. Starts the program anew and ends this process.
// Every step runs whatever the ones before it did. What could not be reset is logged and shown to the user
// through the failure reporter before the program starts anew; when it cannot start anew, the user is told
// and this process keeps running, signed out. A reset asked for while one runs is ignored. Nothing is thrown.
QCoro::Task<> resetHourvane();

// Starts the program anew, with no arguments, and ends this process. Gives false, and this process goes on,
// when the new one could not be started. Otherwise it does not return (unless the exit is replaced).
bool relaunchApplication();

namespace applicationReset {

inline constexpr TimeInterval signOutTimeout = 5;

// Starts a program detached from this process; false when it could not be started.
using StartDetached = std::function<bool(const QString &program, const QStringList &arguments)>;
// Ends this process.
using Exit = std::function<void()>;
// Shows the user what could not be reset, one line each; completes when the user has read it.
using FailureReporter = std::function<QCoro::Task<>(QStringList failures)>;

// QProcess::startDetached unless replaced; an empty function restores it.
void setStartDetached(StartDetached start);
// Unless replaced (an empty function restores it), the process ends at once with status 0, without the usual
// shut-down: that would write the log and settings back into the folders just removed.
void setExit(Exit exit);
// An alert of the alert service unless replaced (an empty function restores it).
void setFailureReporter(FailureReporter reporter);

// The folders a reset removes: the application's folder and "Hourvane Desktop" in the user's data folder,
// the application's folder in the user's cache folder.
QStringList folders();

} // namespace applicationReset

} // namespace hv
