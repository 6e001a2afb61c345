/*
 * Passes a retirement of this client version on to the two installed owners and counts the
 * requests. One mutex guards the weak references and both counts, and no owner is called while it
 * is held.
 */
#include "Core/Network/RetiredClient.h"

#include <mutex>

#include "Platform/Foundation/ProcessState.h"
#include "Platform/Foundation/RunLoop.h"

namespace quenta {

namespace {
struct Hooks {
    std::mutex mutex;
    std::weak_ptr<ForcedUpgradeAlert> alert;
    std::weak_ptr<ServiceDeactivation> service;
    size_t alerts = 0;
    size_t deactivations = 0;
};
// Built on first use, so the registration below can take its address during static initialisation.
Hooks& hooks() {
    static Hooks instance;
    return instance;
}
const ProcessState::Registration registration{&hooks(), [] { RetiredClient::reset(); }};
}  // namespace

void RetiredClient::setForcedUpgradeAlert(std::weak_ptr<ForcedUpgradeAlert> alert) {
    std::lock_guard lock(hooks().mutex);
    hooks().alert = std::move(alert);
}

void RetiredClient::setServiceDeactivation(std::weak_ptr<ServiceDeactivation> service) {
    std::lock_guard lock(hooks().mutex);
    hooks().service = std::move(service);
}

void RetiredClient::showForcedUpgradeAlert() {
    // Only the weak reference travels to the main loop: an owner destroyed before the task runs is
    // skipped, not kept alive.
    std::weak_ptr<ForcedUpgradeAlert> alert;
    {
        std::lock_guard lock(hooks().mutex);
        ++hooks().alerts;
        alert = hooks().alert;
    }
    RunLoop::main().post([alert] {
        if (auto target = alert.lock()) target->termitApp();
    });
}

void RetiredClient::deactivateService() {
    // Made strong under the lock but called after it is released, so inActiveApp() may call back
    // into this class without blocking on the mutex.
    std::shared_ptr<ServiceDeactivation> service;
    {
        std::lock_guard lock(hooks().mutex);
        ++hooks().deactivations;
        service = hooks().service.lock();
    }
    if (service) service->inActiveApp();
}

size_t RetiredClient::alertsRequested() {
    std::lock_guard lock(hooks().mutex);
    return hooks().alerts;
}

size_t RetiredClient::deactivationsRequested() {
    std::lock_guard lock(hooks().mutex);
    return hooks().deactivations;
}

void RetiredClient::reset() {
    std::lock_guard lock(hooks().mutex);
    hooks().alert.reset();
    hooks().service.reset();
    hooks().alerts = 0;
    hooks().deactivations = 0;
}

}  // namespace quenta
