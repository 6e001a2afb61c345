/*
 * Builds small views for the activity screens and carries out steps those screens share:
 * presenting and leaving screens, answering a publication, and handling the keyboard. The
 * functions keep no state of their own and work on the views and controllers passed in. A
 * publication's answer is turned into an outcome first; a refusal ends in an alert, while success
 * sends two requests and then pops the composer.
 */
#include "iPhone/UI/Shared/ActivityViews.h"

#include "Core/Business/HVActivityRequest.h"
#include "Core/Utils/Outcome.h"
#include "Platform/UIKit/UIAlertView.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIKeyboard.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UINavigationController.h"
#include "Platform/UIKit/UIWindow.h"
#include "iPhone/UI/CustomUIkit/HVWaitingView.h"
#include "iPhone/UI/CustomUIkit/RQImageScrollViewController.h"

namespace quenta::ActivityViews {

namespace {
constexpr double kWaitPanelSide = 120;
}  // namespace

std::shared_ptr<UILabel> label(Rect frame, const std::string& text, UIFont font, UIColor color) {
    auto made = std::make_shared<UILabel>(frame);
    made->setText(text);
    made->setFont(std::move(font));
    made->setTextColor(color);
    made->setBackgroundColor(UIColor::white(0, 0));
    return made;
}

std::shared_ptr<HVWaitingView> waitingView(Size around) {
    // Half of the space left over goes on each side: a width of 320 gives x = (320 - 120) / 2 =
    // 100. An area narrower than the panel gives a negative origin, so the panel overhangs evenly.
    auto made = std::make_shared<HVWaitingView>(Rect{(around.width - kWaitPanelSide) / 2,
                                                     (around.height - kWaitPanelSide) / 2, kWaitPanelSide, kWaitPanelSide});
    made->setAutoresizingMask(UIView::flexibleLeftMargin | UIView::flexibleRightMargin | UIView::flexibleTopMargin |
                              UIView::flexibleBottomMargin);
    made->setProgressHidden(true);
    return made;
}

void showPicture(UIViewController& owner, const std::string& resourceId) {
    auto viewer = std::make_shared<RQImageScrollViewController>();
    viewer->setImgResourceID(resourceId);
    // The viewer gets a navigation controller of its own, so it does not join the owner's stack.
    owner.presentModalViewController(std::make_shared<UINavigationController>(viewer), true);
}

void closeScreen(UIViewController& screen, bool animated) {
    const auto navigation = screen.navigationController();
    if (!navigation) return;
    const auto& stack = navigation->viewControllers();
    // Starts at 1 because the root has no screen beneath it to return to. A root screen, or one
    // that is not directly on the stack, is left as it is.
    for (size_t i = 1; i < stack.size(); ++i) {
        if (stack[i].get() == &screen) {
            // Popping to the screen below also removes everything above this one. The loop ends at
            // once, as the pop may change the stack being walked.
            navigation->popToViewController(*stack[i - 1], animated);
            return;
        }
    }
}

std::shared_ptr<UIButton> tickBox(Rect frame) {
    auto made = std::make_shared<UIButton>(frame);
    made->setImage(UIImage::imageNamed("multi_selected_default"), UIControl::normal);
    made->setImage(UIImage::imageNamed("multi_selected_total"), UIControl::selected);
    return made;
}

void publishFailure(const std::string& text) {
    auto alert = std::make_shared<UIAlertView>("发起失败", text, std::weak_ptr<UIAlertViewDelegate>(), std::nullopt,
                                               std::vector<std::string>{"确定"});
    alert->show();
}

void answerPublication(const Dictionary& answer, int64_t qunId, UIViewController& composer) {
    const auto outcome = Outcome::from(answer);
    // An answer that yields no outcome counts as a refusal and shows an empty text.
    if (!outcome || !outcome->succeeded()) {
        publishFailure(outcome ? outcome->text() : "");
        return;
    }
    auto& requests = HVActivityRequest::getInstance();
    requests.queryUnJoinedActivityIds(qunId);
    requests.queryNewActivity(0, std::nullopt, qunId, std::nullopt);
    if (const auto navigation = composer.navigationController()) navigation->popViewControllerAnimated(true);
}

std::optional<double> keyboardTop(const Notification& notification, const UIView& view) {
    const auto onScreen = UIKeyboard::endFrame(notification);
    if (!onScreen) return std::nullopt;
    // A null source view means window coordinates. If the conversion gives nothing, the
    // unconverted frame is used.
    return view.convertRectFromView(*onScreen, nullptr).value_or(*onScreen).origin.y;
}

void endEditing(const UIView& root) {
    const auto responder = UIView::currentFirstResponder();
    if (!responder) return;
    // An editor taken off the screen with its row (a deleted question) still holds the keyboard.
    std::shared_ptr<UIView> top = responder;
    while (auto up = top->superview()) top = up;
    // The climb ended at the topmost ancestor; if that is not a window, the responder is off
    // screen. A responder on screen but outside the root keeps the keyboard.
    if (responder->isDescendantOfView(&root) || !dynamic_cast<UIWindow*>(top.get())) responder->resignFirstResponder();
}

}  // namespace quenta::ActivityViews
