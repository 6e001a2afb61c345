#pragma once

#include <string>

#include "Platform/UIKit/UIView.h"

namespace quenta {

// The standard overlay of a wait: a panel with a spinner, a message and a creeping progress bar.
// The overlay covers (0, 0, 320, 480) of its superview and takes the touches there; the panel sits
// where the rectangle given says. Hidden until start().
class HVWaitingView : public UIView {
public:
    explicit HVWaitingView(Rect panel);

    void setMessageText(const std::string& text);
    bool progressHidden() const { return progressHidden_; }
    void setProgressHidden(bool hidden) { progressHidden_ = hidden; }
    void start();
    void stop();

private:
    std::string message_;
    bool progressHidden_ = false;
};

}  // namespace quenta
