#pragma once

#include <atomic>
#include <memory>

#include "Core/Network/PushHandler.h"
#include "Platform/Foundation/RunLoop.h"

namespace quenta::test {

// The dispatcher, counting the pushes it has finished with (handled or dropped); each one wakes
// the main loop, so a test can wait for a push to have been dealt with.
class CountingPushHandler : public PushHandler {
public:
    explicit CountingPushHandler(std::shared_ptr<PushHandler> inner) : inner_(std::move(inner)) {}
    void dispatchMessage(const std::shared_ptr<ProtocolBase>& packet) override {
        inner_->dispatchMessage(packet);
        ++finished;
        RunLoop::main().post([] {});
    }
    std::atomic<size_t> finished{0};

private:
    std::shared_ptr<PushHandler> inner_;
};

}  // namespace quenta::test
