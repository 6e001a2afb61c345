/*
 * Lays out the waiting overlay once, in the constructor, from the panel rectangle it is given. The
 * spinner, message and progress bar are siblings of the panel picture and not its children, so
 * their frames are in overlay coordinates and each adds the panel's x and y. Moving the panel
 * later would not move them.
 */
#include "iPhone/UI/CustomUIkit/WaitPanelView.h"

#include <algorithm>

#include "Platform/UIKit/UIActivityIndicatorView.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UIProgressView.h"

namespace quenta {

WaitPanelView::WaitPanelView(Rect panel) : UIView(kOverlayFrame) {
    const double x = panel.origin.x, y = panel.origin.y;
    const double width = std::max(panel.size.width, kMinimumPanelSide);
    const double height = std::max(panel.size.height, kMinimumPanelSide);

    panel_ = std::make_shared<UIImageView>(UIImage::imageNamed("wattingBG.png"));
    panel_->setFrame({{x, y}, {width, height}});
    panel_->setUserInteractionEnabled(true);
    // Added first so that the spinner, message and bar are drawn above the picture.
    addSubview(panel_);

    spinner_ = std::make_shared<UIActivityIndicatorView>(UIActivityIndicatorView::Style::whiteLarge);
    // Centred across the panel. For a 110 × 110 panel at (0, 0) the spinner starts at (35, 22.5),
    // the message spans y 40 to 85 and the bar y 90 to 110.
    spinner_->setFrame({{x + width / 2 - 20, y + height / 4 - 5}, {40, 40}});
    spinner_->startAnimating();
    addSubview(spinner_);

    messageLabel_ = std::make_shared<UILabel>(Rect{{x + 5, y + height - 70}, {width - 10, 45}});
    messageLabel_->setNumberOfLines(3);
    messageLabel_->setTextAlignment(UITextAlignment::center);
    messageLabel_->setFont(UIFont::systemFontOfSize(14));
    messageLabel_->setAdjustsFontSizeToFitWidth(true);
    messageLabel_->setTextColor(UIColor::white(1));
    messageLabel_->setBackgroundColor(UIColor::rgba(0, 0, 0, 0));
    messageLabel_->setText("请等待...");
    addSubview(messageLabel_);

    progressBar_ = std::make_shared<UIProgressView>(UIProgressView::Style::standard,
                                                    Rect{{x + 5, y + height - 20}, {width - 10, 20}});
    addSubview(progressBar_);

    setHidden(true);
}

void WaitPanelView::setMessageText(const std::string& text) { messageLabel_->setText(text); }

}  // namespace quenta
