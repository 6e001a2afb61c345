/*
 * Carries one replaceable view in a table row and, at each layout pass, sets a bubble's x from the
 * editing state and the message's side, leaving its y and size alone.
 */
#include "iPhone/UI/Shared/HVChatTableViewCell.h"

#include "iPhone/UI/Shared/HVChatCellView.h"
#include "iPhone/UI/Shared/HVChatData.h"

namespace quenta {

HVChatTableViewCell::HVChatTableViewCell(Style style, std::string reuseIdentifier)
    : UITableViewCell(style, std::move(reuseIdentifier)) {
    auto background = std::make_shared<UIView>(frame());
    background->setBackgroundColor(std::nullopt);
    setBackgroundView(background);
}

void HVChatTableViewCell::setChatCell(std::shared_ptr<UIView> view) {
    if (view == chatCell_) return;
    if (chatCell_) chatCell_->removeFromSuperview();
    chatCell_ = std::move(view);
    if (chatCell_) contentView()->addSubview(chatCell_);
}

void HVChatTableViewCell::layoutSubviews() {
    UITableViewCell::layoutSubviews();
    // A view that is not a chat bubble keeps the frame it came with.
    const auto bubble = std::dynamic_pointer_cast<HVChatCellView>(chatCell_);
    if (!bubble) return;
    // A bubble without data counts as not own and stays at kBubbleX.
    const bool ownWhileEditing = isEditing() && bubble->data() && bubble->data()->type == HVChatData::kOwn;
    Rect frame = bubble->frame();
    frame.origin.x = ownWhileEditing ? kEditingOwnBubbleX : kBubbleX;
    bubble->setFrame(frame);
}

}  // namespace quenta
