#pragma once

#include <functional>
#include <memory>
#include <mutex>

#include "Platform/Foundation/Bytes.h"

namespace quenta {

// Where a socket hands what it received: a target that is not retained and the operation to run
// for it with the bytes. Both are read and written atomically, from any thread.
class TargetAction {
public:
    using Action = std::function<void(const Bytes& data)>;

    std::weak_ptr<void> target() const;
    void setTarget(std::weak_ptr<void> target);
    Action action() const;
    void setAction(Action action);
    void set(std::weak_ptr<void> target, Action action);

    // Runs the action with `data` while the target lives; nothing without a target or an action.
    void perform(const Bytes& data) const;

private:
    mutable std::mutex mutex_;
    std::weak_ptr<void> target_;
    Action action_;
};

}  // namespace quenta
