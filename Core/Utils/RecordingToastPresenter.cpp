/*
 * Appends toasts to a list under a lock and hands out copies, so a reader's list stays unchanged
 * while other threads add more.
 */
#include "Core/Utils/RecordingToastPresenter.h"

namespace quenta {

void RecordingToastPresenter::makeToast(const std::string& text, double duration, const std::string& position) {
    std::lock_guard lock(mutex_);
    toasts_.push_back({text, duration, position});
}

std::vector<RecordingToastPresenter::Toast> RecordingToastPresenter::toasts() const {
    std::lock_guard lock(mutex_);
    return toasts_;
}

}  // namespace quenta
