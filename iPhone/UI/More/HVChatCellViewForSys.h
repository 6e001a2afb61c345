#pragma once

#include <memory>

#include "iPhone/UI/Shared/HVChatCellView.h"

namespace quenta {

class UIImage;

// The bubble of one system message: a received bubble on its own background, without head
// picture, name, time or send state (the day and time stand in the section header above it).
class HVChatCellViewForSys : public HVChatCellView {
public:
    static constexpr Rect kBackgroundFrame{35, 0, 250, 0};  // height: the received layout's less 10
    static constexpr Point kTextOrigin{40, 10};

    static std::shared_ptr<HVChatCellViewForSys> initWithFrameChatData(Rect frame, std::shared_ptr<HVChatData> data);
    using HVChatCellView::HVChatCellView;

    // "qnangel_diabox" stretched with caps 21 and 14.
    static std::shared_ptr<UIImage> backgroundImage();
    void resetViewsRect() override;
};

}  // namespace quenta
