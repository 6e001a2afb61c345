#pragma once

#include <filesystem>
#include <memory>

#include "Platform/UIKit/Geometry.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIImageView.h"

namespace quenta {

// ImageHelper's operations where a view gives the size or is the result: pictures fitted to a
// view, a view drawn into a picture, rounded avatar views. Part of the UI helpers library, which
// links the view toolkit. Images go in and out by pointer as in ImageHelper.
class ViewImages {
public:
    // Side of the avatar view of getImageByRoundWithFileName().
    static constexpr double kAvatarSide = 48;

    // The view drawn into an image of its frame size at scale 1.
    static std::shared_ptr<UIImage> imageFromView(const UIView& view);

    // ImageHelper::imageFitInSize(), imageCenterInSize() and imageFillSize() for the view's size.
    static std::shared_ptr<UIImage> imageFitInView(const std::shared_ptr<UIImage>& image, const UIView& view);
    static std::shared_ptr<UIImage> imageCenterInView(const std::shared_ptr<UIImage>& image, const UIView& view);
    static std::shared_ptr<UIImage> imageFillView(const std::shared_ptr<UIImage>& image, const UIView& view);

    // The same view with a rounded, grey-bordered layer (radius 3, border 0.5, rasterised at the
    // screen scale); nullptr for nullptr.
    static std::shared_ptr<UIImageView> getImageByRoundWithImageView(const std::shared_ptr<UIImageView>& imageView);
    // A new 48 x 48 rounded image view of the file's picture; nullptr when the file gives none.
    static std::shared_ptr<UIImageView> getImageByRoundWithFileName(const std::filesystem::path& file);
    static std::shared_ptr<UIImageView> getImageRoundWithFileName(const std::filesystem::path& file, Rect frame);
};

}  // namespace quenta
