#pragma once

#include "ExtensionsAndHelpers/AlertService.h"
#include "Networking/NetworkManager.h"
#include "Scenes/Auth/AuthProvider.h"
#include "Scenes/Auth/SignInHosts.h"
#include "Scenes/Auth/SignInTasks.h"
#include "Scenes/RecordingAlerts.h"

#include "stand-in/StandInService.h"
#include "support/MainLoopWaits.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace hv::test {

// Turns the main loop until the condition holds; false when it never did.
inline bool waitUntil(const std::function<bool()> &condition, int milliseconds = 5000) {
    return spinUntil(condition, milliseconds);
}

// Lets queued work (alerts, deferred deletions, the steps' tasks) run.
inline void settleScreens(int milliseconds = 100) {
    spinFor(milliseconds);
}

inline NetworkSettings settingsOf(const StandInService &service) {
    NetworkSettings settings = NetworkSettings::withFrontendURL(service.frontendURL());
    settings.baseURL = service.readBaseURL();
    settings.writeEndpointURL = service.writeBaseURL();
    return settings;
}

// The stand-in as the configured front end, with its signed-in user and alerts answered without a person; no
// window anywhere.
class StoreTest : public ::testing::Test {
protected:
    StoreTest() {
        SignInHosts::setConfiguredFrontendURL(service.frontendURL());
        AlertService::shared().setPresenter(&alerts);
        service.account.addUser(StandInService::userId, StandInService::userName, StandInService::userEmail);
    }
    ~StoreTest() override {
        settleScreens(20);
        AlertService::shared().setPresenter(nullptr);
    }

    std::shared_ptr<AuthProvider> provider() const {
        return std::make_shared<AuthProvider>(std::make_shared<NetworkManager>(settingsOf(service)));
    }

    // Waits until the step's tasks have ended.
    static bool idle(const SignInTasks &tasks) {
        return waitUntil([&tasks] { return !tasks.isLoading(); });
    }

    StandInService service;
    AnsweringAlerts alerts;
};

} // namespace hv::test
