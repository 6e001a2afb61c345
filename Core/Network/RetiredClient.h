#pragma once

#include <cstddef>
#include <memory>

namespace quenta {

// Shows the forced-upgrade alert; ends the process when it is dismissed. Implemented by the
// application delegate.
class ForcedUpgradeAlert {
public:
    virtual ~ForcedUpgradeAlert() = default;
    virtual void termitApp() = 0;
};

// Stops the signed-in work and disconnects the session. Implemented by the service start-up object.
class ServiceDeactivation {
public:
    virtual ~ServiceDeactivation() = default;
    virtual void inActiveApp() = 0;
};

// What happens when a packet from the service retires this client version (statusCode 10, or a
// protocol version above ours): the alert is shown on the main loop, without waiting, and the
// service goes inactive at once. The owners install themselves here; every request is also counted,
// so the stop can be observed before (and without) them.
class RetiredClient {
public:
    static void setForcedUpgradeAlert(std::weak_ptr<ForcedUpgradeAlert> alert);
    static void setServiceDeactivation(std::weak_ptr<ServiceDeactivation> service);

    static void showForcedUpgradeAlert();
    static void deactivateService();

    static size_t alertsRequested();
    static size_t deactivationsRequested();
    // Forgets the installed owners and the counts (tests).
    static void reset();
};

}  // namespace quenta
