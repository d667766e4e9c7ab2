/*
 * Keeps one process-wide pointer for each of the two shell hooks; the pointers own nothing, so an
 * implementer has to uninstall itself before it is destroyed.
 */
#include "ExtensionsAndHelpers/ShellHooks.h"

#include <atomic>

namespace hv {

namespace {
std::atomic<AppDelegateHooks *> installedDelegate{nullptr};
std::atomic<MainWindowControllerHooks *> installedController{nullptr};
} // namespace

AppDelegateHooks *AppDelegateHooks::instance() {
    return installedDelegate.load();
}

void AppDelegateHooks::install(AppDelegateHooks *delegate) {
    installedDelegate.store(delegate);
}

void AppDelegateHooks::uninstall(AppDelegateHooks *delegate) {
    // On a mismatch the exchange changes only the local parameter, so a delegate that uninstalls
    // late leaves its successor in place.
    installedDelegate.compare_exchange_strong(delegate, nullptr);
}

MainWindowControllerHooks *MainWindowControllerHooks::instance() {
    return installedController.load();
}

void MainWindowControllerHooks::install(MainWindowControllerHooks *controller) {
    installedController.store(controller);
}

void MainWindowControllerHooks::uninstall(MainWindowControllerHooks *controller) {
    installedController.compare_exchange_strong(controller, nullptr);
}

} // namespace hv
