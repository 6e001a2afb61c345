#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Platform/UIKit/AffineTransform.h"
#include "Platform/UIKit/Geometry.h"
#include "Platform/UIKit/LayerTransition.h"
#include "Platform/UIKit/UIColor.h"
#include "Platform/UIKit/UIKeyCommand.h"
#include "Platform/UIKit/UIViewContentMode.h"

namespace quenta {

class Canvas;
class UIGestureRecognizer;
class UITouch;

// A rectangle of the screen with a background, a layer look and subviews. Headless: nothing is
// put on a screen; screens keep their state here, tests and drivers read it, and
// renderInContext() draws it. Views are always held by std::shared_ptr (make them with
// std::make_shared); a view keeps its subviews and knows its superview without keeping it.
// Views belong to the main thread.
//
// Geometry: `bounds` is the view's own coordinate space, `center` places the middle of the bounds
// in the superview, and `transform` turns the view about that centre. `frame` is derived from
// them (the upright box around the transformed bounds). Sizes that are negative or NaN read as 0.
class UIView : public std::enable_shared_from_this<UIView> {
public:
    // The look of the view's layer, kept for screens and drivers to read.
    struct Layer {
        double cornerRadius = 0;
        bool masksToBounds = false;  // clip drawing to the (rounded) bounds
        double borderWidth = 0;
        UIColor borderColor = UIColor::rgba(0, 0, 0);
        bool shouldRasterize = false;
        double rasterizationScale = 1;
        // Transitions added to the layer (page curls, flips), in order, for tests and drawing.
        std::vector<LayerTransition> transitions;
    };

    // Which margins and extents follow a change of the superview's size.
    enum AutoresizingMask : unsigned {
        autoresizingNone = 0,
        flexibleLeftMargin = 1 << 0,
        flexibleWidth = 1 << 1,
        flexibleRightMargin = 1 << 2,
        flexibleTopMargin = 1 << 3,
        flexibleHeight = 1 << 4,
        flexibleBottomMargin = 1 << 5,
    };


    // The begin/commit animation form's built-in transitions of a view.
    enum class AnimationTransition { none, flipFromLeft, flipFromRight, curlUp, curlDown };

    enum AnimationOptions : unsigned {
        animationNone = 0,
        allowUserInteraction = 1 << 1,
        beginFromCurrentState = 1 << 2,
        overrideInheritedDuration = 1 << 5,
        curveEaseInOut = 0,
        curveEaseIn = 1 << 16,
        curveEaseOut = 2 << 16,
        curveLinear = 3 << 16,
    };

    explicit UIView(Rect frame = {});
    virtual ~UIView();
    UIView(const UIView&) = delete;
    UIView& operator=(const UIView&) = delete;

    Rect frame() const;
    // Sets the centre and the bounds' size from the rectangle, as for an untransformed view.
    void setFrame(Rect frame);
    Rect bounds() const;
    void setBounds(Rect bounds);
    Point center() const;
    void setCenter(Point center);
    const AffineTransform& transform() const;
    void setTransform(const AffineTransform& transform);

    int tag() const;
    void setTag(int tag);
    const std::optional<UIColor>& backgroundColor() const;
    void setBackgroundColor(std::optional<UIColor> color);
    double alpha() const;
    void setAlpha(double alpha);  // kept between 0 and 1; NaN reads as 0
    bool isHidden() const;
    void setHidden(bool hidden);
    bool clipsToBounds() const;
    void setClipsToBounds(bool clips);
    bool isUserInteractionEnabled() const;
    void setUserInteractionEnabled(bool enabled);
    Layer& layer();
    const Layer& layer() const;
    UIViewContentMode contentMode() const;
    void setContentMode(UIViewContentMode mode);

