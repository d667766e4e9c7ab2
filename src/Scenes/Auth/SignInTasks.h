#pragma once

#include "ExtensionsAndHelpers/Launch.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>

#include <concepts>
#include <utility>

namespace hv {

// The work of one sign-in step that nobody awaits, counted so that the step's screen can cover itself while any
// of it runs: loading lasts until the last of overlapping tasks has ended. A task ends quietly whatever it throws
// (the steps report their failures themselves, and the sign-in writes no log), and it does not outlive the
// step's owner: a task still waiting when the owner goes is cancelled with it.
class SignInTasks : public QObject {
    Q_OBJECT
public:
    // The tasks run in the name of `owner`, which owns this object.
    explicit SignInTasks(QObject *owner);

    bool isLoading() const { return m_running > 0; }
    int running() const { return m_running; }

    // Starts the body at once; loading is on from now until the body's task ends.
    template <typename Body>
    requires std::invocable<Body &>
    void run(Body body) {
        begin();
        launch(
            [self = QPointer<SignInTasks>(this), body = std::move(body)]() mutable -> QCoro::Task<> {
                const Finish finish{self};
                try {
                    QCoro::Task<> task = body();
                    co_await std::move(task);
                } catch (...) {
                    // Reported by the body where the step shows it; dropped otherwise.
                }
            },
            parent());
    }

signals:
    void isLoadingChanged(bool isLoading);

private:
    struct Finish {
        QPointer<SignInTasks> tasks;
        ~Finish() {
            if (tasks) {
                tasks->end();
            }
        }
    };

    void begin();
    void end();

    int m_running = 0;
};

} // namespace hv
