#pragma once

#include <memory>
#include <string>

#include "Platform/UIKit/UIView.h"

namespace quenta {

class UIImageView;
class UILabel;

// The placeholder of an empty list: a grey tip of at most two lines above the picture
// "nodata.png", both centred; it stretches with its superview.
class HVUINoDataTipView : public UIView {
public:
    static constexpr Size kPictureSize{155, 128};

    explicit HVUINoDataTipView(Rect frame);

    void setTipText(const std::string& text);

    const std::shared_ptr<UILabel>& tipLabel() const { return tipLabel_; }
    const std::shared_ptr<UIImageView>& pictureView() const { return pictureView_; }

private:
    std::shared_ptr<UILabel> tipLabel_;
    std::shared_ptr<UIImageView> pictureView_;
};

}  // namespace quenta
