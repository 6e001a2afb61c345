#include "iPhone/UI/Activity/ActivityViews.h"

#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UILabel.h"
#include "iPhone/UI/CustomUIkit/HVWaitingView.h"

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
    auto made = std::make_shared<HVWaitingView>(Rect{(around.width - kWaitPanelSide) / 2,
                                                     (around.height - kWaitPanelSide) / 2, kWaitPanelSide, kWaitPanelSide});
    made->setAutoresizingMask(UIView::flexibleLeftMargin | UIView::flexibleRightMargin | UIView::flexibleTopMargin |
                              UIView::flexibleBottomMargin);
    made->setProgressHidden(true);
    return made;
}

std::shared_ptr<UIButton> tickBox(Rect frame) {
    auto made = std::make_shared<UIButton>(frame);
    made->setImage(UIImage::imageNamed("multi_selected_default"), UIControl::normal);
    made->setImage(UIImage::imageNamed("multi_selected_total"), UIControl::selected);
    return made;
}

}  // namespace quenta::ActivityViews
