#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "Platform/UIKit/UIControl.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"

namespace quenta {

// A control with a title, an image and a background image per state. A value not set for the
// current state (such as highlighted | selected) falls back to the one for the normal state. The
// title label and the image view always show the current state's values; they join the button's
// subviews on first use (a view cannot take subviews while it is being made). Without a title for
// the state the label is hidden and keeps the text it was given (a screen may carry a number in it). A disabled button
// that has no image (or background image) of its own for the disabled state draws the normal one
// dimmed, as the phone does, unless adjustsImageWhenDisabled is turned off.
class UIButton : public UIControl {
public:
    enum class ButtonType { custom, roundedRect, detailDisclosure, infoLight, infoDark, contactAdd };
    // The opacity of a picture a disabled button borrows from its normal state.
    static constexpr double kDisabledImageAlpha = 0.4;

    explicit UIButton(Rect frame = {}, ButtonType type = ButtonType::custom);
    static std::shared_ptr<UIButton> buttonWithType(ButtonType type);

    ButtonType buttonType() const { return buttonType_; }

    void setTitle(std::optional<std::string> title, unsigned state);
    void setTitleColor(std::optional<UIColor> color, unsigned state);
    void setImage(std::shared_ptr<UIImage> image, unsigned state);
    void setBackgroundImage(std::shared_ptr<UIImage> image, unsigned state);
    std::optional<std::string> titleForState(unsigned state) const;
    std::optional<UIColor> titleColorForState(unsigned state) const;
    std::shared_ptr<UIImage> imageForState(unsigned state) const;
    std::shared_ptr<UIImage> backgroundImageForState(unsigned state) const;

    // The values for the current state.
    std::optional<std::string> currentTitle() const { return titleForState(state()); }
    std::shared_ptr<UIImage> currentImage() const { return imageForState(state()); }
    std::shared_ptr<UIImage> currentBackgroundImage() const { return backgroundImageForState(state()); }

    bool adjustsImageWhenDisabled() const { return adjustsImageWhenDisabled_; }
    void setAdjustsImageWhenDisabled(bool adjusts);

    const std::shared_ptr<UILabel>& titleLabel();
    const std::shared_ptr<UIImageView>& imageView();

    UIEdgeInsets contentEdgeInsets() const { return contentEdgeInsets_; }
    void setContentEdgeInsets(UIEdgeInsets insets);
    UIEdgeInsets titleEdgeInsets() const { return titleEdgeInsets_; }
    void setTitleEdgeInsets(UIEdgeInsets insets);
    UIEdgeInsets imageEdgeInsets() const { return imageEdgeInsets_; }
    void setImageEdgeInsets(UIEdgeInsets insets);

    // Image then title side by side, centred in the bounds inside the content insets; the image's
    // and the title's edge insets move and narrow the area each is centred in (the title is cut to
    // the width left there, its line kept whole).
    void layoutSubviews() override;
    Size sizeThatFits(Size size) const override;

protected:
    void stateDidChange() override;
    // The background image of the current state, filling the bounds (its caps kept), and the mark
    // of a detail-disclosure button in the middle; the title and the image are subviews drawn over.
    void drawContent(Canvas& canvas) const override;

private:
    template <typename Value>
    static std::optional<Value> lookUp(const std::map<unsigned, Value>& values, unsigned state);
    void showCurrentState();
    void attachParts();
    // Whether a picture of the current state is the normal one lent to the disabled state.
    bool dimsBorrowed(const std::map<unsigned, std::shared_ptr<UIImage>>& pictures) const;

    ButtonType buttonType_;
    std::map<unsigned, std::string> titles_;
    std::map<unsigned, UIColor> titleColors_;
    std::map<unsigned, std::shared_ptr<UIImage>> images_;
    std::map<unsigned, std::shared_ptr<UIImage>> backgroundImages_;
    std::shared_ptr<UILabel> titleLabel_ = std::make_shared<UILabel>();
    std::shared_ptr<UIImageView> imageView_ = std::make_shared<UIImageView>();
    UIEdgeInsets contentEdgeInsets_;
    UIEdgeInsets titleEdgeInsets_;
    UIEdgeInsets imageEdgeInsets_;
    bool adjustsImageWhenDisabled_ = true;
};

}  // namespace quenta
