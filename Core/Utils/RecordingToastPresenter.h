#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "Core/Utils/ToastPresenter.h"

namespace quenta {

// Keeps every toast it is asked to show, in order.
class RecordingToastPresenter : public ToastPresenter {
public:
    struct Toast {
        std::string text;
        double duration = 0;
        std::string position;
        bool operator==(const Toast&) const = default;
    };

    void makeToast(const std::string& text, double duration, const std::string& position) override;
    std::vector<Toast> toasts() const;

private:
    mutable std::mutex mutex_;
    std::vector<Toast> toasts_;
};

}  // namespace quenta
