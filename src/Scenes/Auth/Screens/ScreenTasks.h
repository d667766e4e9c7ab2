#pragma once

#include "Scenes/Auth/SignInTasks.h"
#include "Scenes/_Components/LoaderModifier.h"

#include <QObject>
#include <QPointer>
#include <QWidget>

namespace hv {

// The loader that covers a sign-in screen while any task of its step runs, so that nothing beneath can be used
// until the last of them has ended.
class ScreenTasks : public QObject {
    Q_OBJECT
public:
    // The cover lies over `screen`, which owns this object; it follows the step's tasks while they live.
    ScreenTasks(QWidget *screen, const SignInTasks &tasks);

    bool isLoading() const { return m_tasks && m_tasks->isLoading(); }
    int running() const { return m_tasks ? m_tasks->running() : 0; }
    LoaderModifier *cover() const { return m_cover; }

private:
    LoaderModifier *m_cover;
    QPointer<const SignInTasks> m_tasks;
};

} // namespace hv
