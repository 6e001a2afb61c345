#pragma once

#include <memory>

#include "Platform/Foundation/Bytes.h"
#include "Platform/UIKit/Geometry.h"
#include "Platform/UIKit/UIColor.h"
#include "Platform/UIKit/UIImage.h"

namespace quenta {

// Image operations applied before a picture is stored or sent and when it is shown: scaling to
// fit, fill or centre, redrawing upright, JPEG under a byte budget, rounded corners, images of a
// colour (ViewImages does the same for views). Sizes are in points. Images go in and out by pointer: nullptr in gives
// nullptr (or empty bytes) out, and so does an image without pixels; nothing here throws.
class ImageHelper {
public:
    // imageData() and imageDataEx() keep their JPEG bytes at or under this size.
    static constexpr size_t kJPEGByteBudget = 81920;
    // The lowest quality the budget may push a JPEG down to.
    static constexpr double kLowestJPEGQuality = 0.01;
    // Radius in points of the rounded corners of pictures and avatar views.
    static constexpr double kRoundCornerRadius = 3;

    // An image of the frame's size at the screen scale, filled with the colour.
    static std::shared_ptr<UIImage> colorImage(const UIColor& color, Rect frame);

    // `size` scaled down, proportions kept, until it fits `box`: first to the box height when
    // taller, then to the box width when at least as wide. Never enlarged.
    static Size fitSize(Size size, Size box);

    // The image itself when it is upright, otherwise doUnrotateImage().
    static std::shared_ptr<UIImage> unrotateImage(const std::shared_ptr<UIImage>& image);
    // The image redrawn upright: same shown size and scale, orientation up.
    static std::shared_ptr<UIImage> doUnrotateImage(const std::shared_ptr<UIImage>& image);

    // Images of `size` at scale 1 with the picture centred: drawn at fitSize() of its size, at its
    // own size (cropped when larger), or scaled to cover the size (cropped).
    static std::shared_ptr<UIImage> imageFitInSize(const std::shared_ptr<UIImage>& image, Size size);
    static std::shared_ptr<UIImage> imageCenterInSize(const std::shared_ptr<UIImage>& image, Size size);
    static std::shared_ptr<UIImage> imageFillSize(const std::shared_ptr<UIImage>& image, Size size);

    // The image redrawn at scale 1, encoded as PNG and decoded again.
    static std::shared_ptr<UIImage> convertImgae(const std::shared_ptr<UIImage>& image);

    // Scaled for storage into width x height: by width ÷ the longer side when the image is at most
    // as wide (in proportion) as the box, else by height ÷ the longer side. Small images grow.
    static std::shared_ptr<UIImage> changeImage(const std::shared_ptr<UIImage>& image, double width, double height);
    // Scaled down, proportions kept, to an area of at most width x height; never enlarged.
    static std::shared_ptr<UIImage> changeImageEx(const std::shared_ptr<UIImage>& image, double width, double height);

    // JPEG bytes of changeImage() / changeImageEx(): quality 1 when that fits kJPEGByteBudget,
    // otherwise quality √(budget ÷ size), lowered further until the bytes fit (or the quality
    // reaches kLowestJPEGQuality). Empty when there is no image.
    static Bytes imageData(const std::shared_ptr<UIImage>& image, double width, double height);
    static Bytes imageDataEx(const std::shared_ptr<UIImage>& image, double width, double height);

    // A copy of the same size and scale with corners cut round, so that they show a radius of
    // about 3 points when the copy is shown at `displaySize`. The copies made lately are kept and
    // handed out again for the same picture and size.
    static std::shared_ptr<UIImage> getImageByRoundWithImage(const std::shared_ptr<UIImage>& image, Size displaySize);

private:
    static std::shared_ptr<UIImage> roundedCopyOf(const std::shared_ptr<UIImage>& image, Size displaySize);
    // A canvas of `size` at scale 1 with the image drawn into `rect`.
    static std::shared_ptr<UIImage> drawnOnCanvas(const UIImage& image, Size size, Rect rect);
    static Bytes jpegUnderBudget(const std::shared_ptr<UIImage>& image);
};

}  // namespace quenta
