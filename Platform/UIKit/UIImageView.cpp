#include "Platform/UIKit/UIImageView.h"

#include "Platform/UIKit/GraphicsContext.h"

namespace quenta {

void UIImageView::drawContent(GraphicsContext& context) const {
    if (image_) context.drawImage(*image_, bounds());
}

}  // namespace quenta
