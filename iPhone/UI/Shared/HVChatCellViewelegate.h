#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "iPhone/UI/Shared/ScreenOpener.h"

namespace quenta {

class HVChatData;
class HVUIImageControl;

// What the screen hears from a chat bubble. Every entry may be left empty: the bubble asks before
// each call whether it is set.
struct HVChatCellViewelegate {
    using Model = std::shared_ptr<HVChatData>;

    std::function<void(HVUIImageControl& picture)> showMsgImage;
    // A tap on a card: the item it refers to and the card's category.
    std::function<void(int64_t refId, int32_t category)> showActivity;
    std::function<void(HVUIImageControl& head)> showContacterDetail;
    std::function<void(const Model& data)> resendMsg;
    std::function<void(int64_t serverID)> favMsg;
    std::function<void(const Model& data)> dispatchMsg;
    std::function<void(const Model& data)> replyMsg;
    std::function<void(int64_t serverID)> querySMSSendStatus;
    std::function<void(int64_t serverID)> addWelcomeMsg;
    // Before the menu opens: the screen closes its keyboard and panels.
    std::function<void()> hiddenAllInput;
    // A long press on the head picture.
    std::function<void(HVUIImageControl& head)> atContacter;
    // Where a tapped place, article or document is opened.
    ScreenOpener openScreen;
};

}  // namespace quenta
