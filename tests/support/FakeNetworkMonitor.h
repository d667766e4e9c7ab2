#pragma once

#include "Platform/NetworkMonitor.h"

namespace hv::test {

// A network whose connectivity the test sets.
class FakeNetworkMonitor final : public NetworkMonitor {
public:
    ConnectionKind kind = ConnectionKind::wifi;
    bool canStart = true;
    bool notifying = false;

    ConnectionKind currentKind() const override { return kind; }
    bool startNotifier() override {
        notifying = canStart;
        return canStart;
    }
    void stopNotifier() override { notifying = false; }

    // The system reports a change; it reaches nobody while the notifications are off.
    void change(ConnectionKind newKind) {
        kind = newKind;
        if (notifying) {
            emit changed();
        }
    }
};

} // namespace hv::test
