/*
 * Guards a target and its argument with one mutex, so that a call either takes its own copies of
 * both or finds the record cancelled.
 */
#include "Core/Network/CallBack.h"

namespace quenta {

CallBack::CallBack(std::shared_ptr<void> source, Handler onError, Handler onResponse, std::any arg)
    : source_(std::move(source)), onError_(std::move(onError)), onResponse_(std::move(onResponse)), arg_(std::move(arg)) {}

void CallBack::onError(const std::any& value) const { call(onError_, value); }

void CallBack::onResponse(const std::any& value) const { call(onResponse_, value); }

void CallBack::call(const Handler& handler, const std::any& value) const {
    std::shared_ptr<void> source;
    std::any arg;
    {
        std::lock_guard lock(mutex_);
        if (!source_ || !handler) return;
        source = source_;
        arg = arg_;
    }
    // Runs unlocked on its own copies, so the handler may call cancel() on this record without
    // deadlock and the target outlives the call.
    handler(value, arg);
}

void CallBack::cancel() {
    // Declared before the lock, these are destroyed after it is released, so a target's destructor
    // does not run under the mutex.
    std::shared_ptr<void> source;
    std::any arg;
    std::lock_guard lock(mutex_);
    source = std::move(source_);
    arg = std::move(arg_);
    source_.reset();
    arg_.reset();
}

}  // namespace quenta
