/*
 * Fills the screen with a message table bound to one conversation and login name, and starts
 * loading as the view loads.
 */
#include "iPhone/UI/Groups/HVUIQunPreMsgByLoginController.h"

#include "iPhone/UI/Groups/HVUIMessageTableView.h"

namespace quenta {

void HVUIQunPreMsgByLoginController::viewDidLoad() {
    setTitle(kTitle);
    messageTableView_ = HVUIMessageTableView::create(view()->bounds());
    messageTableView_->setAutoresizingMask(UIView::flexibleWidth | UIView::flexibleHeight);
    messageTableView_->setOwnerController(weak_from_this());
    messageTableView_->setDialogID(dialogID_);
    messageTableView_->setLoginName(loginName_);
    messageTableView_->setQunMessageArray({});
    view()->addSubview(messageTableView_);
    // Comes last, once the table has its owner, conversation and login name.
    messageTableView_->getNewQunMessage();
}

}  // namespace quenta
