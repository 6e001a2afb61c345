/*
 * Keeps a tree of rectangles and answers for its geometry, layout, touches, focus and drawing. A
 * superview owns its subviews, and plain pointers lead back up; climbs along them carry display
 * marks, layout marks and unhandled touches. Moves mark the displayed area before and after, since
 * it is worked out from the links and geometry of that moment. A change of size resizes the
 * subviews at once but only marks layout, which waits for layoutIfNeeded. Drawing visits subviews
 * back to front, hit testing front to back.
 */
#include "Platform/UIKit/UIView.h"

#include <algorithm>
#include <cmath>

#include "Platform/Foundation/RunLoopWork.h"
#include "Platform/UIKit/Canvas.h"
#include "Platform/UIKit/MainThreadCheck.h"
#include "Platform/UIKit/UIGestureRecognizer.h"
#include "Platform/UIKit/UITouch.h"

namespace quenta {

namespace {
// One slot serves the whole program, so taking focus in one window ends it in another. It is weak:
// a first responder that has been destroyed reads as none.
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
// Example: origin 10 and length 80 in an extent of 100 leave a trailing 10. Growing to 200 with
// only the length flexible gives 10 and 180; with both margins flexible each takes 100 * 10 / 20 =
// 50, giving 60 and 80. The trailing margin is not returned, as it follows from the other two.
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

struct UIView::State {
    Rect bounds;
    Point center;
    AffineTransform transform;
    int tag = 0;
    std::optional<UIColor> backgroundColor;
    double alpha = 1;
    bool hidden = false;
    bool userInteractionEnabled = true;
    Layer layer;
    UIViewContentMode contentMode = UIViewContentMode::scaleToFill;
    unsigned autoresizingMask = autoresizingNone;
    bool autoresizesSubviews = true;
    bool needsLayout = true;
    // True whenever this view or one below it awaits layout, and then true on the superviews too;
    // markSubtreeNeedsLayout and layoutIfNeeded rely on this to stop early. Both marks start true
    // so that a new view gets its first layout.
    bool subtreeNeedsLayout = true;
    std::vector<std::shared_ptr<UIGestureRecognizer>> gestureRecognizers;
    std::vector<std::shared_ptr<UIView>> subviews;
    // Not owning: the superview owns this view. A plain pointer, so that a view adding subviews
    // while it is being made (before a shared pointer owns it) still links them to itself.
    UIView* superview = nullptr;
};

UIView::UIView(Rect frame) : state_(std::make_unique<State>()) { setFrame(frame); }

// Subviews held elsewhere outlive this view, and their plain pointer up must not dangle. The
// comparison leaves alone a subview linked to another superview.
UIView::~UIView() {
    for (const auto& subview : state_->subviews) {
        if (subview->state_->superview == this) subview->state_->superview = nullptr;
    }
}

Rect UIView::bounds() const { return state_->bounds; }
Point UIView::center() const { return state_->center; }
const AffineTransform& UIView::transform() const { return state_->transform; }
int UIView::tag() const { return state_->tag; }
void UIView::setTag(int tag) { state_->tag = tag; }
const std::optional<UIColor>& UIView::backgroundColor() const { return state_->backgroundColor; }
double UIView::alpha() const { return state_->alpha; }
bool UIView::isHidden() const { return state_->hidden; }
bool UIView::clipsToBounds() const { return state_->layer.masksToBounds; }
bool UIView::isUserInteractionEnabled() const { return state_->userInteractionEnabled; }
void UIView::setUserInteractionEnabled(bool enabled) { state_->userInteractionEnabled = enabled; }
UIView::Layer& UIView::layer() { return state_->layer; }
const UIView::Layer& UIView::layer() const { return state_->layer; }
UIViewContentMode UIView::contentMode() const { return state_->contentMode; }
const std::vector<std::shared_ptr<UIView>>& UIView::subviews() const { return state_->subviews; }
std::shared_ptr<UIView> UIView::superview() const {
    return state_->superview ? state_->superview->weak_from_this().lock() : nullptr;
}
unsigned UIView::autoresizingMask() const { return state_->autoresizingMask; }
void UIView::setAutoresizingMask(unsigned mask) { state_->autoresizingMask = mask; }
bool UIView::autoresizesSubviews() const { return state_->autoresizesSubviews; }
void UIView::setAutoresizesSubviews(bool autoresizes) { state_->autoresizesSubviews = autoresizes; }
bool UIView::needsLayout() const { return state_->needsLayout; }
const std::vector<std::shared_ptr<UIGestureRecognizer>>& UIView::gestureRecognizers() const { return state_->gestureRecognizers; }
Rect UIView::contentArea() const { return state_->bounds; }

// The box is laid around (0, 0) so that the transform turns it about its middle. Bounds of 100 by
// 50 centred at (100, 100) give (50, 75, 100, 50), and under a quarter turn (75, 50, 50, 100).
Rect UIView::frame() const {
    const Rect aroundCentre{{-state_->bounds.size.width / 2, -state_->bounds.size.height / 2}, state_->bounds.size};
    return state_->transform.apply(aroundCentre).offsetBy(state_->center.x, state_->center.y);
}

// The centre is set before the size because resizing may move subviews, whose own display marks
// are worked out through this view's centre. The transform is left alone, so with one set frame()
// need not return the rectangle given here.
void UIView::setFrame(Rect frame) {
    const Size size = frame.size.sanitized();
    const Point origin = finiteOrZero(frame.origin);
    setNeedsDisplay();
    state_->center = {origin.x + size.width / 2, origin.y + size.height / 2};
    setBoundsSize(size);
    setNeedsDisplay();
}

// The centre stays put, so a new size grows both ways: 100 to 200 wide about centre 50 spans -50
// to 150. Changing just the origin shifts the subviews on display without marking layout, since
// setBoundsSize returns early.
void UIView::setBounds(Rect bounds) {
    setNeedsDisplay();
    state_->bounds.origin = finiteOrZero(bounds.origin);
    setBoundsSize(bounds.size.sanitized());
    setNeedsDisplay();
}

void UIView::setCenter(Point center) {
    setNeedsDisplay();
    state_->center = finiteOrZero(center);
    setNeedsDisplay();
}

void UIView::setTransform(const AffineTransform& transform) {
    setNeedsDisplay();
    state_->transform = transform;
    setNeedsDisplay();
}

void UIView::setAlpha(double alpha) {
    // The clamp alone would let NaN through. Infinity becomes 0 too, not 1, since finiteOrZero
    // runs first.
    state_->alpha = std::clamp(finiteOrZero(alpha), 0.0, 1.0);
    setNeedsDisplay();
}

void UIView::setBackgroundColor(std::optional<UIColor> color) {
    state_->backgroundColor = color;
    setNeedsDisplay();
}

void UIView::setHidden(bool hidden) {
    state_->hidden = hidden;
    setNeedsDisplay();
}

void UIView::setClipsToBounds(bool clips) {
    state_->layer.masksToBounds = clips;
    setNeedsDisplay();
}

void UIView::setContentMode(UIViewContentMode mode) {
    state_->contentMode = mode;
    setNeedsDisplay();
}

void UIView::setNeedsDisplay() {
    requireMainThread("UIView::setNeedsDisplay");
    UIView* top = this;
    while (UIView* parent = top->state_->superview) top = parent;
    top->subtreeNeedsDisplay(*this);
}

void UIView::setBoundsSize(Size size) {
    const Size oldSize = state_->bounds.size;
    if (size == oldSize) return;
    state_->bounds.size = size;
    if (state_->autoresizesSubviews) {
        for (const auto& subview : state_->subviews) subview->resizeWithOldSuperviewSize(oldSize, size);
    }
    setNeedsLayout();
}

void UIView::resizeWithOldSuperviewSize(Size oldSize, Size newSize) {
    // The rule moves the view's untransformed place; its transform (a slide, say) stays on top. The
    // transformed frame would shift the centre by the transform at every resize.
    const Size size = state_->bounds.size;
    const Rect old{{state_->center.x - size.width / 2, state_->center.y - size.height / 2}, size};
    const Span x = autoresize({old.minX(), old.size.width}, oldSize.width, newSize.width,
                              state_->autoresizingMask & flexibleLeftMargin, state_->autoresizingMask & flexibleWidth,
                              state_->autoresizingMask & flexibleRightMargin);
    const Span y = autoresize({old.minY(), old.size.height}, oldSize.height, newSize.height,
                              state_->autoresizingMask & flexibleTopMargin, state_->autoresizingMask & flexibleHeight,
                              state_->autoresizingMask & flexibleBottomMargin);
    setFrame({{x.origin, y.origin}, {x.length, y.length}});
}

bool UIView::canHoldSubview(const std::shared_ptr<UIView>& view) const { return view && !isDescendantOfView(view.get()); }

bool UIView::addSubview(const std::shared_ptr<UIView>& view) {
    requireMainThread("UIView::addSubview");
    return insertSubviewAtIndex(view, state_->subviews.size());
}

// The view leaves its old superview first, and the index counts the subviews that remain. With a,
// b, c, bringing a to the front passes 3; two remain, min gives 2 and the order becomes b, c, a. A
// move within one superview therefore calls didMoveToSuperview twice, first with no superview.
bool UIView::insertSubviewAtIndex(const std::shared_ptr<UIView>& view, size_t index) {
    requireMainThread("UIView::insertSubviewAtIndex");
    if (!canHoldSubview(view)) return false;
    const auto keep = view;  // removing it from its old superview may release the last other owner
    keep->removeFromSuperview();
    keep->state_->superview = this;
    state_->subviews.insert(state_->subviews.begin() + static_cast<std::ptrdiff_t>(std::min(index, state_->subviews.size())), keep);
    if (keep->state_->subtreeNeedsLayout) markSubtreeNeedsLayout();
    setNeedsLayout();
    keep->setNeedsDisplay();
    keep->didMoveToSuperview();
    return true;
}

void UIView::bringSubviewToFront(const std::shared_ptr<UIView>& view) {
    if (view && view->state_->superview == this) insertSubviewAtIndex(view, state_->subviews.size());
}

void UIView::sendSubviewToBack(const std::shared_ptr<UIView>& view) {
    if (view && view->state_->superview == this) insertSubviewAtIndex(view, 0);
}

void UIView::removeFromSuperview() {
    UIView* parent = state_->superview;
    if (!parent) return;
    // Must come before the link is cut: afterwards the climb would end at this view and the old
    // window would learn nothing.
    setNeedsDisplay();
    state_->superview = nullptr;
    const auto keep = weak_from_this().lock();  // the superview may hold the last reference
    auto& siblings = parent->state_->subviews;
    siblings.erase(std::remove_if(siblings.begin(), siblings.end(), [this](const auto& v) { return v.get() == this; }),
                   siblings.end());
    parent->setNeedsLayout();
    didMoveToSuperview();
}

bool UIView::isDescendantOfView(const UIView* view) const {
    if (!view) return false;
    for (const UIView* current = this; current; current = current->state_->superview) {
        if (current == view) return true;
    }
    return false;
}

// A tag is 0 until set, so a search for 0 also finds views never tagged. The view found must be
// held by a shared pointer, or shared_from_this throws.
std::shared_ptr<UIView> UIView::viewWithTag(int tag) {
    if (state_->tag == tag) return shared_from_this();
    for (const auto& subview : state_->subviews) {
        if (auto found = subview->viewWithTag(tag)) return found;
    }
    return nullptr;
}

void UIView::setNeedsLayout() {
    state_->needsLayout = true;
    markSubtreeNeedsLayout();
}

// Stopping at the first marked view keeps repeated marking cheap, and is right because the views
// above it are marked already.
void UIView::markSubtreeNeedsLayout() {
    for (UIView* view = this; view && !view->state_->subtreeNeedsLayout; view = view->state_->superview) {
        view->state_->subtreeNeedsLayout = true;
    }
}

void UIView::layoutIfNeeded() {
    if (!state_->subtreeNeedsLayout) return;
    if (state_->needsLayout) {
        requireMainThread("UIView::layoutSubviews");
        // Cleared before the call, so that a setNeedsLayout made inside layoutSubviews is kept for
        // a later pass and not wiped.
        state_->needsLayout = false;
        RunLoopWork::runAsEvent([this] { layoutSubviews(); });
    }
    const auto children = state_->subviews;  // layoutSubviews of a child may reorder its siblings
    // A view marked again while it was laid out (it added a subview) keeps the marks above it, so
    // a later pass reaches it.
    bool markedAgain = state_->needsLayout;
    for (const auto& subview : children) {
        subview->layoutIfNeeded();
        markedAgain = markedAgain || (subview->state_->subtreeNeedsLayout && subview->state_->superview == this);
    }
    // Until this line the view stays marked, so marks made below during the pass stop climbing
    // here; that is why they are gathered in markedAgain.
    state_->subtreeNeedsLayout = markedAgain;
}

Size UIView::sizeThatFits(Size) const { return state_->bounds.size; }

void UIView::sizeToFit() {
    const Rect old = frame();
    setFrame({old.origin, sizeThatFits(state_->bounds.size).sanitized()});
}

// pointInside is asked before the subviews, so with the default test a subview sticking out of its
// superview gets no touch there, even where it is drawn. A view at alpha 0.005 is still drawn but
// takes no touches. A subview whose transform cannot be inverted is passed over.
std::shared_ptr<UIView> UIView::hitTest(Point point) {
    if (state_->hidden || !state_->userInteractionEnabled || state_->alpha < 0.01 || !pointInside(point)) return nullptr;
    for (auto it = state_->subviews.rbegin(); it != state_->subviews.rend(); ++it) {
        const auto inSubview = (*it)->fromSuperview(point);
        if (!inSubview) continue;
        if (auto hit = (*it)->hitTest(*inSubview)) return hit;
    }
    return shared_from_this();
}

bool UIView::pointInside(Point point) const { return state_->bounds.contains(point); }

// Offsets are taken from the middle of the bounds, which lands on the centre. With bounds (0, 30,
// 100, 50), centre (50, 25) and no transform, the point (0, 30) is (-50, -25) from the middle and
// maps to (0, 0): this is how a bounds origin scrolls the content.
Point UIView::toSuperview(Point point) const {
    const Point middle = state_->bounds.center();
    const Point turned = state_->transform.apply(Point{point.x - middle.x, point.y - middle.y});
    return {state_->center.x + turned.x, state_->center.y + turned.y};
}

std::optional<Point> UIView::fromSuperview(Point point) const {
    const auto inverse = state_->transform.inverted();
    if (!inverse) return std::nullopt;
    const Point middle = state_->bounds.center();
    const Point unturned = inverse->apply(Point{point.x - state_->center.x, point.y - state_->center.y});
    return Point{middle.x + unturned.x, middle.y + unturned.y};
}

const UIView* UIView::root() const {
    const UIView* view = this;
    while (const UIView* parent = view->state_->superview) view = parent;
    return view;
}

Point UIView::toOuterSpace(Point point) const {
    for (const UIView* view = this; view; view = view->state_->superview) point = view->toSuperview(point);
    return point;
}

// Recurses to the topmost view first, then comes back down undoing one placement per level, since
// the outermost must be undone first. One failure on the way empties the result.
std::optional<Point> UIView::fromOuterSpace(Point point) const {
    if (const UIView* parent = state_->superview) {
        const auto inParent = parent->fromOuterSpace(point);
        return inParent ? fromSuperview(*inParent) : std::nullopt;
    }
    return fromSuperview(point);
}

// Both views are related through the space around their topmost views. Going out cannot fail; only
// the way back in needs inverses.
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
            // The first corner starts the box; growing one from (0, 0) instead would wrongly pull
            // that point in.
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

// Works from the bottom up, turning each visible subview's extent into a box in this view's
// bounds. Clipping ends the walk, since nothing below can then draw outside.
Rect UIView::drawnExtent() const {
    if (state_->layer.masksToBounds) return state_->bounds;
    Rect extent = state_->bounds.unionWith(contentArea());
    for (const auto& subview : state_->subviews) {
        if (subview->state_->hidden || subview->state_->alpha <= 0) continue;
        const auto placed = convertCorners(subview->drawnExtent(),
                                           [&](Point corner) -> std::optional<Point> { return subview->toSuperview(corner); });
        if (placed) extent = extent.unionWith(*placed);
    }
    return extent;
}

std::optional<Rect> UIView::rectToOuterSpace(const Rect& rect) const {
    return convertCorners(rect, [this](Point corner) -> std::optional<Point> { return toOuterSpace(corner); });
}

// Upright boxes stand in for turned or rounded shapes, so the area may be larger than what is
// drawn there. The view's own hidden flag and alpha play no part, so hiding a view still marks the
// place it leaves.
Rect UIView::displayedArea() const {
    const auto extent = rectToOuterSpace(drawnExtent());
    if (!extent) return {};
    // A view clipped to its bounds draws no smoothed edge beyond them; the views clipping it cut
    // the area down (a row scrolled half out of its table marks nothing over the table's neighbours).
    Rect area = state_->layer.masksToBounds ? *extent : extent->outset(kDisplayMargin);
    for (const UIView* above = state_->superview; above; above = above->state_->superview) {
        if (!above->state_->layer.masksToBounds) continue;
        if (const auto clip = above->rectToOuterSpace(above->state_->bounds)) area = area.intersection(*clip);
    }
    return area;
}

std::optional<Rect> UIView::convertRectToView(const Rect& rect, const UIView* view) const {
    return convertCorners(rect, [&](Point corner) { return convertPointToView(corner, view); });
}

std::optional<Rect> UIView::convertRectFromView(const Rect& rect, const UIView* view) const {
    return convertCorners(rect, [&](Point corner) { return convertPointFromView(corner, view); });
}

// The old view must agree and empty the slot before the new one is stored; a refusal leaves the
// slot as it is. An override of resignFirstResponder that returns false is how a view keeps the
// focus.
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
    // Leaving the previous view first, even when it is this one, keeps a recogniser from standing
    // in two lists or twice in one.
    if (auto previous = recognizer->view()) previous->removeGestureRecognizer(recognizer);
    recognizer->view_ = weak_from_this();
    state_->gestureRecognizers.push_back(recognizer);
}

void UIView::removeGestureRecognizer(const std::shared_ptr<UIGestureRecognizer>& recognizer) {
    const auto found = std::find(state_->gestureRecognizers.begin(), state_->gestureRecognizers.end(), recognizer);
    if (found == state_->gestureRecognizers.end()) return;
    // Done before the erase: the argument may refer to the list's own element, which the erase
    // overwrites or destroys.
    recognizer->view_.reset();
    state_->gestureRecognizers.erase(found);
}

// Like the three methods below, this climbs until an override keeps the touch; past the topmost
// view it is dropped.
void UIView::touchesBegan(const UITouch& touch) {
    if (UIView* parent = state_->superview) parent->touchesBegan(touch);
}

void UIView::touchesMoved(const UITouch& touch) {
    if (UIView* parent = state_->superview) parent->touchesMoved(touch);
}

void UIView::touchesEnded(const UITouch& touch) {
    if (UIView* parent = state_->superview) parent->touchesEnded(touch);
}

void UIView::touchesCancelled(const UITouch& touch) {
    if (UIView* parent = state_->superview) parent->touchesCancelled(touch);
}

namespace {
// Whether the view, drawn, paints every point of its frame with an opaque colour, so that nothing
// drawn there before it shows.
bool paintsWholeFrame(const UIView& view) {
    // frame() is the painted shape only without a transform, and rounded corners leave gaps, so
    // either rules the view out as a cover.
    const auto& colour = view.backgroundColor();
    return !view.isHidden() && view.alpha() >= 1 && colour && colour->alpha >= 1 && view.layer().cornerRadius <= 0 &&
           view.transform().isIdentity();
}
}  // namespace

// The outer save holds the clip, the inner one the shift to bounds coordinates, which is undone
// before the border so that it is stroked around the box, over the subviews. The transparency
// layer is closed before the outer restore.
void UIView::renderInContext(Canvas& canvas) const {
    const Rect box{{0, 0}, state_->bounds.size};
    canvas.save();
    if (state_->alpha < 1) canvas.beginTransparencyLayer(state_->alpha);
    if (state_->layer.masksToBounds) canvas.clipToRoundedRect(box, state_->layer.cornerRadius);
    // Drawing starts at the last subview that paints all of the clip: what lies under it cannot
    // show (in a repaint of a table's area, the screen's and the table's own backgrounds).
    const auto& subviews = state_->subviews;
    const auto cover = std::find_if(subviews.rbegin(), subviews.rend(), [&](const std::shared_ptr<UIView>& subview) {
        return paintsWholeFrame(*subview) &&
               canvas.holdsClip(subview->frame().offsetBy(-state_->bounds.minX(), -state_->bounds.minY()));
    });
    const bool covered = cover != subviews.rend();
    if (state_->backgroundColor && !covered) canvas.fillRoundedRect(box, state_->layer.cornerRadius, *state_->backgroundColor);
    canvas.save();
    canvas.translate(-state_->bounds.minX(), -state_->bounds.minY());
    if (!covered) drawContent(canvas);
    // base() points one past the cover found, so prev gives the cover itself: with five subviews
    // and a cover at index 3, base is index 4 and drawing runs over 3 and 4.
    for (auto subview = covered ? std::prev(cover.base()) : subviews.begin(); subview != subviews.end(); ++subview)
        (*subview)->renderInSuperview(canvas);
    canvas.restore();
    if (state_->layer.borderWidth > 0) canvas.strokeRoundedRect(box, state_->layer.cornerRadius, state_->layer.borderWidth, state_->layer.borderColor);
    if (state_->alpha < 1) canvas.endTransparencyLayer();
    canvas.restore();
}

void UIView::renderInSuperview(Canvas& canvas) const {
    if (state_->hidden || state_->alpha <= 0) return;
    canvas.save();
    // Points go through these calls from the last to the first: the box's middle is moved to the
    // origin, turned there, then placed at the centre. Another order would turn the view about
    // some other point.
    canvas.translate(state_->center.x, state_->center.y);
    canvas.concatenate(state_->transform);
    canvas.translate(-state_->bounds.size.width / 2, -state_->bounds.size.height / 2);
    // The drawn extent holds the bounds: only a view whose bounds miss the clip walks its subviews
    // for the parts they draw outside it.
    const Rect box{{0, 0}, state_->bounds.size};
    if (!canvas.isOutsideClip(box) || !canvas.isOutsideClip(drawnExtent().offsetBy(-state_->bounds.minX(), -state_->bounds.minY())))
        renderInContext(canvas);
    canvas.restore();
}

}  // namespace quenta
