#pragma once

#include <memory>
#include <vector>

#include "iPhone/UI/CustomUIkit/HVUITopPopMenu.h"
#include "iPhone/UI/Shared/ContacterChooseDelegate.h"

namespace quenta {

// The conversation list's menu: "工作群" and "电话会议", each leading through the contact chooser to
// the creation of a group or of a telephone conference on the owner's navigation controller.
class HVUITopQnMsgMenu : public HVUITopPopMenu, public ContacterChooseDelegate {
public:
    HVUITopQnMsgMenu(const std::shared_ptr<UIViewController>& owner, const std::shared_ptr<UIButton>& button);

    void createGroup();
    void createAudioConference();

    // From the chooser: a conference is created above the chooser; a group replaces the chooser.
    void contacterSelectDone(const std::vector<std::shared_ptr<HVModelUniversalContacter>>& contacts,
                             UIViewController& chooser, RequestType request) override;

private:
    void pushChooser(RequestType requestType);
};

}  // namespace quenta
