#pragma once

#include <memory>
#include <vector>

#include "Platform/Foundation/TimerQueue.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIView.h"

namespace quenta {

// A view that shows an image (the highlighted image while highlighted, when it has one), placed
// by its content mode. It can also play animationImages as a frame animation on the main run loop:
// one cycle takes animationDuration (1/30 s per image unless set), repeated animationRepeatCount
// times (0 = until stopped); while it plays, displayedImage() is the current frame.
class UIImageView : public UIView {
public:
    // Image views take no touches unless told to.
    explicit UIImageView(Rect frame = {});
    explicit UIImageView(std::shared_ptr<UIImage> image);
    ~UIImageView() override;

    const std::shared_ptr<UIImage>& image() const { return image_; }
    void setImage(std::shared_ptr<UIImage> image);
    const std::shared_ptr<UIImage>& highlightedImage() const { return highlightedImage_; }
    void setHighlightedImage(std::shared_ptr<UIImage> image);
    bool isHighlighted() const { return highlighted_; }
    void setHighlighted(bool highlighted);

    const std::vector<std::shared_ptr<UIImage>>& animationImages() const { return animationImages_; }
    void setAnimationImages(std::vector<std::shared_ptr<UIImage>> images);  // stops a running animation
    double animationDuration() const;
    void setAnimationDuration(double seconds);  // negative or NaN read as 0 (the default)
    int animationRepeatCount() const { return animationRepeatCount_; }
    void setAnimationRepeatCount(int count) { animationRepeatCount_ = count > 0 ? count : 0; }
    // Starting without images, or while running, does nothing.
    void startAnimating();
    void stopAnimating();
    bool isAnimating() const { return animationTimer_ != 0; }
    // Completed cycles of the running (or last) animation.
    int completedCycles() const { return completedCycles_; }

    // What the view shows now: the current frame while animating, else the (highlighted) image.
    std::shared_ptr<UIImage> displayedImage() const;
    // The image's size (the current one's), or the given size without an image.
    Size sizeThatFits(Size size) const override;

protected:
    void drawContent(Canvas& canvas) const override;

private:
    void showNextFrame();

    std::shared_ptr<UIImage> image_;
    std::shared_ptr<UIImage> highlightedImage_;
    bool highlighted_ = false;
    std::vector<std::shared_ptr<UIImage>> animationImages_;
    double animationDuration_ = 0;
    int animationRepeatCount_ = 0;
    TimerId animationTimer_ = 0;
    size_t frame_ = 0;
    int completedCycles_ = 0;
};

}  // namespace quenta
