#pragma once

#include <cstdint>
#include <vector>

namespace quenta {

// A last-in-first-out stack. T is a handle type whose default value means "none" (a shared_ptr),
// which getTop() and pop() return on an empty stack.
template <class T>
class HVStack {
public:
    void push(T object) { array_.push_back(std::move(object)); }
    T getTop() const { return array_.empty() ? T{} : array_.back(); }
    T pop() {
        if (array_.empty()) return T{};
        T top = std::move(array_.back());
        array_.pop_back();
        return top;
    }
    void clear() { array_.clear(); }
    int32_t count() const { return static_cast<int32_t>(array_.size()); }

private:
    std::vector<T> array_;
};

}  // namespace quenta
