#pragma once

#include <memory>

#include "Core/Model/IconInfo.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"
#include "iPhone/UI/CustomUIkit/HVUIIconControlDelegate.h"
#include "iPhone/UI/CustomUIkit/HVUIImageControl.h"

namespace quenta {

// One icon of an icon table: a 62 × 62 head picture centred above a name line and an optional tag
// line, with a selection mark at the lower right shown while the control is selected. A tap goes
// to the delegate (not kept alive).
class HVUIIconControl : public UIButton {
public:
    static constexpr double kIconSide = 62;
    static constexpr double kMarkSide = 16;

    static std::shared_ptr<HVUIIconControl> create(Rect frame, int imageType);
    explicit HVUIIconControl(Rect frame);

    std::shared_ptr<HVUIIconControlDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<HVUIIconControlDelegate> delegate) { delegate_ = std::move(delegate); }
    const std::shared_ptr<IconInfo>& iconInfo() const { return iconInfo_; }
    // Shows the info's picture, name and tag (when it has one); the same info again changes nothing.
    void setIconInfo(std::shared_ptr<IconInfo> info);
    void setSelected(bool selected) override;

    const std::shared_ptr<HVUIImageControl>& icon() const { return icon_; }
    const std::shared_ptr<UILabel>& iconName() const { return iconName_; }
    // The tag line, made on first use.
    const std::shared_ptr<UILabel>& iconTag();
    const std::shared_ptr<UIImageView>& selectMark() const { return selectMark_; }

private:
    void selfIconClick();

    std::weak_ptr<HVUIIconControlDelegate> delegate_;
    std::shared_ptr<IconInfo> iconInfo_;
    std::shared_ptr<HVUIImageControl> icon_;
    std::shared_ptr<UILabel> iconName_;
    std::shared_ptr<UILabel> iconTag_;
    std::shared_ptr<UIImageView> selectMark_;
};

}  // namespace quenta
