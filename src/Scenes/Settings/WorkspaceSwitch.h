#pragma once

#include "Models/Organization.h"

#include <QCoroTask>
#include <QPointer>
#include <QString>
#include <QUrl>

namespace hv {

class DataProvider;
class HourvaneError;
class MainWindowController;

// Moves a signed-in session to another workspace of its organisations, also to one on another server, while
// the session stays signed in with the same provider. The target's server is reached through a client of its
// own, and the session takes the new server settings, credentials, user and workspace only once all of them
// are in hand, so a failure on the way leaves the session as it was. Failures end in their alerts here.
//
// Lifetimes: the work belongs to the session, not to the sheet that started it; it stops quietly at the first
// resumption after the provider is gone. Main thread only.
namespace WorkspaceSwitch {

// The switch itself, up to the new session's store and the notice that the consent banner may go; true when
// the session now stands in the workspace. The caller synchronises and refreshes what shows the session.
QCoro::Task<bool> run(QPointer<DataProvider> provider, Organization::Workspace workspace,
                      QPointer<MainWindowController> shell);

// The alert of a failed switch; "Ok" of a suspended account signs out and keeps the local data.
void showFailure(const HourvaneError &error, QPointer<MainWindowController> shell);

// The address as it may be written to the log: without the exchange token that a signed-in page address
// carries in its path, nor one in its query.
QString loggableURL(const QUrl &url);

} // namespace WorkspaceSwitch

} // namespace hv
