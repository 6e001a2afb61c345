#pragma once

#include "Platform/Net/NetworkReachability.h"

namespace quenta::test {

// A network that is always there and never changes: for sessions against the local service.
class AlwaysReachable : public NetworkReachability {
public:
    bool startNotifier(Observer) override { return true; }
    void stopNotifier() override {}
    bool isReachable() const override { return true; }
};

}  // namespace quenta::test
