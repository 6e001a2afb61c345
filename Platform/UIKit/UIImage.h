#pragma once

#include <filesystem>
#include <memory>

#include "Platform/Foundation/Bytes.h"
#include "Platform/UIKit/Bitmap.h"
#include "Platform/UIKit/Geometry.h"
#include "Platform/UIKit/ImageOrientation.h"

namespace quenta {

// An immutable picture: stored pixels, how many of them make a point (`scale`), and how they are
// turned to be shown (`imageOrientation`). Shared by pointer; a missing picture is nullptr.
class UIImage {
public:
    // nullptr for an empty bitmap; a scale that is not positive counts as 1.
    static std::shared_ptr<UIImage> imageWithBitmap(Bitmap bitmap, double scale = 1,
                                                    ImageOrientation orientation = ImageOrientation::up);
    // Decodes JPEG (taking its EXIF orientation) or PNG at scale 1; nullptr for any other data,
    // a truncated file or an empty picture.
    static std::shared_ptr<UIImage> imageWithData(const Bytes& data);
    // imageWithData() of the file's bytes; nullptr when it cannot be read or is over kMaxFileBytes.
    static std::shared_ptr<UIImage> imageWithContentsOfFile(const std::filesystem::path& path);

    static constexpr uintmax_t kMaxFileBytes = 64 * 1024 * 1024;

    // The size as shown, in points: the stored pixel size ÷ scale, sides swapped for the
    // orientations that turn the picture by 90°.
    Size size() const;
    double scale() const { return scale_; }
    ImageOrientation imageOrientation() const { return orientation_; }
    // The stored pixels, before the orientation is applied.
    const Bitmap& bitmap() const { return bitmap_; }
    // The pixels as shown: rotated and mirrored as the orientation says.
    Bitmap uprightBitmap() const;

    // Encodings of the pixels as shown, so that no reader needs the orientation.
    Bytes jpegData(double quality) const;
    Bytes pngData() const;

private:
    UIImage(Bitmap bitmap, double scale, ImageOrientation orientation);

    Bitmap bitmap_;
    double scale_;
    ImageOrientation orientation_;
};

}  // namespace quenta
