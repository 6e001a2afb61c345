/*
 * Lays out a system message bubble by letting the base cell do its normal layout and then
 * correcting it. Four of the base's views are hidden, and the background and text are moved to
 * fixed origins.
 */
#include "iPhone/UI/More/HVChatCellViewForSys.h"

#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"
#include "iPhone/UI/CustomUIkit/HVUIImageControl.h"
#include "iPhone/UI/Shared/HVChatData.h"
#include "iPhone/UI/Shared/HVHypertextView.h"

namespace quenta {

std::shared_ptr<HVChatCellViewForSys> HVChatCellViewForSys::initWithFrameChatData(Rect frame,
                                                                                  std::shared_ptr<HVChatData> data) {
    return makeWithData<HVChatCellViewForSys>(frame, std::move(data));
}

std::shared_ptr<UIImage> HVChatCellViewForSys::backgroundImage() {
    return UIImage::imageNamed("qnangel_diabox")->stretchableImageWithLeftCapWidth(21, 14);
}

void HVChatCellViewForSys::resetViewsRect() {
    // Has to run first: the background height it leaves is the one reduced by 10 below, so 60
    // becomes 50.
    HVChatCellView::resetViewsRect();
    // Without data there is no text size to lay out, so the base layout stays.
    if (!data()) return;
    headerPhoto()->setHidden(true);
    sendStateImageView()->setHidden(true);
    titleLabel()->setHidden(true);
    timeLabel()->setHidden(true);
    backgroundImageView()->setImage(backgroundImage());
    backgroundImageView()->setFrame({kBackgroundFrame.origin.x, kBackgroundFrame.origin.y, kBackgroundFrame.size.width,
                                     backgroundImageView()->frame().size.height - 10});
    const Size size = data()->currSize();
    textWithFaceView()->setFrame({kTextOrigin.x, kTextOrigin.y, size.width, size.height});
}

}  // namespace quenta
