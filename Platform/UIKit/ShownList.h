#pragma once

#include <algorithm>
#include <memory>
#include <mutex>
#include <vector>

namespace quenta {

// The items of one kind that are on the screen now (alerts, sheets, toasts), oldest first. The
// list keeps each item alive until it is taken off.
template <typename Item>
class ShownList {
public:
    void add(std::shared_ptr<Item> item) {
        std::lock_guard lock(mutex_);
        if (std::find(items_.begin(), items_.end(), item) == items_.end()) items_.push_back(std::move(item));
    }
    bool contains(const Item* item) const {
        std::lock_guard lock(mutex_);
        return std::any_of(items_.begin(), items_.end(), [item](const auto& held) { return held.get() == item; });
    }
    // Answers whether it was shown.
    bool remove(const Item* item) {
        std::shared_ptr<Item> removed;  // released after the lock, in case it is the last reference
        std::lock_guard lock(mutex_);
        const auto found =
            std::find_if(items_.begin(), items_.end(), [item](const auto& held) { return held.get() == item; });
        if (found == items_.end()) return false;
        removed = std::move(*found);
        items_.erase(found);
        return true;
    }
    std::vector<std::shared_ptr<Item>> all() const {
        std::lock_guard lock(mutex_);
        return items_;
    }
    void clear() {
        std::vector<std::shared_ptr<Item>> removed;
        std::lock_guard lock(mutex_);
        removed.swap(items_);
    }

private:
    mutable std::mutex mutex_;
    std::vector<std::shared_ptr<Item>> items_;
};

}  // namespace quenta
