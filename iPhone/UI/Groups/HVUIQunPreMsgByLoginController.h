#pragma once

#include <memory>
#include <string>

#include "Platform/UIKit/UIViewController.h"

namespace quenta {

class HVUIMessageTableView;

// "群内发言": the messages one member wrote in a group, from the newest back, page by page.
class HVUIQunPreMsgByLoginController : public UIViewController {
public:
    static constexpr const char* kTitle = "群内发言";

    // Set before the screen is shown: the group's conversation id and the member's login name.
    void setDialogID(std::string dialogID) { dialogID_ = std::move(dialogID); }
    void setLoginName(std::string loginName) { loginName_ = std::move(loginName); }
    const std::string& dialogID() const { return dialogID_; }
    const std::string& loginName() const { return loginName_; }

    void viewDidLoad() override;
    const std::shared_ptr<HVUIMessageTableView>& messageTableView() const { return messageTableView_; }

private:
    std::string dialogID_;
    std::string loginName_;
    std::shared_ptr<HVUIMessageTableView> messageTableView_;
};

}  // namespace quenta
