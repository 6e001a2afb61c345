#pragma once

#include <memory>

#include "Core/Utils/HVResourceInfo.h"
#include "iPhone/UI/Base/StandInViewController.h"

namespace quenta {

class HVChatData;

// Stand-in for the choice of a conversation to send a file or message into: records the file it
// was given ("resID", "resName", "resMimeType") and whether it offers saving to the user's
// documents ("showSaveToMyDocument"); of a message to forward, its text ("chatData").
class HVUIChooseGroupConversationController : public StandInViewController {
public:
    HVUIChooseGroupConversationController();

    void setResInfo(const HVResourceInfo& resInfo);
    void setChatData(const std::shared_ptr<HVChatData>& data);
    void setShowSaveToMyDocument(bool show) { record("showSaveToMyDocument", show ? "YES" : "NO"); }
};

}  // namespace quenta
