#pragma once

#include <memory>

#include "Platform/UIKit/UIActivityIndicatorView.h"
#include "Platform/UIKit/UIButton.h"

namespace quenta {

// A button that swaps its normal-state picture for a white spinner while something refreshes.
class HVUIRefreshButton : public UIButton {
public:
    static constexpr double kMaxSpinnerSide = 25;

    static std::shared_ptr<HVUIRefreshButton> create(Rect frame);
    explicit HVUIRefreshButton(Rect frame);

    // Unless already refreshing: starts the spinner and takes the normal-state picture away.
    void startRefresh();
    // When refreshing: puts the picture back and stops the spinner.
    void stopRefresh();

    const std::shared_ptr<UIActivityIndicatorView>& spinner() const { return spinner_; }
    // Also centres the spinner, min(width, height) wide and high, at most kMaxSpinnerSide.
    void layoutSubviews() override;

private:
    std::shared_ptr<UIActivityIndicatorView> spinner_ =
        std::make_shared<UIActivityIndicatorView>(UIActivityIndicatorView::Style::white);
    std::shared_ptr<UIImage> normalImage_;
};

}  // namespace quenta
