#include "Platform/UIKit/UIView.h"

#include <algorithm>
#include <cmath>

#include "Platform/UIKit/Canvas.h"
#include "Platform/UIKit/UIGestureRecognizer.h"
#include "Platform/UIKit/UITouch.h"

namespace quenta {

namespace {
std::weak_ptr<UIView>& firstResponder() {
    static std::weak_ptr<UIView> view;
    return view;
}

double finiteOrZero(double value) { return std::isfinite(value) ? value : 0; }
Point finiteOrZero(Point point) { return {finiteOrZero(point.x), finiteOrZero(point.y)}; }

// One axis of the autoresizing rule: the change of the superview's extent is shared by the
// flexible parts (leading margin, length, trailing margin) in proportion to their current sizes,
// or evenly while those sizes add up to nothing.
struct Span {
    double origin;
    double length;
};
Span autoresize(Span span, double oldExtent, double newExtent, bool flexibleLeading, bool flexibleLength,
                bool flexibleTrailing) {
    const int flexibleParts = flexibleLeading + flexibleLength + flexibleTrailing;
    if (flexibleParts == 0 || oldExtent == newExtent) return span;
    const double trailing = oldExtent - span.origin - span.length;
    const double flexibleTotal = (flexibleLeading ? span.origin : 0) + (flexibleLength ? span.length : 0) +
                                 (flexibleTrailing ? trailing : 0);
    const double change = newExtent - oldExtent;
    const auto share = [&](double part) {
        return flexibleTotal != 0 ? change * part / flexibleTotal : change / flexibleParts;
    };
    return {span.origin + (flexibleLeading ? share(span.origin) : 0),
            std::max(0.0, span.length + (flexibleLength ? share(span.length) : 0))};
}
}  // namespace

UIView::UIView(Rect frame) { setFrame(frame); }

Rect UIView::frame() const {
    const Rect aroundCentre{{-bounds_.size.width / 2, -bounds_.size.height / 2}, bounds_.size};
    return transform_.apply(aroundCentre).offsetBy(center_.x, center_.y);
}

void UIView::setFrame(Rect frame) {
    const Size size = frame.size.sanitized();
    const Point origin = finiteOrZero(frame.origin);
    setNeedsDisplay();
    center_ = {origin.x + size.width / 2, origin.y + size.height / 2};
    setBoundsSize(size);
    setNeedsDisplay();
}

void UIView::setBounds(Rect bounds) {
    setNeedsDisplay();
    bounds_.origin = finiteOrZero(bounds.origin);
    setBoundsSize(bounds.size.sanitized());
    setNeedsDisplay();
}

void UIView::setCenter(Point center) {
    setNeedsDisplay();
    center_ = finiteOrZero(center);
    setNeedsDisplay();
}

void UIView::setTransform(const AffineTransform& transform) {
    setNeedsDisplay();
    transform_ = transform;
    setNeedsDisplay();
}

void UIView::setAlpha(double alpha) {
    alpha_ = std::clamp(finiteOrZero(alpha), 0.0, 1.0);
    setNeedsDisplay();
}

void UIView::setBackgroundColor(std::optional<UIColor> color) {
    backgroundColor_ = color;
    setNeedsDisplay();
}

void UIView::setHidden(bool hidden) {
    hidden_ = hidden;
    setNeedsDisplay();
}

void UIView::setClipsToBounds(bool clips) {
    layer_.masksToBounds = clips;
    setNeedsDisplay();
}

void UIView::setContentMode(UIViewContentMode mode) {
    contentMode_ = mode;
    setNeedsDisplay();
}

void UIView::setNeedsDisplay() {
    UIView* top = this;
    while (auto parent = top->superview_.lock()) top = parent.get();
    top->subtreeNeedsDisplay(*this);
}

void UIView::setBoundsSize(Size size) {
    const Size oldSize = bounds_.size;
    if (size == oldSize) return;
    bounds_.size = size;
    if (autoresizesSubviews_) {
        for (const auto& subview : subviews_) subview->resizeWithOldSuperviewSize(oldSize, size);
    }
    setNeedsLayout();
}

void UIView::resizeWithOldSuperviewSize(Size oldSize, Size newSize) {
    const Rect old = frame();
    const Span x = autoresize({old.minX(), old.size.width}, oldSize.width, newSize.width,
                              autoresizingMask_ & flexibleLeftMargin, autoresizingMask_ & flexibleWidth,
                              autoresizingMask_ & flexibleRightMargin);
    const Span y = autoresize({old.minY(), old.size.height}, oldSize.height, newSize.height,
                              autoresizingMask_ & flexibleTopMargin, autoresizingMask_ & flexibleHeight,
                              autoresizingMask_ & flexibleBottomMargin);
    setFrame({{x.origin, y.origin}, {x.length, y.length}});
}

bool UIView::canHoldSubview(const std::shared_ptr<UIView>& view) const { return view && !isDescendantOfView(view.get()); }

bool UIView::addSubview(const std::shared_ptr<UIView>& view) { return insertSubviewAtIndex(view, subviews_.size()); }

bool UIView::insertSubviewAtIndex(const std::shared_ptr<UIView>& view, size_t index) {
    if (!canHoldSubview(view)) return false;
    const auto keep = view;  // removing it from its old superview may release the last other owner
    keep->removeFromSuperview();
    keep->superview_ = weak_from_this();
    subviews_.insert(subviews_.begin() + static_cast<std::ptrdiff_t>(std::min(index, subviews_.size())), keep);
    if (keep->subtreeNeedsLayout_) markSubtreeNeedsLayout();
    setNeedsLayout();
    keep->setNeedsDisplay();
    keep->didMoveToSuperview();
    return true;
}

void UIView::bringSubviewToFront(const std::shared_ptr<UIView>& view) {
    if (view && view->superview().get() == this) insertSubviewAtIndex(view, subviews_.size());
}

void UIView::sendSubviewToBack(const std::shared_ptr<UIView>& view) {
    if (view && view->superview().get() == this) insertSubviewAtIndex(view, 0);
}

void UIView::removeFromSuperview() {
    auto parent = superview_.lock();
    if (!parent) return;
    setNeedsDisplay();
    superview_.reset();
    const auto keep = weak_from_this().lock();  // the superview may hold the last reference
    auto& siblings = parent->subviews_;
    siblings.erase(std::remove_if(siblings.begin(), siblings.end(), [this](const auto& v) { return v.get() == this; }),
                   siblings.end());
    parent->setNeedsLayout();
    didMoveToSuperview();
}

bool UIView::isDescendantOfView(const UIView* view) const {
    if (!view) return false;
    for (const UIView* current = this; current; current = current->superview_.lock().get()) {
        if (current == view) return true;
    }
    return false;
}

std::shared_ptr<UIView> UIView::viewWithTag(int tag) {
    if (tag_ == tag) return shared_from_this();
    for (const auto& subview : subviews_) {
        if (auto found = subview->viewWithTag(tag)) return found;
    }
    return nullptr;
}

void UIView::setNeedsLayout() {
    needsLayout_ = true;
    markSubtreeNeedsLayout();
}

void UIView::markSubtreeNeedsLayout() {
    for (UIView* view = this; view && !view->subtreeNeedsLayout_; view = view->superview_.lock().get()) {
        view->subtreeNeedsLayout_ = true;
    }
}

void UIView::layoutIfNeeded() {
    if (!subtreeNeedsLayout_) return;
    if (needsLayout_) {
        needsLayout_ = false;
        layoutSubviews();
    }
    const auto children = subviews_;  // layoutSubviews of a child may reorder its siblings
    // A view marked again while it was laid out (it added a subview) keeps the marks above it, so
    // a later pass reaches it.
    bool markedAgain = needsLayout_;
    for (const auto& subview : children) {
        subview->layoutIfNeeded();
        markedAgain = markedAgain || (subview->subtreeNeedsLayout_ && subview->superview_.lock().get() == this);
    }
    subtreeNeedsLayout_ = markedAgain;
}

Size UIView::sizeThatFits(Size) const { return bounds_.size; }

void UIView::sizeToFit() {
    const Rect old = frame();
    setFrame({old.origin, sizeThatFits(bounds_.size).sanitized()});
}

std::shared_ptr<UIView> UIView::hitTest(Point point) {
    if (hidden_ || !userInteractionEnabled_ || alpha_ < 0.01 || !pointInside(point)) return nullptr;
    for (auto it = subviews_.rbegin(); it != subviews_.rend(); ++it) {
        const auto inSubview = (*it)->fromSuperview(point);
        if (!inSubview) continue;
        if (auto hit = (*it)->hitTest(*inSubview)) return hit;
    }
    return shared_from_this();
}

bool UIView::pointInside(Point point) const { return bounds_.contains(point); }

Point UIView::toSuperview(Point point) const {
    const Point middle = bounds_.center();
    const Point turned = transform_.apply(Point{point.x - middle.x, point.y - middle.y});
    return {center_.x + turned.x, center_.y + turned.y};
}

std::optional<Point> UIView::fromSuperview(Point point) const {
    const auto inverse = transform_.inverted();
    if (!inverse) return std::nullopt;
    const Point middle = bounds_.center();
    const Point unturned = inverse->apply(Point{point.x - center_.x, point.y - center_.y});
    return Point{middle.x + unturned.x, middle.y + unturned.y};
}

const UIView* UIView::root() const {
    const UIView* view = this;
    while (auto parent = view->superview_.lock()) view = parent.get();
    return view;
}

Point UIView::toOuterSpace(Point point) const {
    for (const UIView* view = this; view; view = view->superview_.lock().get()) point = view->toSuperview(point);
    return point;
}

std::optional<Point> UIView::fromOuterSpace(Point point) const {
    if (auto parent = superview()) {
        const auto inParent = parent->fromOuterSpace(point);
        return inParent ? fromSuperview(*inParent) : std::nullopt;
    }
    return fromSuperview(point);
}

std::optional<Point> UIView::convertPointToView(Point point, const UIView* view) const {
    return (view ? view : root())->fromOuterSpace(toOuterSpace(point));
}

std::optional<Point> UIView::convertPointFromView(Point point, const UIView* view) const {
    return fromOuterSpace((view ? view : root())->toOuterSpace(point));
}

namespace {
// The upright box around the rectangle's corners mapped one by one; nothing if any fails.
template <typename Convert>
std::optional<Rect> convertCorners(const Rect& rect, Convert convert) {
    const Point corners[] = {rect.origin, {rect.maxX(), rect.minY()}, {rect.minX(), rect.maxY()}, {rect.maxX(), rect.maxY()}};
    std::optional<Rect> box;
    for (const auto& corner : corners) {
        const auto mapped = convert(corner);
        if (!mapped) return std::nullopt;
        if (!box) {
            box = Rect{*mapped, {}};
            continue;
        }
        const double left = std::min(box->minX(), mapped->x), top = std::min(box->minY(), mapped->y);
        const double right = std::max(box->maxX(), mapped->x), bottom = std::max(box->maxY(), mapped->y);
        box = Rect{{left, top}, {right - left, bottom - top}};
    }
    return box;
}
}  // namespace

Rect UIView::drawnExtent() const {
    if (layer_.masksToBounds) return bounds_;
    Rect extent = bounds_.unionWith(contentArea());
    for (const auto& subview : subviews_) {
        if (subview->hidden_ || subview->alpha_ <= 0) continue;
        const auto placed = convertCorners(subview->drawnExtent(),
                                           [&](Point corner) -> std::optional<Point> { return subview->toSuperview(corner); });
        if (placed) extent = extent.unionWith(*placed);
    }
    return extent;
}

Rect UIView::displayedArea() const {
    const auto area = convertCorners(drawnExtent(), [this](Point corner) -> std::optional<Point> { return toOuterSpace(corner); });
    return area ? area->outset(kDisplayMargin) : Rect{};
}

std::optional<Rect> UIView::convertRectToView(const Rect& rect, const UIView* view) const {
    return convertCorners(rect, [&](Point corner) { return convertPointToView(corner, view); });
}

std::optional<Rect> UIView::convertRectFromView(const Rect& rect, const UIView* view) const {
    return convertCorners(rect, [&](Point corner) { return convertPointFromView(corner, view); });
}

bool UIView::becomeFirstResponder() {
    if (isFirstResponder()) return true;
    if (auto current = firstResponder().lock(); current && !current->resignFirstResponder()) return false;
    firstResponder() = weak_from_this();
    return true;
}

bool UIView::resignFirstResponder() {
    if (isFirstResponder()) firstResponder().reset();
    return true;
}

bool UIView::isFirstResponder() const { return firstResponder().lock().get() == this; }

std::shared_ptr<UIView> UIView::currentFirstResponder() { return firstResponder().lock(); }

void UIView::addGestureRecognizer(const std::shared_ptr<UIGestureRecognizer>& recognizer) {
    if (!recognizer) return;
    if (auto previous = recognizer->view()) previous->removeGestureRecognizer(recognizer);
    recognizer->view_ = weak_from_this();
    gestureRecognizers_.push_back(recognizer);
}

void UIView::removeGestureRecognizer(const std::shared_ptr<UIGestureRecognizer>& recognizer) {
    const auto found = std::find(gestureRecognizers_.begin(), gestureRecognizers_.end(), recognizer);
    if (found == gestureRecognizers_.end()) return;
    recognizer->view_.reset();
    gestureRecognizers_.erase(found);
}

void UIView::touchesBegan(const UITouch& touch) {
    if (auto parent = superview()) parent->touchesBegan(touch);
}

void UIView::touchesMoved(const UITouch& touch) {
    if (auto parent = superview()) parent->touchesMoved(touch);
}

void UIView::touchesEnded(const UITouch& touch) {
    if (auto parent = superview()) parent->touchesEnded(touch);
}

void UIView::touchesCancelled(const UITouch& touch) {
    if (auto parent = superview()) parent->touchesCancelled(touch);
}

void UIView::renderInContext(Canvas& canvas) const {
    const Rect box{{0, 0}, bounds_.size};
    canvas.save();
    if (alpha_ < 1) canvas.beginTransparencyLayer(alpha_);
    if (layer_.masksToBounds) canvas.clipToRoundedRect(box, layer_.cornerRadius);
    if (backgroundColor_) canvas.fillRoundedRect(box, layer_.cornerRadius, *backgroundColor_);
    canvas.save();
    canvas.translate(-bounds_.minX(), -bounds_.minY());
    drawContent(canvas);
    for (const auto& subview : subviews_) subview->renderInSuperview(canvas);
    canvas.restore();
    if (layer_.borderWidth > 0) canvas.strokeRoundedRect(box, layer_.cornerRadius, layer_.borderWidth, layer_.borderColor);
    if (alpha_ < 1) canvas.endTransparencyLayer();
    canvas.restore();
}

void UIView::renderInSuperview(Canvas& canvas) const {
    if (hidden_ || alpha_ <= 0) return;
    canvas.save();
    canvas.translate(center_.x, center_.y);
    canvas.concatenate(transform_);
    canvas.translate(-bounds_.size.width / 2, -bounds_.size.height / 2);
    if (!canvas.isOutsideClip(drawnExtent().offsetBy(-bounds_.minX(), -bounds_.minY()))) renderInContext(canvas);
    canvas.restore();
}

}  // namespace quenta
