#include "Scenes/Auth/Screens/ScreenTasks.h"

namespace hv {

ScreenTasks::ScreenTasks(QWidget *screen) : QObject(screen), m_cover(loader(screen, false)) {}

void ScreenTasks::begin() {
    ++m_running;
    m_cover->setLoading(true);
    emit isLoadingChanged(true);
}

void ScreenTasks::end() {
    if (--m_running > 0) {
        return;
    }
    m_cover->setLoading(false);
    emit isLoadingChanged(false);
}

} // namespace hv
