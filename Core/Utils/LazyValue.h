#pragma once

#include <atomic>
#include <mutex>
#include <optional>
#include <utility>

namespace quenta {

// A value built on its first read and kept. Readers on several threads at once are safe: the
// first builds the value under a lock, the others wait for it and then only read. Setting or
// clearing the value is a change of its owner and must not run beside reads, as any change.
template <class Value>
class LazyValue {
public:
    LazyValue() = default;
    LazyValue(const LazyValue& other) { set(other.current()); }
    LazyValue& operator=(const LazyValue& other) {
        if (this != &other) set(other.current());
        return *this;
    }

    // The value, built by `build()` when there is none yet.
    template <class Build>
    const Value& get(Build build) const {
        if (!built_.load(std::memory_order_acquire)) {
            std::lock_guard lock(mutex_);
            if (!value_) value_ = build();
            built_.store(true, std::memory_order_release);
        }
        return *value_;
    }

    // Replaces the value; none makes the next read build it again.
    void set(std::optional<Value> value) {
        std::lock_guard lock(mutex_);
        value_ = std::move(value);
        built_.store(value_.has_value(), std::memory_order_release);
    }

private:
    std::optional<Value> current() const {
        std::lock_guard lock(mutex_);
        return value_;
    }

    mutable std::mutex mutex_;
    mutable std::atomic<bool> built_{false};
    mutable std::optional<Value> value_;
};

}  // namespace quenta
