/*
 * Covers the screen with the welcome message list as the view loads and starts its loading; the
 * group id must be set before that, because the list takes it when constructed.
 */
#include "iPhone/UI/Groups/HVUIWelcomeMsgViewController.h"

#include "iPhone/UI/Groups/HVUIWelcomeMessageTableView.h"

namespace quenta {

void HVUIWelcomeMsgViewController::viewDidLoad() {
    UIViewController::viewDidLoad();
    setTitle(kTitle);
    listView_ = std::make_shared<HVUIWelcomeMessageTableView>(view()->bounds(), qunId_);
    listView_->setAutoresizingMask(UIView::flexibleWidth | UIView::flexibleHeight);
    listView_->setOwnerController(weak_from_this());
    view()->addSubview(listView_);
    listView_->getMessage();
}

}  // namespace quenta
