#include "Core/Network/Legacy/TargetAction.h"

#include <utility>

namespace quenta {

std::weak_ptr<void> TargetAction::target() const {
    std::lock_guard lock(mutex_);
    return target_;
}

void TargetAction::setTarget(std::weak_ptr<void> target) {
    std::lock_guard lock(mutex_);
    target_ = std::move(target);
}

TargetAction::Action TargetAction::action() const {
    std::lock_guard lock(mutex_);
    return action_;
}

void TargetAction::setAction(Action action) {
    std::lock_guard lock(mutex_);
    action_ = std::move(action);
}

void TargetAction::set(std::weak_ptr<void> target, Action action) {
    std::lock_guard lock(mutex_);
    target_ = std::move(target);
    action_ = std::move(action);
}

void TargetAction::perform(const Bytes& data) const {
    std::shared_ptr<void> target;
    Action action;
    {
        std::lock_guard lock(mutex_);
        target = target_.lock();
        action = action_;
    }
    // The target is held while its action runs, and the lock is not: the action may change both.
    if (target && action) action(data);
}

}  // namespace quenta
