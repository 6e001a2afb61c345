/*
 * Builds the small views and dialogs that the activity screens share, keeping no state between
 * calls. The builders hand back a new view that the caller still has to place in a hierarchy,
 * while the alert and picture calls show their result at once. closeScreen makes nothing and works
 * on the navigation stack the screen is already on.
 */
#include "iPhone/UI/Activity/ActivityViews.h"

#include "Platform/UIKit/UIAlertView.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UINavigationController.h"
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
    // Half of the leftover space on either side is the origin: in a view of 320 by 460 the panel
    // starts at x 100, y 170.
    auto made = std::make_shared<HVWaitingView>(Rect{(around.width - kWaitPanelSide) / 2,
                                                     (around.height - kWaitPanelSide) / 2, kWaitPanelSide, kWaitPanelSide});
    // The four margins stretch and the size does not, so the panel keeps its centre when the
    // surrounding view changes size.
    made->setAutoresizingMask(UIView::flexibleLeftMargin | UIView::flexibleRightMargin | UIView::flexibleTopMargin |
                              UIView::flexibleBottomMargin);
    made->setProgressHidden(true);
    return made;
}

void sayPublishRefused(const std::string& text) {
    // The empty delegate pointer means no object is told of the tap; the alert just goes away.
    std::make_shared<UIAlertView>("发起失败", text, std::weak_ptr<UIAlertViewDelegate>(), "确定",
                                  std::vector<std::string>{})
        ->show();
}

void showPicture(UIViewController& owner, const std::string& resourceId) {
    auto viewer = std::make_shared<RQImageScrollViewController>();
    viewer->setImgResourceID(resourceId);
    owner.presentModalViewController(std::make_shared<UINavigationController>(viewer), true);
}

void closeScreen(UIViewController& screen, bool animated) {
    const auto navigation = screen.navigationController();
    if (!navigation) return;
    const auto& stack = navigation->viewControllers();
    // Starts at 1 because the root screen has nothing below it to return to and is left in place.
    // With A, B, C on the stack, closing B pops to A and takes C along. The loop ends at the pop,
    // which may change the list being walked.
    for (size_t i = 1; i < stack.size(); ++i) {
        if (stack[i].get() == &screen) {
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

}  // namespace quenta::ActivityViews
