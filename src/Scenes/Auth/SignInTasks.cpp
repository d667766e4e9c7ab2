/*
 * Every begin() emits true, overlapping or not; end() emits false only at zero.
 */
#include "Scenes/Auth/SignInTasks.h"

namespace hv {

SignInTasks::SignInTasks(QObject *owner) : QObject(owner) {}

void SignInTasks::begin() {
    ++m_running;
    emit isLoadingChanged(true);
}

void SignInTasks::end() {
    if (--m_running > 0) {
        return;
    }
    emit isLoadingChanged(false);
}

} // namespace hv