    // Marks the area the view draws on (displayedArea) in the window holding it as needing to be
    // drawn again. Every change of geometry, look, order or content calls it (a change of geometry
    // before and after, for the old place and the new); a view outside any window marks nothing.
    void setNeedsDisplay();
    // Where the view draws, in the space around its topmost view (the screen, for a view in a
    // window): its content and the visible subviews it does not clip, grown by kDisplayMargin for
    // smoothed edges unless it clips to its bounds, and cut to the bounds of the views clipping it.
    Rect displayedArea() const;
    static constexpr double kDisplayMargin = 1;

    // Adding a view moves it from its old superview. A view cannot be added to itself or below
    // itself (that would make a cycle): such calls are refused and return false.
    bool addSubview(const std::shared_ptr<UIView>& view);
    bool insertSubviewAtIndex(const std::shared_ptr<UIView>& view, size_t index);  // index past the end appends
    void bringSubviewToFront(const std::shared_ptr<UIView>& view);
    void sendSubviewToBack(const std::shared_ptr<UIView>& view);
    void removeFromSuperview();
    // Back to front: the last subview is drawn last and touched first.
    const std::vector<std::shared_ptr<UIView>>& subviews() const;
    std::shared_ptr<UIView> superview() const;
    // Called after the view was added to a superview or removed from one.
    virtual void didMoveToSuperview() {}
    bool isDescendantOfView(const UIView* view) const;  // true for the view itself
    // This view when its tag matches, else the first subview with it, searching depth first.
    std::shared_ptr<UIView> viewWithTag(int tag);

    unsigned autoresizingMask() const;
    void setAutoresizingMask(unsigned mask);
    bool autoresizesSubviews() const;
    void setAutoresizesSubviews(bool autoresizes);

    // Layout runs on demand: setNeedsLayout marks the view, layoutIfNeeded calls layoutSubviews on
    // every marked view below and including this one, visiting only branches holding a mark, each
    // as the main loop's work (RunLoopWork) wherever the pass starts.
    void setNeedsLayout();
    bool needsLayout() const;
    void layoutIfNeeded();
    virtual void layoutSubviews() {}

    // The size the view would like within the given one; by default its current size.
    virtual Size sizeThatFits(Size size) const;
    // Resizes the view to sizeThatFits(its size), keeping its frame's top-left corner.
    void sizeToFit();

    // The deepest visible, interactive view holding the point (in this view's coordinates), the
    // front-most first; null when this view is hidden, nearly transparent (alpha < 0.01), does
    // not take touches or does not hold the point.
    virtual std::shared_ptr<UIView> hitTest(Point point);
    virtual bool pointInside(Point point) const;

    // Coordinates of this view in the other's; with a null view, in this view's window (its
    // topmost superview). Nothing when a transform on the way cannot be inverted.
    std::optional<Point> convertPointToView(Point point, const UIView* view) const;
    std::optional<Point> convertPointFromView(Point point, const UIView* view) const;
    std::optional<Rect> convertRectToView(const Rect& rect, const UIView* view) const;
    std::optional<Rect> convertRectFromView(const Rect& rect, const UIView* view) const;

    // Changes made in `animations` take their final values at once; `completion` runs on the main
    // run loop once the (virtual) delay and duration have passed, with true. A block started inside
    // another's `animations` takes the outer duration unless overrideInheritedDuration is set.
    // Negative or NaN times read as 0; even a zero duration completes on a later turn of the loop.
    static void animateWithDuration(double duration, double delay, unsigned options,
                                    const std::function<void()>& animations,
                                    std::function<void(bool finished)> completion = {});

    // The begin/commit form: changes made between the two take their final values at once; at
    // commit the transition (if any) is recorded on its view's layer and the did-stop handler runs
    // on the main run loop after the (virtual) delay and duration, with the animation's id and
    // true. Blocks may nest; the setters act on the innermost open one and do nothing outside.
    static void beginAnimations(std::string animationID);
    static void setAnimationDuration(double seconds);  // 0.2 s unless set
    static void setAnimationDelay(double seconds);
    static void setAnimationCurve(unsigned curveOption);
    static void setAnimationDidStopHandler(std::function<void(const std::string& animationID, bool finished)> handler);
    static void setAnimationTransition(AnimationTransition transition, const std::shared_ptr<UIView>& view, bool cache);
    static void commitAnimations();

