#pragma once

#include "Scenes/_Components/DeviceLifecycleHandlerModifier.h"

#include <memory>

namespace hv {

class DataProvider;

// The sleep and wake handling's view of a signed-in session: its change feed, automatic tracker, idle detection,
// running entry, workspace, synchronisation and store, all the session's own.
class SessionDeviceLifecycleProvider final : public DeviceLifecycleProvider {
public:
    explicit SessionDeviceLifecycleProvider(std::shared_ptr<DataProvider> provider);

    void reconnectChangeFeed() override;
    void resumeAutotrackerAfterWake() override;
    void pauseAutotrackerBeforeSleep() override;
    void checkIdleTime() override;
    void registerActivity() override;
    std::optional<TimeEntry> runningEntry() const override;
    void clearRunning() override;
    bool screenshotsEnabled() const override;
    bool isReachable() const override;
    QCoro::Task<> synchronize() override;
    std::optional<HourvaneError> checkRequiredFields(const TimeEntry &entry) const override;
    QCoro::Task<TimeEntry> updateTimeEntry(TimeEntry entry) override;
    QCoro::Task<> deleteTimeEntry(TimeEntry entry) override;
    void storeOffline(const TimeEntry &entry, OfflineStatus status) override;

private:
    std::shared_ptr<DataProvider> m_provider;
};

} // namespace hv
