/*
 * Free functions that draw an image, or a plain colour, into a new GraphicsContext and return what
 * it holds. They share no state and leave the source image untouched. The scaling function serves
 * ImageHelper's storage sizes, and the grey one goes on to rewrite the drawn pixels directly.
 */
#include "Core/Utils/ImageHelperCategories.h"

#include <algorithm>

#include "Platform/UIKit/GraphicsContext.h"

namespace quenta {

namespace VXProportionalFill {

std::shared_ptr<UIImage> imageByScalingAndCroppingForSizeEx(const std::shared_ptr<UIImage>& image, Size targetSize) {
    if (!image || image->size().isEmpty()) return nullptr;
    const Size size = image->size();
    Rect drawn{{0, 0}, targetSize};
    if (size != targetSize) {
        const double widthFactor = targetSize.width / size.width, heightFactor = targetSize.height / size.height;
        // The larger ratio leaves no gap. For 100 x 200 into 100 x 100 the ratios are 1 and 0.5,
        // so the image is drawn at full size with y at -50, cutting 50 points at top and bottom.
        // Equal ratios leave the origin at 0.
        const double factor = std::max(widthFactor, heightFactor);
        drawn.size = {size.width * factor, size.height * factor};
        if (widthFactor > heightFactor) {
            drawn.origin.y = (targetSize.height - drawn.size.height) / 2;
        } else if (widthFactor < heightFactor) {
            drawn.origin.x = (targetSize.width - drawn.size.width) / 2;
        }
    }
    GraphicsContext context(targetSize, 0);
    context.drawImage(*image, drawn);
    return context.makeImage();
}

}  // namespace VXProportionalFill

namespace PureColor {

std::shared_ptr<UIImage> imageWithColor(const UIColor& color) {
    GraphicsContext context({1, 1}, 1);
    context.fillRect(makeRect(0, 0, 1, 1), color);
    return context.makeImage();
}

std::shared_ptr<UIImage> colorizeImage(const std::shared_ptr<UIImage>& image, const UIColor& color) {
    if (!image) return nullptr;
    const Rect bounds{{0, 0}, image->size()};
    GraphicsContext context(bounds.size, image->scale());
    // The mask must apply to the colour fill alone; restoring removes it before the image is drawn
    // over the result.
    context.save();
    context.clipToMask(*image, bounds);
    context.fillRect(bounds, color);
    context.restore();
    context.drawImage(*image, bounds, BlendMode::multiply);
    return context.makeImage();
}

}  // namespace PureColor

namespace ColorExtend {

std::shared_ptr<UIImage> getGrayImage(const std::shared_ptr<UIImage>& image) {
    if (!image) return nullptr;
    const Rect bounds{{0, 0}, image->size()};
    GraphicsContext context(bounds.size, 1);
    if (!context.isValid()) return nullptr;
    context.drawImage(*image, bounds);
    Bitmap grey = context.bitmap();
    for (size_t i = 0; i < grey.rgba.size(); i += 4) {
        // Colour over black (it is premultiplied), weighted as the eye sees it (ITU-R BT.601).
        const unsigned luma = (299u * grey.rgba[i] + 587u * grey.rgba[i + 1] + 114u * grey.rgba[i + 2] + 500) / 1000;
        // The weights add up to 1000, so the result stays within a byte: white gives 255500 / 1000
        // = 255 and pure red 76745 / 1000 = 76. The 500 rounds to the nearest value.
        grey.rgba[i] = grey.rgba[i + 1] = grey.rgba[i + 2] = static_cast<uint8_t>(luma);
        // Written last, when the colour no longer depends on the old alpha, to make the pixel
        // opaque.
        grey.rgba[i + 3] = 255;
    }
    return UIImage::imageWithBitmap(std::move(grey));
}

}  // namespace ColorExtend

}  // namespace quenta
