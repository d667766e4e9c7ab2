/*
 * Starts the cover in the tasks' present loading state, then lets their signal switch it.
 */
#include "Scenes/Auth/Screens/ScreenTasks.h"

namespace hv {

ScreenTasks::ScreenTasks(QWidget *screen, const SignInTasks &tasks)
    : QObject(screen), m_cover(loader(screen, tasks.isLoading())), m_tasks(&tasks) {
    connect(&tasks, &SignInTasks::isLoadingChanged, m_cover, &LoaderModifier::setLoading);
}

} // namespace hv
