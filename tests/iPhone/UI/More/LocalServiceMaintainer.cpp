/*
 * Swaps the shared message manager and session maintainer for ones aimed at a local service, and
 * drops them again at the end.
 */
#include "tests/iPhone/UI/More/LocalServiceMaintainer.h"

#include "Core/Network/MessageManager.h"
#include "Core/Network/Session/SessionMaintainer.h"
#include "Platform/Net/LinuxNetworkReachability.h"

namespace quenta::test {

LocalServiceMaintainer::LocalServiceMaintainer(service::LocalService& service, std::function<void()> settle)
    : service_(service), settle_(std::move(settle)) {
    // Comes first, so that the maintainer is created over the new manager.
    MessageManager::resetInstance();
    SessionMaintainer::setInstance(SessionMaintainer::create(MessageManager::getInstance(), service.start(),
                                                             std::make_unique<LinuxNetworkReachability>("127.0.0.1")));
}

LocalServiceMaintainer::~LocalServiceMaintainer() {
    SessionMaintainer::getInstance()->disConnect();
    // Work still running may use either shared object, so it settles before they are dropped.
    settle_();
    SessionMaintainer::resetInstance();
    MessageManager::resetInstance();
    service_.stop();
    // Runs what the teardown left queued on the main loop.
    RunLoop::main().runPending();
}

}  // namespace quenta::test
