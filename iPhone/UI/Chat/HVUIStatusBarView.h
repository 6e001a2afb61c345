#pragma once

#include <memory>

#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UIView.h"

namespace quenta {

// The banner over the conversation list while the network is unavailable: an error icon, a title,
// a hint and a retry button whose action the owner attaches (the button has none of its own). The
// elements keep their places at the left; only the background follows the banner's width.
class HVUIStatusBarView : public UIView {
public:
    explicit HVUIStatusBarView(Rect frame);

    const std::shared_ptr<UILabel>& titleLabel();
    const std::shared_ptr<UILabel>& detailLabel();
    const std::shared_ptr<UIButton>& detailButton();

    void didMoveToSuperview() override { attachParts(); }

private:
    // A view cannot take subviews while it is being made: they join on first use.
    void attachParts();

    std::shared_ptr<UIImageView> background_;
    std::shared_ptr<UIImageView> icon_;
    std::shared_ptr<UILabel> titleLabel_;
    std::shared_ptr<UILabel> detailLabel_;
    std::shared_ptr<UIButton> detailButton_;
};

}  // namespace quenta
