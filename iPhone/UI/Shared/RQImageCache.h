#pragma once

#include <memory>

#include "Platform/UIKit/UIImage.h"

namespace quenta {

// The pictures of the chat bubble, made together on first use: the stretchable bubbles of own
// ("My", right side) and received ("Others", left side) messages, their highlighted forms shown
// while a bubble's menu is open, and the send-failed mark.
class RQImageCache {
public:
    static constexpr double kBubbleLeftCap = 21;
    static constexpr double kBubbleTopCap = 26;

    static std::shared_ptr<RQImageCache> getInstance();
    RQImageCache();

    const std::shared_ptr<UIImage>& chatPopBgMy() const { return chatPopBgMy_; }
    const std::shared_ptr<UIImage>& chatPopBgOthers() const { return chatPopBgOthers_; }
    const std::shared_ptr<UIImage>& chatPopBgMyHighlight() const { return chatPopBgMyHighlight_; }
    const std::shared_ptr<UIImage>& chatPopBgOthersHighlight() const { return chatPopBgOthersHighlight_; }
    const std::shared_ptr<UIImage>& msgStatusSendFailed() const { return msgStatusSendFailed_; }

private:
    std::shared_ptr<UIImage> chatPopBgMy_;
    std::shared_ptr<UIImage> chatPopBgOthers_;
    std::shared_ptr<UIImage> chatPopBgMyHighlight_;
    std::shared_ptr<UIImage> chatPopBgOthersHighlight_;
    std::shared_ptr<UIImage> msgStatusSendFailed_;
};

}  // namespace quenta