    // Gesture recognisers see the touches of this view and its subviews before the views do.
    void addGestureRecognizer(const std::shared_ptr<UIGestureRecognizer>& recognizer);
    void removeGestureRecognizer(const std::shared_ptr<UIGestureRecognizer>& recognizer);
    const std::vector<std::shared_ptr<UIGestureRecognizer>>& gestureRecognizers() const;
    // Asked when one of the view's recognisers is about to take a gesture; false makes it fail.
    virtual bool gestureRecognizerShouldBegin(UIGestureRecognizer&) { return true; }

    // A touch that began on this view (the one hitTest found). By default each is passed on to the
    // superview, as a responder hands on what it does not handle.
    virtual void touchesBegan(const UITouch& touch);
    virtual void touchesMoved(const UITouch& touch);
    virtual void touchesEnded(const UITouch& touch);
    virtual void touchesCancelled(const UITouch& touch);

    // One view at a time receives typing (the keyboard is open for it). Becoming first responder
    // first asks the current one to resign; it fails when that one refuses.
    virtual bool becomeFirstResponder();
    virtual bool resignFirstResponder();
    bool isFirstResponder() const;
    static std::shared_ptr<UIView> currentFirstResponder();
    // Edit-menu actions ("copyMsg:"): the shared menu offers an item only when the first responder
    // can perform its action (none by default), and sends the chosen one to performAction.
    virtual bool canPerformAction(const std::string& /*action*/, const void* /*sender*/) const { return false; }
    virtual void performAction(const std::string& /*action*/) {}
    // The hardware keyboard's commands this view offers while it or a view inside it is first
    // responder (none by default); see UIKeyCommand.
    virtual std::vector<UIKeyCommand> keyCommands() const { return {}; }

    // Draws the view with the top-left corner of its bounds at the canvas's origin, at its alpha
    // (the view and its subviews as one picture):
    // the background (rounded as the layer says), the view's own content, the visible subviews
    // placed by their centres and transforms, then the border; clipped to the rounded bounds when
    // masksToBounds.
    void renderInContext(Canvas& canvas) const;
    // renderInContext() where the view stands in its superview's bounds (a window: on the screen);
    // nothing when it is hidden or fully transparent.
    void renderInSuperview(Canvas& canvas) const;

protected:
    // A point of the superview's space (for a window, of the screen) in this view's bounds;
    // nothing when the transform cannot be inverted.
    std::optional<Point> fromSuperview(Point point) const;
    // A view's own content, in its bounds' coordinates (image views draw their image): the one
    // hook through which each kind of view draws itself.
    virtual void drawContent(Canvas&) const {}
    // Where drawContent draws, in the bounds' coordinates: the bounds unless the content reaches out
    // of them (an image larger than its view, a text's shadow).
    virtual Rect contentArea() const;
    // The topmost view's answer to setNeedsDisplay of `changed`, a view below it or itself (a
    // window keeps a mark of the area).
    virtual void subtreeNeedsDisplay(const UIView& /*changed*/) {}

private:
    const UIView* root() const;
    Point toSuperview(Point point) const;
    // The point in the space around the topmost view (the screen, for a window), and back.
    Point toOuterSpace(Point point) const;
    std::optional<Point> fromOuterSpace(Point point) const;
    // The upright box the rectangle of the view's space covers around the topmost view.
    std::optional<Rect> rectToOuterSpace(const Rect& rect) const;
    // The part of the bounds' space the view and its visible, unclipped subviews draw on.
    Rect drawnExtent() const;
    void setBoundsSize(Size size);
    void resizeWithOldSuperviewSize(Size oldSize, Size newSize);
    void markSubtreeNeedsLayout();
    bool canHoldSubview(const std::shared_ptr<UIView>& view) const;

    // The view's own values, kept out of this header so that a change of them rebuilds only the
    // view's source.
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace quenta
