/*
 * Assembles the offline strip from a background picture, a message label and a close button, and
 * passes a press of the button to a weakly held delegate. The bar does not hide or remove itself
 * on a press; that is left to the delegate's StateClose().
 */
#include "iPhone/UI/CustomUIkit/UIStateBarView.h"

namespace quenta {
namespace {

// The two frames sit side by side: the message ends at 277, where the 43-point button begins,
// which makes 320 in all.
const Rect kMessageFrame{0, 0, 277, 37};
const Rect kCloseFrame{277, 0, 43, 37};

}  // namespace

std::shared_ptr<UIStateBarView> UIStateBarView::create(std::weak_ptr<StateBarModelDelegate> delegate, const std::string& msg) {
    auto bar = std::make_shared<UIStateBarView>(std::move(delegate));
    bar->myImageView_ = std::make_shared<UIImageView>(kMessageFrame);
    bar->myImageView_->setImage(UIImage::imageNamed("tooltips_bg.png"));
    bar->onlineMsg_ = std::make_shared<UILabel>(kMessageFrame);
    bar->onlineMsg_->setText(msg.empty() ? "您当前处于离线状态" : msg);
    bar->onlineMsg_->setAdjustsFontSizeToFitWidth(true);
    bar->onlineMsg_->setTextAlignment(UITextAlignment::center);
    bar->onlineMsg_->setBackgroundColor(std::nullopt);
    bar->onlineMsg_->setTextColor(UIColor::gray());
    bar->closeButton_ = std::make_shared<UIButton>(kCloseFrame);
    bar->closeButton_->setBackgroundImage(UIImage::imageNamed("tooltips_close.png"), UIControl::normal);
    bar->closeButton_->setBackgroundImage(UIImage::imageNamed("tooltips_close_hold.png"), UIControl::highlighted);
    // The button belongs to the bar, so its action may call it directly.
    bar->closeButton_->addTarget(bar.get(), [raw = bar.get()](UIControl&) { raw->closeButtonPressed(); },
                                 UIControl::touchUpInside);
    bar->addSubview(bar->closeButton_);
    // The label shares the picture's frame, so it has to be added after the picture to be drawn
    // over it.
    bar->addSubview(bar->myImageView_);
    bar->addSubview(bar->onlineMsg_);
    return bar;
}

// The child views are made in create(), so a bar constructed directly has null picture, label and
// button.
UIStateBarView::UIStateBarView(std::weak_ptr<StateBarModelDelegate> delegate) : m_delegate_(std::move(delegate)) {
    setHidden(true);
}

void UIStateBarView::closeButtonPressed() {
    // Once the delegate is gone, a press does nothing.
    if (auto delegate = m_delegate_.lock()) delegate->StateClose();
}

}  // namespace quenta
