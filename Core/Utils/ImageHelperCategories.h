#pragma once

#include <memory>

#include "Platform/UIKit/Geometry.h"
#include "Platform/UIKit/UIColor.h"
#include "Platform/UIKit/UIImage.h"

// Operations the program adds to images. Each takes and gives images by pointer: nullptr in,
// nullptr out, and nullptr for an image of no pixels.
namespace quenta {

namespace VXProportionalFill {
// A new image of `targetSize` points at the screen scale, not opaque. An image of that size is
// drawn as it is; any other is scaled by the larger of the two ratios (target ÷ image) and centred
// on the axis where it overflows: aspect fill, cropped. Every scaling of ImageHelper ends here.
std::shared_ptr<UIImage> imageByScalingAndCroppingForSizeEx(const std::shared_ptr<UIImage>& image, Size targetSize);
}  // namespace VXProportionalFill

namespace PureColor {
// An image of 1 x 1 point filled with the colour.
std::shared_ptr<UIImage> imageWithColor(const UIColor& color);
// A tinted copy of the same size and scale: the colour painted through the image's alpha, then
// the image drawn over it in multiply blend mode.
std::shared_ptr<UIImage> colorizeImage(const std::shared_ptr<UIImage>& image, const UIColor& color);
}  // namespace PureColor

namespace ColorExtend {
// A grey copy of the image's point size, one pixel per point, without transparency (what was
// transparent comes out black).
std::shared_ptr<UIImage> getGrayImage(const std::shared_ptr<UIImage>& image);
}  // namespace ColorExtend

}  // namespace quenta
