/*
 * Builds the shared colours and labels, and moves a scroll view's insets in an animation that can
 * hide the indicator meanwhile.
 */
#include "iPhone/UI/CustomUIkit/RefreshViewLook.h"

namespace quenta::RefreshViewLook {

UIColor background() { return UIColor::rgba(226 / 255.0, 231 / 255.0, 237 / 255.0); }

std::shared_ptr<UILabel> makeLabel(Rect frame, UIFont font) {
    auto label = std::make_shared<UILabel>(frame);
    label->setAutoresizingMask(UIView::flexibleWidth);
    label->setFont(std::move(font));
    label->setTextColor(UIColor::rgba(87 / 255.0, 108 / 255.0, 137 / 255.0));
    label->setShadowColor(UIColor::white(0.9));
    label->setShadowOffset(Size{0, 1});
    label->setBackgroundColor(std::nullopt);
    label->setTextAlignment(UITextAlignment::center);
    return label;
}

void animateInsets(UIScrollView& scrollView, UIEdgeInsets insets, double duration, bool hideIndicator) {
    if (hideIndicator) scrollView.setShowsVerticalScrollIndicator(false);
    // The completion holds the view weakly, so a scroll view released during the animation is
    // neither kept alive nor touched afterwards.
    std::weak_ptr<UIView> weakView = scrollView.shared_from_this();
    UIView::animateWithDuration(
        duration, 0, UIView::animationNone, [&scrollView, insets] { scrollView.setContentInset(insets); },
        [weakView, hideIndicator](bool) {
            auto view = std::static_pointer_cast<UIScrollView>(weakView.lock());
            // Shows the indicator whatever its state was before the call; without hideIndicator it
            // is left alone at both ends.
            if (view && hideIndicator) view->setShowsVerticalScrollIndicator(true);
        });
}

}  // namespace quenta::RefreshViewLook
