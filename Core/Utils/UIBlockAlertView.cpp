/*
 * Routes a pressed alert button to a std::function. Each factory builds the alert, stores its kind
 * of handler and makes the alert its own delegate; alertView() later picks the handler that was
 * stored.
 */
#include "Core/Utils/UIBlockAlertView.h"

namespace quenta {

// The base gets an empty delegate because no shared_ptr to this object exists during construction;
// the factories set it afterwards.
UIBlockAlertView::UIBlockAlertView(std::string title, std::optional<std::string> cancelButtonTitle,
                                   std::vector<std::string> otherButtons)
    : UIAlertView(std::move(title), "", std::weak_ptr<UIAlertViewDelegate>(), std::move(cancelButtonTitle),
                  std::move(otherButtons)) {}

std::shared_ptr<UIBlockAlertView> UIBlockAlertView::initWithTitle(std::string title, int32_t type,
                                                                  std::vector<std::string> otherButtons, BoolBlock deal) {
    // The constructor is private, so std::make_shared could not reach it.
    std::shared_ptr<UIBlockAlertView> alert(new UIBlockAlertView(std::move(title), std::nullopt, std::move(otherButtons)));
    alert->type_ = type;
    alert->boolBlock_ = std::move(deal);
    alert->setDelegate(alert);
    return alert;
}

std::shared_ptr<UIBlockAlertView> UIBlockAlertView::initWithTitle(std::string title, std::string cancelButtonTitle,
                                                                  std::vector<std::string> otherButtons, Block deal) {
    std::shared_ptr<UIBlockAlertView> alert(
        new UIBlockAlertView(std::move(title), std::move(cancelButtonTitle), std::move(otherButtons)));
    alert->block_ = std::move(deal);
    alert->setDelegate(alert);
    return alert;
}

void UIBlockAlertView::alertView(UIAlertView&, int32_t clickedButtonAtIndex) {
    // The index handler is tried first; alerts built with it keep type_ at kNoType. Index 1 gives
    // false for a yes/no alert but true for cancel/confirm. An empty handler is skipped, so the
    // press then calls nothing.
    if (block_) {
        block_(clickedButtonAtIndex);
    } else if (boolBlock_ && type_ == kTypeYesNo) {
        boolBlock_(clickedButtonAtIndex == 0);
    } else if (boolBlock_ && type_ == kTypeCancelConfirm) {
        boolBlock_(clickedButtonAtIndex == 1);
    }
}

void UIBlockAlertView::ask(const std::string& question, BoolBlock deal) {
    initWithTitle(question, kTypeYesNo, {"是", "否"}, std::move(deal))->show();
}

void UIBlockAlertView::confirm(const std::string& question, BoolBlock deal) {
    initWithTitle(question, kTypeCancelConfirm, {"取消", "确定"}, std::move(deal))->show();
}

}  // namespace quenta
