/*
 * Runs a subclass's work on the global queue and turns whatever comes back (an answer, an error or
 * a thrown NamedException) into one finished mark that waiters and a completion handler depend on.
 * main() gives run() a callback record whose outcomes go through onResponse() or onError() and end
 * in notifyFinish(). One mutex guards the status, text, marks and handler; it is released before
 * the subclass hooks run, so those may call the locking getters.
 */
#include "Core/Business/HVBaseRequest.h"

#include "Core/Network/MessageManager.h"
#include "Core/Network/MessageManagerDelegate.h"
#include "Platform/Foundation/DispatchQueue.h"
#include "Platform/Foundation/NamedException.h"
#include "Platform/Foundation/RunLoop.h"

namespace quenta {

void HVBaseRequest::startAsyn() {
    Dispatch::globalQueue().async([self = shared_from_this()] { self->main(); });
}

void HVBaseRequest::startAsyn(std::function<void()> finished) {
    {
        // Stored before the work is queued, because work that finished first would find no handler
        // to run.
        std::lock_guard lock(mutex_);
        finishedHandler_ = std::move(finished);
    }
    startAsyn();
}

void HVBaseRequest::main() {
    auto self = shared_from_this();
    // The callbacks hold the request strongly, so it lives as long as the record does, even when
    // the caller has let go of it.
    auto callBack = std::make_shared<MessageManagerDelegate>(
        self, [self](const Error& error, const std::any&) { self->onError(error); },
        [self](const std::shared_ptr<ProtocolBase>& answer, const std::any&) { self->onResponse(answer); },
        [self](float percentage, const std::any&) { self->onProgress(percentage); }, std::any());
    try {
        run(callBack);
    } catch (const NamedException& exception) {
        onError(Error{exception.name(), 0, exception.reason()});
    }
}

void HVBaseRequest::startSync(Duration timeout) {
    {
        std::lock_guard lock(mutex_);
        // A mark left by an earlier wait that ran out would end this one at once.
        waitExpired_ = false;
    }
    RunLoop& mainLoop = RunLoop::main();
    if (mainLoop.isLoopThread()) {
        const TimePoint deadline = mainLoop.clock().now() + timeout;
        startAsyn();
        mainLoop.runUntil([this] { return isFinished(); }, deadline);
    } else {
        // The time-out is a timer of the main loop, so it follows the program's clock; it is set
        // before the work starts, so the deadline counts from the call.
        const TimerId timer = mainLoop.postAfter(timeout, [self = shared_from_this()] {
            std::lock_guard lock(self->mutex_);
            self->waitExpired_ = true;
            self->finishedChanged_.notify_all();
        });
        startAsyn();
        Dispatch::checkMayBlock("a request awaited");
        std::unique_lock lock(mutex_);
        finishedChanged_.wait(lock, [this] { return finished_ || waitExpired_; });
        lock.unlock();
        // After a wait that ended early the timer is still pending; cancelling it keeps it from
        // marking a later wait as expired.
        mainLoop.cancel(timer);
    }
    // Reached unfinished when the time ran out. onError() then sets the finished mark too,
    // although the work may still be running.
    if (!isFinished()) onError(Error{MessageManager::kErrorDomain, 0, kErrorTimeout});
}

bool HVBaseRequest::isFinished() const {
    std::lock_guard lock(mutex_);
    return finished_;
}

int32_t HVBaseRequest::getStatus() const {
    std::lock_guard lock(mutex_);
    return status_;
}

std::string HVBaseRequest::getDescr() const {
    std::lock_guard lock(mutex_);
    return descr_;
}

void HVBaseRequest::requestCallBack(const std::shared_ptr<ProtocolBase>&) {}

void HVBaseRequest::onProgress(float) {}

void HVBaseRequest::onFailure(const std::string&) {}

void HVBaseRequest::onResponse(const std::shared_ptr<ProtocolBase>& answer) {
    try {
        requestCallBack(answer);
    } catch (const NamedException& exception) {
        onError(Error{exception.name(), 0, exception.reason()});
        // onError() has already called notifyFinish().
        return;
    }
    notifyFinish();
}

void HVBaseRequest::onError(const Error& error) {
    {
        std::lock_guard lock(mutex_);
        status_ = -1;
        descr_ = error.description;
    }
    notifyFinish();
    onFailure(error.description);
}

void HVBaseRequest::notifyFinish() {
    std::function<void()> finished;
    {
        std::lock_guard lock(mutex_);
        finished_ = true;
        finishedChanged_.notify_all();
        // The swap empties the member under the lock, so a second finish, such as a late answer
        // after a time-out, finds no handler and cannot run it again.
        finished.swap(finishedHandler_);
    }
    // Also wakes a wait on the main loop, which looks at the mark between two tasks.
    Dispatch::async_main(finished ? std::move(finished) : [] {});
}

}  // namespace quenta
