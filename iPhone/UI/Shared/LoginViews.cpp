/*
 * Builds UIKit views, gives them their look and adds them to the view passed in. The view builders
 * other than the field panel also return what they made, so a screen can keep it and adjust it
 * further. The composed pieces go through the simple ones: the background and the panel through
 * the image builder, the labelled field and the code notice through the label builder. No state is
 * kept between calls, but call order matters: a subview added later lies above earlier ones, so a
 * screen adds its background first and a panel before the fields on it.
 */
#include "iPhone/UI/Shared/LoginViews.h"

#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"

namespace quenta {

std::shared_ptr<UIImageView> LoginViews::addBackground(UIView& view) {
    // The frame is in the view's own coordinates, so it starts at 0,0 and takes the size from the
    // bounds, not from the view's frame in its parent.
    auto background = addImage(view, Rect{0, 0, view.bounds().size.width, view.bounds().size.height}, "StartBG.png");
    background->setAutoresizingMask(UIView::flexibleWidth | UIView::flexibleHeight);
    return background;
}

std::shared_ptr<UIImageView> LoginViews::addImage(UIView& view, Rect frame, const std::string& name) {
    auto image = std::make_shared<UIImageView>(UIImage::imageNamed(name));
    image->setFrame(frame);
    view.addSubview(image);
    return image;
}

// The three images are stacked without gaps, and the panel is middleHeight + 20 points high. With
// y = 20 and middleHeight = 80 the top covers 20 to 30, the middle 30 to 110 and the bottom 110 to
// 120.
void LoginViews::addFieldPanel(UIView& view, double x, double y, double middleHeight) {
    addImage(view, Rect{x, y, 280, 10}, "contentField_top.png");
    addImage(view, Rect{x, y + 10, 280, middleHeight}, "contentField_middle.png");
    addImage(view, Rect{x, y + 10 + middleHeight, 280, 10}, "contentField_bottom.png");
}

std::shared_ptr<UILabel> LoginViews::addLabel(UIView& view, Rect frame, const std::string& text, double fontSize,
                                              bool shrinkToFit) {
    auto label = std::make_shared<UILabel>(frame);
    label->setText(text);
    label->setFont(UIFont::systemFontOfSize(fontSize));
    label->setBackgroundColor(UIColor::rgba(0, 0, 0, 0));
    label->setAdjustsFontSizeToFitWidth(shrinkToFit);
    view.addSubview(label);
    return label;
}

std::shared_ptr<UITextField> LoginViews::addField(UIView& view, Rect frame, double fontSize, const std::string& placeholder,
                                                  UITextField::KeyboardType keyboard, bool secure) {
    auto field = std::make_shared<UITextField>(frame);
    field->font = UIFont::systemFontOfSize(fontSize);
    field->placeholder = placeholder;
    field->keyboardType = keyboard;
    field->secureTextEntry = secure;
    // The frames put the text at the field's top, level with the label beside it and clear of the
    // panel's lines below.
    field->contentVerticalAlignment = UITextField::VerticalAlignment::top;
    view.addSubview(field);
    return field;
}

// Only the field is returned. Its frame is independent of labelOrigin, so the caller must start it
// beyond the label's 85 points. A longer label text shrinks, as addLabel does by default.
std::shared_ptr<UITextField> LoginViews::addLabeledField(UIView& view, Point labelOrigin, const std::string& label,
                                                         Rect frame, double fontSize, const std::string& placeholder,
                                                         UITextField::KeyboardType keyboard, bool secure) {
    addLabel(view, Rect{labelOrigin.x, labelOrigin.y, 85, 21}, label, 17);
    return addField(view, frame, fontSize, placeholder, keyboard, secure);
}

std::shared_ptr<UILabel> LoginViews::addSentCodeNotice(UIView& view, const std::string& mobile) {
    // The first line covers 3 to 18 and the second starts at 18, so they touch without
    // overlapping.
    auto info = addLabel(view, Rect{25, 3, 270, 15}, format("验证码已以短信的方式发送到%@,", mobile), 13);
    addLabel(view, Rect{25, 18, 270, 15}, "如果没有收到短信请返回重新获得验证码。", 14);
    return info;
}

std::shared_ptr<UIButton> LoginViews::addWideButton(UIView& view, Rect frame, const std::string& title) {
    auto button = std::make_shared<UIButton>(frame);
    button->setTitle(title, UIControl::normal);
    button->setBackgroundImage(UIImage::imageNamed("btn_cutOverNum")->stretchableImageWithLeftCapWidth(12, 0),
                               UIControl::normal);
    view.addSubview(button);
    return button;
}

// Replaces only the first "%@" and inserts the argument as it is, so a "%@" inside the argument
// stays. A pattern without the mark comes back unchanged. For "to %@," and "123" the mark is at 3:
// "to " + "123" + "," gives "to 123,".
std::string LoginViews::format(const std::string& pattern, const std::string& argument) {
    const auto at = pattern.find("%@");
    if (at == std::string::npos) return pattern;
    return pattern.substr(0, at) + argument + pattern.substr(at + 2);
}

}  // namespace quenta
