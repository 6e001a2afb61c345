/*
 * Passes a view's frame size on to ImageHelper's operations, draws a view into a picture, and
 * gives image views rounded corners. The file loaders form a chain: the one with a fixed size
 * calls the one that takes a frame, which loads the picture and sends its new view through the
 * rounding.
 */
#include "Core/Utils/ViewImages.h"

#include "Core/Utils/ImageHelper.h"
#include "Platform/UIKit/GraphicsContext.h"
#include "Platform/UIKit/UIScreen.h"

namespace quenta {

namespace {

constexpr double kRoundBorderWidth = 0.5;

}  // namespace

std::shared_ptr<UIImage> ViewImages::imageFromView(const UIView& view) {
    // Scale 1 makes one pixel per point, whatever the screen's own scale.
    GraphicsContext context(view.frame().size, 1);
    view.renderInContext(context);
    return context.makeImage();
}

std::shared_ptr<UIImage> ViewImages::imageFitInView(const std::shared_ptr<UIImage>& image, const UIView& view) {
    return ImageHelper::imageFitInSize(image, view.frame().size);
}

std::shared_ptr<UIImage> ViewImages::imageCenterInView(const std::shared_ptr<UIImage>& image, const UIView& view) {
    return ImageHelper::imageCenterInSize(image, view.frame().size);
}

std::shared_ptr<UIImage> ViewImages::imageFillView(const std::shared_ptr<UIImage>& image, const UIView& view) {
    return ImageHelper::imageFillSize(image, view.frame().size);
}

std::shared_ptr<UIImageView> ViewImages::getImageByRoundWithImageView(const std::shared_ptr<UIImageView>& imageView) {
    if (!imageView) return nullptr;
    UIView::Layer& layer = imageView->layer();
    layer.shouldRasterize = true;
    // The cached bitmap needs the screen's pixels: at scale 2 a 48-point side takes 96.
    layer.rasterizationScale = UIScreen::mainScreen().scale();
    layer.cornerRadius = ImageHelper::kRoundCornerRadius;
    // A corner radius alone does not clip the layer's contents, so the picture would keep square
    // corners.
    layer.masksToBounds = true;
    layer.borderWidth = kRoundBorderWidth;
    layer.borderColor = UIColor::gray();
    return imageView;
}

std::shared_ptr<UIImageView> ViewImages::getImageByRoundWithFileName(const std::filesystem::path& file) {
    return getImageRoundWithFileName(file, makeRect(0, 0, kAvatarSide, kAvatarSide));
}

std::shared_ptr<UIImageView> ViewImages::getImageRoundWithFileName(const std::filesystem::path& file, Rect frame) {
    auto image = UIImage::imageWithContentsOfFile(file);
    if (!image) return nullptr;
    auto view = std::make_shared<UIImageView>(frame);
    view->setImage(std::move(image));
    return getImageByRoundWithImageView(view);
}

}  // namespace quenta
