#pragma once

#include "Core/Utils/ToastPresenter.h"

namespace quenta {

// Shows the business services' toasts on the application's first window.
class WindowToastPresenter : public ToastPresenter {
public:
    void makeToast(const std::string& text, double duration, const std::string& position) override;
};

}  // namespace quenta
