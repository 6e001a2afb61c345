/*
 * Drives one request from its first write to its single outcome. start() and the armed timer run
 * step(), which writes the request and arms the next interval, or takes the record out of the
 * manager and fails it once the table has ended. Replies and errors pass through finish(), so just
 * the first of them reaches the delegate. The manager is held weakly, and stepping stops when it
 * is gone.
 */
#include "Core/Network/ClientMessageInfo.h"

#include <chrono>

#include <nlohmann/json.hpp>

#include "Core/Network/DeliveryBatch.h"
#include "Core/Network/MessageManager.h"
#include "Core/Network/MessageManagerDelegate.h"
#include "Core/Network/ProtocolBase.h"
#include "Platform/Foundation/RunLoop.h"

namespace quenta {

namespace {
std::optional<std::string> sessionNamedBy(const ProtocolBase& message) {
    const nlohmann::json* body = message.body();
    if (!body || !body->is_object()) return std::nullopt;
    const auto found = body->find("sessionId");
    if (found == body->end() || !found->is_string()) return std::nullopt;
    return found->get<std::string>();
}
}  // namespace

// data must not be null, as its body is read here. session_ can use data_ because members are
// initialised in the order of their declaration.
ClientMessageInfo::ClientMessageInfo(std::shared_ptr<ProtocolBase> data, const ResendTable& intervals, uint16_t seq,
                                     std::shared_ptr<MessageManagerDelegate> delegate,
                                     std::weak_ptr<MessageManager> manager)
    : data_(std::move(data)),
      session_(sessionNamedBy(*data_)),
      intervals_(intervals),
      seq_(seq),
      delegate_(std::move(delegate)),
      manager_(std::move(manager)) {}

TimerId ClientMessageInfo::arm(int32_t seconds) {
    // The weak pointer lets a record be destroyed while its timer is still pending.
    return RunLoop::main().postAfter(std::chrono::seconds(seconds), [weak = weak_from_this()] {
        if (auto self = weak.lock()) self->doTimeout(RunLoop::main().currentTimer());
    });
}

void ClientMessageInfo::start() {
    if (finished_) return;
    if (const auto manager = manager_.lock()) step(*manager);
}

void ClientMessageInfo::doTimeout(TimerId timer) {
    if (finished_ || timer == 0 || timer != task_.load()) return;
    if (const auto manager = manager_.lock()) step(*manager);
}

void ClientMessageInfo::step(MessageManager& manager) {
    // Each write arms the interval after it; the time-out comes after the last.
    if (sendTimes_ < static_cast<int32_t>(intervals_.size()) && intervals_[sendTimes_] > 0) {
        // Arming comes before the write, so that a request failed during the write already has its
        // timer in task_ for finish() to cancel. Intervals 5, 10, 0 give writes at 0 and 5 seconds
        // and the time-out at 15.
        task_ = arm(intervals_[sendTimes_]);
        ++sendTimes_;
        manager.sendMessageInner(shared_from_this());
    } else if (const auto removed = manager.takeMessage(seq_, this)) {
        // Reached only when this call took the record out; if another outcome took it first, the
        // time-out stays silent.
        removed->onError(MessageManager::kErrorTimeout);
    }
}

TimerId ClientMessageInfo::invalidTimer() { return task_.exchange(0); }

bool ClientMessageInfo::finish() {
    // The exchange lets one caller through even when outcomes race on different threads.
    if (finished_.exchange(true)) return false;
    RunLoop::main().cancel(invalidTimer());
    return true;
}

void ClientMessageInfo::onResponse(const std::shared_ptr<ProtocolBase>& packet) {
    // finish() comes first, so the timer is cancelled even without a delegate.
    if (!finish() || !delegate_) return;
    deliver([delegate = delegate_, packet] { delegate->onResponse(packet); });
}

void ClientMessageInfo::onError(const std::string& text, int code) {
    if (!finish() || !delegate_) return;
    deliver([delegate = delegate_, text, code] { delegate->onError(Error{MessageManager::kErrorDomain, code, text}); });
}

void ClientMessageInfo::deliver(std::function<void()> outcome) const {
    if (const auto& queue = delegate_->answerQueue()) {
        DeliveryBatch::deliverOn(queue, std::move(outcome));
    } else {
        DeliveryBatch::deliver(std::move(outcome));
    }
}

bool ClientMessageInfo::reportsProgress() const { return delegate_ && delegate_->hasPartHandler(); }

void ClientMessageInfo::onSendPart(size_t bytes) {
    hasSend_ += bytes;
    const size_t frameLength = data_->packedLength();
    if (!reportsProgress() || frameLength == 0) return;
    // 300 bytes written of a 1200-byte frame report 25.
    delegate_->onPart(static_cast<float>(hasSend_) * 100.0f / static_cast<float>(frameLength));
}

void ClientMessageInfo::onReceivePart(float percentage) {
    if (delegate_) delegate_->onPart(percentage);
}

}  // namespace quenta
