/*
 * Hands out the scripts that setInstance() stored, without owning them, or else one shared object
 * that leaves every question unanswered.
 */
#include "Platform/ApplicationScripts.h"

#include <atomic>

namespace hv {

namespace {
std::atomic<ApplicationScripts *> installed{nullptr};
} // namespace

ApplicationScripts &ApplicationScripts::instance() {
    if (ApplicationScripts *scripts = installed.load()) {
        return *scripts;
    }
    static NoApplicationScripts none;
    return none;
}

void ApplicationScripts::setInstance(ApplicationScripts *scripts) {
    installed.store(scripts);
}

} // namespace hv
