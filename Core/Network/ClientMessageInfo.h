#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "Core/Network/ResendTable.h"
#include "Platform/Foundation/TimerQueue.h"

namespace quenta {

class MessageManager;
class MessageManagerDelegate;
class ProtocolBase;

// One request that awaits its reply: the packed message, its resend table and the timer that
// writes it again. It is reported exactly once, by whoever takes it out of the manager's table
// (the reply, the time-out, a failed write, or failing everything).
class ClientMessageInfo : public std::enable_shared_from_this<ClientMessageInfo> {
public:
    ClientMessageInfo(std::shared_ptr<ProtocolBase> data, const ResendTable& intervals, uint16_t seq,
                      std::shared_ptr<MessageManagerDelegate> delegate, std::weak_ptr<MessageManager> manager);

    // Main thread: the first step, at once (the first write and the timer of the next step).
    void start();
    // Main thread: the resend step run by the timer `timer`; a timer that is not the armed one, or
    // a record already reported, does nothing.
    void doTimeout(TimerId timer);
    // Forgets the armed timer and returns it (0 when none).
    TimerId invalidTimer();

    // The outcome, on the high-priority global queue (or the delegate's answer queue); the armed
    // timer is cancelled.
    void onResponse(const std::shared_ptr<ProtocolBase>& packet);
    // The error named "socket" with `text` as its reason.
    void onError(const std::string& text, int code = 0);
    // Progress: bytes of the request written (main thread), percentage of the reply read.
    void onSendPart(size_t bytes);
    void onReceivePart(float percentage);
    // Whether the delegate follows the progress of the request.
    bool reportsProgress() const;

    const std::shared_ptr<ProtocolBase>& data() const { return data_; }
    // The session the request was packed for (its body's "sessionId"), none for a request that
    // names none (the sign-in, its random number, the update query).
    const std::optional<std::string>& session() const { return session_; }
    uint16_t expectedReplyId() const { return seq_; }
    int32_t sendTimes() const { return sendTimes_; }
    TimerId task() const { return task_.load(); }
    const std::shared_ptr<MessageManagerDelegate>& delegate() const { return delegate_; }

private:
    TimerId arm(int32_t seconds);
    // Writes the request again and arms the next step, or fails it when its table has ended.
    void step(MessageManager& manager);
    bool finish();
    // Hands the outcome to where the delegate takes it.
    void deliver(std::function<void()> outcome) const;

    std::shared_ptr<ProtocolBase> data_;
    std::optional<std::string> session_;
    ResendTable intervals_;
    int32_t sendTimes_ = 0;  // writes so far; main thread
    uint16_t seq_;
    std::atomic<TimerId> task_{0};
    std::atomic<bool> finished_{false};
    std::shared_ptr<MessageManagerDelegate> delegate_;
    std::weak_ptr<MessageManager> manager_;
    uint64_t hasSend_ = 0;  // main thread
};

}  // namespace quenta
