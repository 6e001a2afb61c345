#pragma once

#include <memory>
#include <string>

#include "Platform/UIKit/UIView.h"

namespace quenta {

class UIActivityIndicatorView;
class UIImageView;
class UILabel;
class UIProgressView;

// The overlay that the waiting and progress views share: it covers (0, 0, 320, 480) of its
// superview and takes the touches there; on it a panel picture with a large white spinner, a
// white three-line message and a progress bar. The panel is at least 110 × 110 points, at the
// origin of the rectangle given. Built hidden.
class WaitPanelView : public UIView {
public:
    static constexpr Rect kOverlayFrame{{0, 0}, {320, 480}};
    static constexpr double kMinimumPanelSide = 110;

    explicit WaitPanelView(Rect panel);

    void setMessageText(const std::string& text);

    const std::shared_ptr<UIImageView>& panel() const { return panel_; }
    const std::shared_ptr<UIActivityIndicatorView>& spinner() const { return spinner_; }
    const std::shared_ptr<UILabel>& messageLabel() const { return messageLabel_; }
    const std::shared_ptr<UIProgressView>& progressBar() const { return progressBar_; }

private:
    std::shared_ptr<UIImageView> panel_;
    std::shared_ptr<UIActivityIndicatorView> spinner_;
    std::shared_ptr<UILabel> messageLabel_;
    std::shared_ptr<UIProgressView> progressBar_;
};

}  // namespace quenta
