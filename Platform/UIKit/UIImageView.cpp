/*
 * Draws one picture inside the view's bounds, either a still image or the current frame of an
 * animation. The setters and the timer only change state and ask for a redraw; drawing then asks
 * displayedImage() what to show and places it by the content mode. A repeating timer on the main
 * run loop advances the frame, and a nonzero timer id is itself the mark that an animation is
 * playing. Stopping clears the id, which brings the still image back.
 */
#include "Platform/UIKit/UIImageView.h"

#include <algorithm>
#include <cmath>

#include "Platform/Foundation/RunLoop.h"
#include "Platform/UIKit/Canvas.h"
#include "Platform/UIKit/SecondsDuration.h"

namespace quenta {

namespace {
constexpr double kDefaultSecondsPerImage = 1.0 / 30;

// Where a picture of `size` stands in `bounds` under the content mode.
Rect placed(UIViewContentMode mode, Size size, Rect bounds) {
    const auto at = [&](double x, double y, Size drawn) { return Rect{{x, y}, drawn}; };
    // Negative when the picture is larger than the bounds, so a centred picture then overhangs
    // both sides equally.
    const double freeX = bounds.size.width - size.width, freeY = bounds.size.height - size.height;
    switch (mode) {
        case UIViewContentMode::scaleToFill: return bounds;
        case UIViewContentMode::scaleAspectFit:
        case UIViewContentMode::scaleAspectFill: {
            // The picture's sides must not be zero here, which drawContent() ensures. A 200 x 200
            // picture in 100 x 50 bounds has ratios 0.5 and 0.25: fit draws it 50 x 50, 25 in from
            // the left, and fill draws it 100 x 100, starting 25 above the top.
            const double sx = bounds.size.width / size.width, sy = bounds.size.height / size.height;
            const double factor = mode == UIViewContentMode::scaleAspectFit ? std::min(sx, sy) : std::max(sx, sy);
            const Size drawn{size.width * factor, size.height * factor};
            return at(bounds.minX() + (bounds.size.width - drawn.width) / 2,
                      bounds.minY() + (bounds.size.height - drawn.height) / 2, drawn);
        }
        case UIViewContentMode::center: return at(bounds.minX() + freeX / 2, bounds.minY() + freeY / 2, size);
        case UIViewContentMode::top: return at(bounds.minX() + freeX / 2, bounds.minY(), size);
        case UIViewContentMode::bottom: return at(bounds.minX() + freeX / 2, bounds.minY() + freeY, size);
        case UIViewContentMode::left: return at(bounds.minX(), bounds.minY() + freeY / 2, size);
        case UIViewContentMode::right: return at(bounds.minX() + freeX, bounds.minY() + freeY / 2, size);
        case UIViewContentMode::topLeft: return at(bounds.minX(), bounds.minY(), size);
    }
    return bounds;
}
}  // namespace

UIImageView::UIImageView(Rect frame) : UIView(frame) { setUserInteractionEnabled(false); }

UIImageView::UIImageView(std::shared_ptr<UIImage> image)
    : UIView(Rect{{}, image ? image->size() : Size{}}), image_(std::move(image)) {
    setUserInteractionEnabled(false);
}

UIImageView::~UIImageView() {
    // The run loop would otherwise keep firing a timer whose view is gone.
    if (animationTimer_ != 0) RunLoop::main().cancel(animationTimer_);
}

void UIImageView::setImage(std::shared_ptr<UIImage> image) {
    image_ = std::move(image);
    setNeedsDisplay();
}

void UIImageView::setHighlightedImage(std::shared_ptr<UIImage> image) {
    highlightedImage_ = std::move(image);
    setNeedsDisplay();
}

void UIImageView::setHighlighted(bool highlighted) {
    highlighted_ = highlighted;
    setNeedsDisplay();
}

void UIImageView::setAnimationImages(std::vector<std::shared_ptr<UIImage>> images) {
    // Stops first, because frame_ counts into the old list and could lie beyond the end of a
    // shorter new one.
    stopAnimating();
    animationImages_ = std::move(images);
}

double UIImageView::animationDuration() const {
    // A stored 0 stands for the default, which follows the number of images: 6 of them take 0.2
    // seconds.
    return animationDuration_ > 0 ? animationDuration_ : kDefaultSecondsPerImage * static_cast<double>(animationImages_.size());
}

void UIImageView::setAnimationDuration(double seconds) {
    // Infinity is turned into the default as well as NaN, as neither gives a usable timer
    // interval.
    animationDuration_ = seconds > 0 && std::isfinite(seconds) ? seconds : 0;
}

void UIImageView::startAnimating() {
    // The empty test also protects the division by the image count below.
    if (isAnimating() || animationImages_.empty()) return;
    frame_ = 0;
    completedCycles_ = 0;
    const double perImage = animationDuration() / static_cast<double>(animationImages_.size());
    // The timer holds the view weakly, so a running animation does not keep it alive.
    std::weak_ptr<UIView> weak = weak_from_this();
    // At least a tick of the clock per frame, so a zero duration cannot spin the loop.
    const Duration interval = std::max<Duration>(secondsDuration(perImage), Duration(1));
    animationTimer_ = RunLoop::main().scheduleRepeating(interval, [weak] {
        if (auto self = std::static_pointer_cast<UIImageView>(weak.lock())) self->showNextFrame();
    });
    setNeedsDisplay();
}

void UIImageView::stopAnimating() {
    if (!isAnimating()) return;
    RunLoop::main().cancel(animationTimer_);
    animationTimer_ = 0;
    setNeedsDisplay();
}

void UIImageView::showNextFrame() {
    // With 3 images and a repeat count of 2, ticks 1 and 2 show frames 1 and 2, tick 3 wraps to
    // frame 0 with one cycle done, and tick 6 completes the second cycle and stops. A repeat count
    // of 0 skips the stop.
    if (++frame_ >= animationImages_.size()) {
        frame_ = 0;
        ++completedCycles_;
        if (animationRepeatCount_ > 0 && completedCycles_ >= animationRepeatCount_) {
            stopAnimating();
            return;
        }
    }
    setNeedsDisplay();
}

std::shared_ptr<UIImage> UIImageView::displayedImage() const {
    // The index stays in range because showNextFrame() wraps it and the list is replaced only
    // after stopping.
    if (isAnimating()) return animationImages_[frame_];
    return highlighted_ && highlightedImage_ ? highlightedImage_ : image_;
}

Size UIImageView::sizeThatFits(Size size) const {
    const auto shown = displayedImage();
    return shown ? shown->size() : size;
}

void UIImageView::drawContent(Canvas& canvas) const {
    const auto shown = displayedImage();
    // An empty size would make the aspect modes divide by zero.
    if (!shown || shown->size().isEmpty()) return;
    canvas.drawImage(*shown, placed(contentMode(), shown->size(), bounds()));
}

}  // namespace quenta
