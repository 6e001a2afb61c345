#pragma once

#include <memory>

#include "Core/Model/HVModelPersonalMsgGroup.h"
#include "Platform/UIKit/UIViewController.h"

namespace quenta {

// The screen of one one-to-one conversation.
class HVUISingleChatDetailController : public UIViewController {
public:
    HVUISingleChatDetailController() = default;

    const std::shared_ptr<HVModelPersonalMsgGroup>& msgList() const { return msgList_; }
    void setMsgList(std::shared_ptr<HVModelPersonalMsgGroup> conversation) { msgList_ = std::move(conversation); }

private:
    std::shared_ptr<HVModelPersonalMsgGroup> msgList_;
};

}  // namespace quenta
