#pragma once

#include <memory>
#include <string>

#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"

namespace quenta {

// A short white text such as "断线" on a stretchable background that widens to fit the text: a
// text wider than the badge at creation grows it to the left (its right edge stays), a narrower
// one shrinks it from the right (its left edge stays). No text hides it.
class UIBadgeView : public UIView {
public:
    static constexpr double kTextPadding = 6;

    // An empty background name takes "unread_bg.png".
    static std::shared_ptr<UIBadgeView> create(Rect frame, const std::string& bgImage = {});
    explicit UIBadgeView(Rect frame);

    void setText(const std::string& text);
    const std::shared_ptr<UILabel>& textlbl() const { return textlbl_; }
    Rect orgFrame() const { return orgFrame_; }

private:
    Rect orgFrame_;
    std::shared_ptr<UIImageView> background_;
    std::shared_ptr<UILabel> textlbl_;
};

}  // namespace quenta
