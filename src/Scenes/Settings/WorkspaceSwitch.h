#pragma once

#include "Models/Organization.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>

#include <functional>
#include <memory>

namespace hv {

class DataProvider;
class HourvaneError;

// Moves a signed-in session to another workspace of its organisations, also to one on another server, while
// the session stays signed in with the same provider. The target's server is reached through a client of its
// own, and the session takes the new server settings, credentials, user and workspace only once all of them
// are in hand, so a failure on the way leaves the session as it was. Failures end in their alerts here.
//
// Lifetimes: the work belongs to the session, not to the sheet that started it; it stops quietly at the first
// resumption after the provider is gone. Main thread only.
namespace WorkspaceSwitch {

// Whether a session is switching workspace: one switch of a session at a time, from its first step (the
// synchronisation of what the old workspace still holds) to its last; the sheets show it while it runs.
class Progress final : public QObject {
    Q_OBJECT
public:
    // The session's, made on first use.
    static Progress &of(DataProvider &provider);
    bool isSwitching() const { return m_switches > 0; }

    // Held for as long as the switch runs; none when the session is switching already.
    class Hold {
    public:
        explicit Hold(Progress &progress);
        ~Hold();
        Hold(const Hold &) = delete;
        Hold &operator=(const Hold &) = delete;

    private:
        QPointer<Progress> m_progress;
    };
    static std::shared_ptr<Hold> begin(DataProvider &provider);

signals:
    void changed();

private:
    using QObject::QObject;
    int m_switches = 0;
};

// signOut, where the alerts below give one, signs the session out and keeps its local data; none is no sign-out.

// Whether the session's tokens may go to the workspace's server; says so when they may not. Asked first, before
// anything of the switch is done or asked.
bool admitsHost(const Organization::Workspace &workspace, const std::function<void()> &signOut);

// The switch itself, up to the new session's store and the notice that the consent banner may go; true when
// the session now stands in the workspace. The caller synchronises and refreshes what shows the session.
QCoro::Task<bool> run(QPointer<DataProvider> provider, Organization::Workspace workspace,
                      std::function<void()> signOut);

// The alert of a failed switch; "Ok" of a suspended account signs out and keeps the local data.
void showFailure(const HourvaneError &error, std::function<void()> signOut);

} // namespace WorkspaceSwitch

} // namespace hv
