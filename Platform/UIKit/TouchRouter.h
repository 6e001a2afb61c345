#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "Platform/Foundation/Clock.h"
#include "Platform/UIKit/Geometry.h"
#include "Platform/UIKit/UITouch.h"

namespace quenta {

class UIGestureRecognizer;
class UIView;

// Hands a finger's touches to the view hitTest finds in the visible windows, as the phone does:
// first to the gesture recognisers of that view and its superviews (the deepest first), then to
// the view itself unless a recogniser has taken the gesture and cancels the view's touches. A
// UIControl keeps its taps: tap recognisers of the views around it do not see them. A touch that
// begins on the same view within kMultipleTapInterval of the last one's end counts one tap more.
// One finger at a time; main thread only.
class TouchRouter {
public:
    static constexpr Duration kMultipleTapInterval = std::chrono::milliseconds(350);

    static TouchRouter& shared();

    // Screen points. A touch down while another is under way first cancels that one; moves and
    // ends without a touch under way do nothing. touchDown returns the touched view (or null).
    std::shared_ptr<UIView> touchDown(Point screenPoint);
    // A touch down on a view the caller hit-tested itself: one shown over the windows, such as a
    // control added to an alert.
    void touchDownOn(std::shared_ptr<UIView> view, Point screenPoint);
    void touchMove(Point screenPoint);
    void touchUp(Point screenPoint);
    void touchCancel();
    bool isTouching() const { return touch_.has_value(); }

    // Called by a recogniser when it takes the gesture of the touch under way.
    void recognizerDidRecognize(UIGestureRecognizer& recognizer);
    // Forgets the touch under way and the tap count (tests).
    void reset();

private:
    TouchRouter() = default;
    void finishTouch();

    struct LastTap {
        std::weak_ptr<UIView> view;
        TimePoint endedAt;
        int count = 0;
    };

    std::optional<UITouch> touch_;
    std::vector<std::shared_ptr<UIGestureRecognizer>> recognizers_;
    bool viewReceivesTouch_ = false;
    LastTap lastTap_;
};

}  // namespace quenta
