#include "Platform/UIKit/UIView.h"

#include <algorithm>

#include "Platform/UIKit/GraphicsContext.h"

namespace quenta {

namespace {
std::weak_ptr<UIView>& firstResponder() {
    static std::weak_ptr<UIView> view;
    return view;
}
}  // namespace

UIView::UIView(Rect frame) : frame_(frame) {}

void UIView::setCenter(Point center) {
    frame_.origin = {center.x - frame_.size.width / 2, center.y - frame_.size.height / 2};
}

void UIView::addSubview(const std::shared_ptr<UIView>& view) {
    if (!view || view.get() == this) return;
    view->removeFromSuperview();
    view->superview_ = weak_from_this();
    subviews_.push_back(view);
}

void UIView::removeFromSuperview() {
    auto parent = superview_.lock();
    superview_.reset();
    if (!parent) return;
    auto& siblings = parent->subviews_;
    siblings.erase(std::remove_if(siblings.begin(), siblings.end(), [this](const auto& v) { return v.get() == this; }),
                   siblings.end());
}

std::shared_ptr<UIView> UIView::viewWithTag(int tag) {
    if (tag_ == tag) return shared_from_this();
    for (const auto& subview : subviews_) {
        if (auto found = subview->viewWithTag(tag)) return found;
    }
    return nullptr;
}

bool UIView::becomeFirstResponder() {
    firstResponder() = weak_from_this();
    return true;
}

bool UIView::resignFirstResponder() {
    if (isFirstResponder()) firstResponder().reset();
    return true;
}

bool UIView::isFirstResponder() const { return firstResponder().lock().get() == this; }

void UIView::renderInContext(GraphicsContext& context) const {
    context.save();
    if (layer_.masksToBounds) context.clipToRoundedRect(bounds(), layer_.cornerRadius);
    if (backgroundColor_) context.fillRect(bounds(), *backgroundColor_);
    drawContent(context);
    for (const auto& subview : subviews_) {
        context.save();
        context.translate(subview->frame().minX(), subview->frame().minY());
        subview->renderInContext(context);
        context.restore();
    }
    context.restore();
}

}  // namespace quenta
