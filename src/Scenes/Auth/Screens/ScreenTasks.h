#pragma once

#include "ExtensionsAndHelpers/Launch.h"
#include "Scenes/_Components/LoaderModifier.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QWidget>

#include <concepts>
#include <exception>
#include <utility>

namespace hv {

// The work of one sign-in screen that nobody awaits, and the loader that covers the screen while any of it
// runs: the cover stays until the last of overlapping tasks has ended. A task ends quietly whatever it throws
// (the screens report their failures themselves, and the sign-in writes no log), and it outlives neither the
// screen's owner nor its own screen: a task still waiting when the screen goes is cancelled with it.
class ScreenTasks : public QObject {
    Q_OBJECT
public:
    // The cover lies over `screen`, which owns this object.
    explicit ScreenTasks(QWidget *screen);

    bool isLoading() const { return m_running > 0; }
    int running() const { return m_running; }
    LoaderModifier *cover() const { return m_cover; }

    // Starts the body at once; the loader is on from now until the body's task ends.
    template <typename Body>
    requires std::invocable<Body &>
    void run(Body body) {
        begin();
        launch(
            [self = QPointer<ScreenTasks>(this), body = std::move(body)]() mutable -> QCoro::Task<> {
                const Finish finish{self};
                try {
                    QCoro::Task<> task = body();
                    co_await std::move(task);
                } catch (...) {
                    // Reported by the body where the screen shows it; dropped otherwise.
                }
            },
            parent());
    }

signals:
    void isLoadingChanged(bool isLoading);

private:
    struct Finish {
        QPointer<ScreenTasks> tasks;
        ~Finish() {
            if (tasks) {
                tasks->end();
            }
        }
    };

    void begin();
    void end();

    LoaderModifier *m_cover;
    int m_running = 0;
};

} // namespace hv
