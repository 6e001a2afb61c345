#pragma once

#include <memory>

#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIPageControl.h"

namespace quenta {

// A page control that draws its dots with two images. The names cross: imagePageStateNormal marks
// the current page, imagePageStateHighlighted every other page. With neither image set the
// platform's own dots stay.
class NewPageControl : public UIPageControl {
public:
    using UIPageControl::UIPageControl;

    const std::shared_ptr<UIImage>& imagePageStateNormal() const { return imagePageStateNormal_; }
    void setImagePageStateNormal(std::shared_ptr<UIImage> image);
    const std::shared_ptr<UIImage>& imagePageStateHighlighted() const { return imagePageStateHighlighted_; }
    void setImagePageStateHighlighted(std::shared_ptr<UIImage> image);
    void setCurrentPage(int page) override;

protected:
    void endTracking(const UITouch& touch) override;

private:
    void updateDots();

    std::shared_ptr<UIImage> imagePageStateNormal_;
    std::shared_ptr<UIImage> imagePageStateHighlighted_;
};

}  // namespace quenta
