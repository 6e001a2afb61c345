#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "Platform/Foundation/Clock.h"
#include "Platform/Foundation/Error.h"

namespace quenta {

class MessageManagerDelegate;
class ProtocolBase;

// A request whose work runs on the high-priority global queue and whose caller may wait for it.
// Its outcome is a status (0, or -1 after an error or a time-out) and the error's text.
//
// startSync() waits at most its time-out on the program's clock: on the main thread the main run
// loop keeps turning meanwhile (timers, notifications, posted work), on another thread it blocks
// on a condition variable while the main loop runs on (its timer ends the wait). A wait that runs
// out reports the error "socket" / "timeout"; the work goes on, and a late answer is still applied.
//
// Any thread; status, text and the finished mark are locked.
class HVBaseRequest : public std::enable_shared_from_this<HVBaseRequest> {
public:
    static constexpr const char* kErrorTimeout = "timeout";

    HVBaseRequest() = default;
    virtual ~HVBaseRequest() = default;
    HVBaseRequest(const HVBaseRequest&) = delete;
    HVBaseRequest& operator=(const HVBaseRequest&) = delete;

    // Queues the work on the global queue and returns.
    void startAsyn();
    // The same; once the work has finished, `finished` runs on the main loop (once).
    void startAsyn(std::function<void()> finished);
    // Starts, then waits until the work has finished or `timeout` has passed.
    void startSync(Duration timeout);

    bool isFinished() const;
    int32_t getStatus() const;
    std::string getDescr() const;

protected:
    using CallBack = std::shared_ptr<MessageManagerDelegate>;

    // The work: starts the operation and reports it to `callBack`. A NamedException thrown here
    // becomes the request's error.
    virtual void run(const CallBack& callBack) = 0;
    // Applies an answer; may throw a NamedException, which becomes the request's error.
    virtual void requestCallBack(const std::shared_ptr<ProtocolBase>& answer);
    // Download progress, a percentage.
    virtual void onProgress(float percentage);
    // Told of each error after it has been recorded and the work marked finished.
    virtual void onFailure(const std::string& text);

    // The outcomes of the work's callback record.
    void onResponse(const std::shared_ptr<ProtocolBase>& answer);
    void onError(const Error& error);
    // Marks the work finished and wakes the waiter.
    void notifyFinish();

private:
    void main();

    mutable std::mutex mutex_;
    std::condition_variable finishedChanged_;
    bool finished_ = false;
    bool waitExpired_ = false;  // the off-main wait's time-out timer fired
    int32_t status_ = 0;
    std::string descr_;
    std::function<void()> finishedHandler_;
};

}  // namespace quenta
