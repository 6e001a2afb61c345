#pragma once

#include <mutex>
#include <utility>

namespace quenta {

// The delegate of a request (a weak or shared pointer): set by its owner, usually on the main loop,
// while the request's work reads it on another thread to hand on an outcome. Every request keeps
// its delegate here, so that setting it never races with an outcome under way.
template <class Pointer>
class GuardedDelegate {
public:
    GuardedDelegate() = default;
    explicit GuardedDelegate(Pointer delegate) : delegate_(std::move(delegate)) {}
    GuardedDelegate(const GuardedDelegate&) = delete;
    GuardedDelegate& operator=(const GuardedDelegate&) = delete;

    void set(Pointer delegate) {
        std::lock_guard lock(mutex_);
        delegate_ = std::move(delegate);
    }
    // A copy of the pointer as it is now.
    Pointer get() const {
        std::lock_guard lock(mutex_);
        return delegate_;
    }

private:
    mutable std::mutex mutex_;
    Pointer delegate_;
};

}  // namespace quenta
