#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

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
    // Decodes JPEG (taking its EXIF orientation) or PNG at scale 1, else through the further
    // decoder when one is set; nullptr for any other data, a truncated file or an empty picture.
    static std::shared_ptr<UIImage> imageWithData(const Bytes& data);
    // The decoder of the formats the codecs here do not read (the drawing layer sets one for GIF):
    // an empty bitmap for data it does not read. None by default. Called on any thread.
    using FurtherDecoder = Bitmap (*)(const Bytes& data);
    static void setFurtherDecoder(FurtherDecoder decoder);
    // imageWithData() of the file's bytes; nullptr when it cannot be read or is over kMaxFileBytes.
    static std::shared_ptr<UIImage> imageWithContentsOfFile(const std::filesystem::path& path);

    // The picture of that name among the program's images: "<name>@2x.png" (scale 2) or
    // "<name>.png" (a ".png" and an "@2x" at the end of the name are optional). Where there is no
    // such file, a generated placeholder, so a screen never draws nothing, and the missing-image
    // observer hears the name. Names are plain file names, never paths. A picture found is read
    // once and then shared by every caller.
    static std::shared_ptr<UIImage> imageNamed(const std::string& name);
    // Told the name each time imageNamed() hands out the placeholder (the gallery reports them);
    // none by default. It may be called on any thread that asks for a picture.
    static void setMissingImageObserver(std::function<void(const std::string& name)> observer);
    // The folder imageNamed() reads; by default $QUENTA_RESOURCES/Images, else the source tree's.
    static std::filesystem::path imagesFolder();
    static void setImagesFolder(std::filesystem::path folder);

    static constexpr uintmax_t kMaxFileBytes = 64 * 1024 * 1024;
    static constexpr Size kPlaceholderSize{24, 24};

    // The size as shown, in points: the stored pixel size ÷ scale, sides swapped for the
    // orientations that turn the picture by 90°.
    Size size() const;
    double scale() const { return scale_; }
    ImageOrientation imageOrientation() const { return orientation_; }
    // The stored pixels, before the orientation is applied.
    const Bitmap& bitmap() const { return bitmap_; }
    // The pixels as shown: rotated and mirrored as the orientation says.
    Bitmap uprightBitmap() const;
    bool isPlaceholder() const { return placeholder_; }

    // A copy drawn with caps: `leftCapWidth` and `topCapHeight` points at the leading edges and
    // the rest less one point at the trailing ones keep their size; the point between them
    // stretches. A cap of 0 stretches that whole axis. Negative or NaN caps read as 0.
    std::shared_ptr<UIImage> stretchableImageWithLeftCapWidth(double leftCapWidth, double topCapHeight) const;
    double leftCapWidth() const { return leftCapWidth_; }
    double topCapHeight() const { return topCapHeight_; }

    // Encodings of the pixels as shown, so that no reader needs the orientation.
    Bytes jpegData(double quality) const;
    Bytes pngData() const;

    // Readies the picture to be drawn into `size` points on a screen of `scale` pixels a point, so
    // that the frame showing it only puts it down: a thread that makes pictures for a list calls it
    // where it makes them. What readying does is the drawing's (setDrawingPreparer); nothing until
    // one is set. Any thread.
    void prepareForDrawing(Size size, double scale) const;
    using DrawingPreparer = void (*)(const UIImage& image, Size size, double scale);
    static void setDrawingPreparer(DrawingPreparer preparer);

    // A number no other picture of this run has (a copy gets its own), so that a copy made from it
    // for drawing is found again by it and never mistaken for another picture's. Any thread.
    uint64_t identity() const { return identity_.value; }

private:
    // Drawn afresh for every picture made, copies included.
    struct Identity {
        Identity() : value(next()) {}
        Identity(const Identity&) : value(next()) {}
        Identity& operator=(const Identity&) {
            value = next();
            return *this;
        }
        static uint64_t next();
        uint64_t value;
    };

    UIImage(Bitmap bitmap, double scale, ImageOrientation orientation);

    Bitmap bitmap_;
    double scale_;
    ImageOrientation orientation_;
    double leftCapWidth_ = 0;
    double topCapHeight_ = 0;
    bool placeholder_ = false;
    Identity identity_;
};

}  // namespace quenta
