/*
 * Hands toasts to the one registered presenter, which is looked up when the main-thread block
 * runs, not when makeToast() is called.
 */
#include "Core/Utils/Toast.h"

#include <mutex>

#include "Core/Utils/HVNotificationCenter.h"

namespace quenta::Toast {

namespace {
std::mutex presenterMutex;
Presenter& registered() {
    static Presenter presenter;
    return presenter;
}
}  // namespace

void setPresenter(Presenter presenter) {
    std::lock_guard lock(presenterMutex);
    registered() = std::move(presenter);
}

void makeToast(const std::string& text, double seconds, const std::string& position) {
    HVNotificationCenter::performBlockOnMainThead([text, seconds, position] {
        // Copied under the lock but called outside it, so a presenter may call setPresenter()
        // without deadlocking.
        Presenter presenter;
        {
            std::lock_guard lock(presenterMutex);
            presenter = registered();
        }
        if (presenter) presenter(text, seconds, position);
    });
}

}  // namespace quenta::Toast
