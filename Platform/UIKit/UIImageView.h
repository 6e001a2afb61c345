#pragma once

#include <memory>

#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIView.h"

namespace quenta {

// A view that shows an image in its bounds as its content mode says.
class UIImageView : public UIView {
public:
    explicit UIImageView(Rect frame = {}) : UIView(frame) {}

    const std::shared_ptr<UIImage>& image() const { return image_; }
    void setImage(std::shared_ptr<UIImage> image) { image_ = std::move(image); }

protected:
    void drawContent(Canvas& canvas) const override;

private:
    std::shared_ptr<UIImage> image_;
};

}  // namespace quenta
