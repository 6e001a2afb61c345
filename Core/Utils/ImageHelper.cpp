/*
 * Scales, redraws and encodes pictures by computing a target size or rectangle and drawing into a
 * fresh GraphicsContext. The fit, centre and fill variants share drawnOnCanvas(), while the
 * storage variants compute a factor, scale through VXProportionalFill and, for bytes, pass through
 * jpegUnderBudget(). The only shared state is the list of recent rounded copies, guarded by
 * roundedMutex.
 */
#include "Core/Utils/ImageHelper.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <mutex>

#include "Core/Utils/ImageHelperCategories.h"
#include "Platform/UIKit/GraphicsContext.h"

namespace quenta {

namespace {

// Each further step of the budget loop lowers the quality by at least this factor.
constexpr double kFurtherQualityStep = 0.9;

// The origin turns negative when inner is larger, which crops both sides equally: a width of 100
// in 60 starts at -20.
Rect centred(Size inner, Size outer) {
    return {{(outer.width - inner.width) / 2, (outer.height - inner.height) / 2}, inner};
}

// Callers test this before they divide by the image's width or height.
bool hasPixels(const std::shared_ptr<UIImage>& image) { return image && !image->size().isEmpty(); }

}  // namespace

// Only the frame's size counts; its origin is ignored.
std::shared_ptr<UIImage> ImageHelper::colorImage(const UIColor& color, Rect frame) {
    GraphicsContext context(frame.size, 0);
    context.fillRect({{0, 0}, frame.size}, color);
    return context.makeImage();
}

// The second step works on the width already reduced by the first. For 400 x 300 in 100 x 100, the
// height step gives about 133 x 100 and the width step then 100 x 75. The tests against 0 keep the
// divisions defined.
Size ImageHelper::fitSize(Size size, Size box) {
    if (size.height > box.height && size.height > 0) {
        size.width = size.width * box.height / size.height;
        size.height = box.height;
    }
    if (size.width >= box.width && size.width > 0) {
        size.height = size.height * box.width / size.width;
        size.width = box.width;
    }
    return size;
}

std::shared_ptr<UIImage> ImageHelper::unrotateImage(const std::shared_ptr<UIImage>& image) {
    // A null image falls through to doUnrotateImage(), which returns nullptr for it.
    if (image && image->imageOrientation() == ImageOrientation::up) return image;
    return doUnrotateImage(image);
}

std::shared_ptr<UIImage> ImageHelper::doUnrotateImage(const std::shared_ptr<UIImage>& image) {
    if (!image) return nullptr;
    return UIImage::imageWithBitmap(image->uprightBitmap(), image->scale());
}

std::shared_ptr<UIImage> ImageHelper::drawnOnCanvas(const UIImage& image, Size size, Rect rect) {
    GraphicsContext context(size, 1);
    context.drawImage(image, rect);
    return context.makeImage();
}

std::shared_ptr<UIImage> ImageHelper::imageFitInSize(const std::shared_ptr<UIImage>& image, Size size) {
    if (!hasPixels(image)) return nullptr;
    return drawnOnCanvas(*image, size, centred(fitSize(image->size(), size), size));
}

std::shared_ptr<UIImage> ImageHelper::imageCenterInSize(const std::shared_ptr<UIImage>& image, Size size) {
    if (!hasPixels(image)) return nullptr;
    return drawnOnCanvas(*image, size, centred(image->size(), size));
}

std::shared_ptr<UIImage> ImageHelper::imageFillSize(const std::shared_ptr<UIImage>& image, Size size) {
    if (!hasPixels(image)) return nullptr;
    const Size own = image->size();
    // The larger ratio covers both sides: 200 x 100 into 100 x 100 has ratios 0.5 and 1, so it is
    // drawn at 200 x 100 and loses 50 points left and right.
    const double ratio = std::max(size.width / own.width, size.height / own.height);
    return drawnOnCanvas(*image, size, centred({own.width * ratio, own.height * ratio}, size));
}

std::shared_ptr<UIImage> ImageHelper::convertImgae(const std::shared_ptr<UIImage>& image) {
    if (!hasPixels(image)) return nullptr;
    const auto redrawn = drawnOnCanvas(*image, image->size(), {{0, 0}, image->size()});
    return redrawn ? UIImage::imageWithData(redrawn->pngData()) : nullptr;
}

std::shared_ptr<UIImage> ImageHelper::changeImage(const std::shared_ptr<UIImage>& image, double width, double height) {
    if (!hasPixels(image)) return nullptr;
    const Size size = image->size();
    const double longer = std::max(size.width, size.height);
    // The divisor is the longer side in both cases. With a 100 x 100 box, a 400 x 200 image is the
    // wider one, so the factor is 100 / 400 and the result 100 x 50.
    const double factor = size.width / size.height <= width / height ? width / longer : height / longer;
    return VXProportionalFill::imageByScalingAndCroppingForSizeEx(image, {size.width * factor, size.height * factor});
}

std::shared_ptr<UIImage> ImageHelper::changeImageEx(const std::shared_ptr<UIImage>& image, double width, double height) {
    if (!hasPixels(image)) return nullptr;
    const Size size = image->size();
    // The area grows with the square of the factor, hence the root. A 400 x 200 image with a limit
    // of 100 x 200 has four times the area, so the factor is 0.5 and the result 200 x 100. The cap
    // of 1 prevents enlarging.
    const double factor = std::min(1.0, std::sqrt(width * height / (size.width * size.height)));
    return VXProportionalFill::imageByScalingAndCroppingForSizeEx(image, {size.width * factor, size.height * factor});
}

// Estimates the next quality from how far the bytes exceed the budget. At 327680 bytes the ratio
// is 0.5, so quality falls from 1 to 0.5. If that still gives 100000 bytes, the ratio of about
// 0.905 is replaced by 0.9 and quality becomes 0.45. The forced step keeps the loop from creeping
// when the size is just above the budget. At the lowest quality the loop stops and returns the
// bytes whatever their size.
Bytes ImageHelper::jpegUnderBudget(const std::shared_ptr<UIImage>& image) {
    if (!image) return {};
    Bytes data = image->jpegData(1);
    double quality = 1;
    for (bool first = true; data.size() > kJPEGByteBudget && quality > kLowestJPEGQuality; first = false) {
        const double ratio = std::sqrt(static_cast<double>(kJPEGByteBudget) / static_cast<double>(data.size()));
        quality = std::max(kLowestJPEGQuality, quality * (first ? ratio : std::min(ratio, kFurtherQualityStep)));
        data = image->jpegData(quality);
    }
    return data;
}

Bytes ImageHelper::imageData(const std::shared_ptr<UIImage>& image, double width, double height) {
    return jpegUnderBudget(changeImage(image, width, height));
}

Bytes ImageHelper::imageDataEx(const std::shared_ptr<UIImage>& image, double width, double height) {
    return jpegUnderBudget(changeImageEx(image, width, height));
}

namespace {
// Rounded copies made lately, by picture and shown size: the same head picture is rounded for every
// row that shows it. Each entry keeps its picture, so no other picture can take its address.
struct RoundedCopy {
    std::shared_ptr<UIImage> source;
    Size displaySize;
    std::shared_ptr<UIImage> rounded;
};
// Each entry owns both the source and the copy, so this also bounds how many pictures the list
// keeps alive.
constexpr size_t kRoundedCopies = 32;
std::mutex roundedMutex;
std::deque<RoundedCopy> roundedCopies;
}  // namespace

// Drawing happens outside the lock, so a slow copy does not hold up other threads. Two threads
// that miss together each draw and append their own copy; later lookups return the earlier entry.
std::shared_ptr<UIImage> ImageHelper::getImageByRoundWithImage(const std::shared_ptr<UIImage>& image, Size displaySize) {
    if (!hasPixels(image)) return nullptr;
    {
        std::lock_guard lock(roundedMutex);
        for (const auto& copy : roundedCopies)
            if (copy.source == image && copy.displaySize == displaySize) return copy.rounded;
    }
    auto rounded = roundedCopyOf(image, displaySize);
    std::lock_guard lock(roundedMutex);
    // The oldest entry goes first, however often it was used, since a hit does not move an entry.
    // Removing and adding under one lock keeps the size from passing the limit, which the equality
    // test relies on.
    if (roundedCopies.size() == kRoundedCopies) roundedCopies.pop_front();
    roundedCopies.push_back({image, displaySize, rounded});
    return rounded;
}

// An image of 300 x 300 at scale 1, shown at 100 x 100, is reduced three times, so its corners are
// cut with radius 9 to look like 3. An empty displaySize gives a plain copy without rounding.
std::shared_ptr<UIImage> ImageHelper::roundedCopyOf(const std::shared_ptr<UIImage>& image, Size displaySize) {
    const Size size = image->size();
    // The radius in pixels of the copy: 3 × how many image points one shown point covers.
    const double radiusInPixels = displaySize.isEmpty()
                                      ? 0
                                      : kRoundCornerRadius * std::max(size.width / displaySize.width,
                                                                      size.height / displaySize.height);
    GraphicsContext context(size, image->scale());
    const Rect bounds{{0, 0}, size};
    // The clip must be set before the image is drawn, as it affects only later drawing.
    if (radiusInPixels > 0) context.clipToRoundedRect(bounds, radiusInPixels / image->scale());
    context.drawImage(*image, bounds);
    return context.makeImage();
}

}  // namespace quenta
