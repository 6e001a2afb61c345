#include "Platform/UIKit/UIImage.h"

#include <cstring>
#include <fstream>

#include "Platform/UIKit/ExifOrientationReader.h"
#include "Platform/UIKit/JPEGCodec.h"
#include "Platform/UIKit/PNGCodec.h"

namespace quenta {

namespace {

// Where the shown pixel (u, v) of a picture shown at width x height is stored.
std::pair<int, int> storedPosition(ImageOrientation orientation, int u, int v, int width, int height) {
    switch (orientation) {
        case ImageOrientation::up: return {u, v};
        case ImageOrientation::upMirrored: return {width - 1 - u, v};
        case ImageOrientation::down: return {width - 1 - u, height - 1 - v};
        case ImageOrientation::downMirrored: return {u, height - 1 - v};
        case ImageOrientation::leftMirrored: return {v, u};
        case ImageOrientation::right: return {v, width - 1 - u};
        case ImageOrientation::rightMirrored: return {height - 1 - v, width - 1 - u};
        case ImageOrientation::left: return {height - 1 - v, u};
    }
    return {u, v};
}

}  // namespace

UIImage::UIImage(Bitmap bitmap, double scale, ImageOrientation orientation)
    : bitmap_(std::move(bitmap)), scale_(scale > 0 ? scale : 1), orientation_(orientation) {}

std::shared_ptr<UIImage> UIImage::imageWithBitmap(Bitmap bitmap, double scale, ImageOrientation orientation) {
    if (bitmap.empty()) return nullptr;
    return std::shared_ptr<UIImage>(new UIImage(std::move(bitmap), scale, orientation));
}

std::shared_ptr<UIImage> UIImage::imageWithData(const Bytes& data) {
    if (Bitmap png = PNGCodec::decode(data); !png.empty()) return imageWithBitmap(std::move(png));
    Bitmap jpeg = JPEGCodec::decode(data);
    if (jpeg.empty()) return nullptr;
    const int tag = ExifOrientationReader::orientationOfJPEG(data);
    return imageWithBitmap(std::move(jpeg), 1, imageOrientationFromExif(tag));
}

std::shared_ptr<UIImage> UIImage::imageWithContentsOfFile(const std::filesystem::path& path) {
    std::error_code error;
    const uintmax_t size = std::filesystem::file_size(path, error);
    if (error || size > kMaxFileBytes) return nullptr;
    std::ifstream file(path, std::ios::binary);
    Bytes data(size);
    if (!file.read(reinterpret_cast<char*>(data.data()), static_cast<std::streamsize>(size))) return nullptr;
    return imageWithData(data);
}

Size UIImage::size() const {
    const Size stored{bitmap_.width / scale_, bitmap_.height / scale_};
    return swapsSides(orientation_) ? Size{stored.height, stored.width} : stored;
}

Bitmap UIImage::uprightBitmap() const {
    if (orientation_ == ImageOrientation::up) return bitmap_;
    const bool swapped = swapsSides(orientation_);
    const int width = swapped ? bitmap_.height : bitmap_.width;
    const int height = swapped ? bitmap_.width : bitmap_.height;
    Bitmap upright(width, height);
    for (int v = 0; v < height; ++v) {
        for (int u = 0; u < width; ++u) {
            const auto [x, y] = storedPosition(orientation_, u, v, width, height);
            std::memcpy(upright.pixel(u, v), bitmap_.pixel(x, y), 4);
        }
    }
    return upright;
}

Bytes UIImage::jpegData(double quality) const { return JPEGCodec::encode(uprightBitmap(), quality); }

Bytes UIImage::pngData() const { return PNGCodec::encode(uprightBitmap()); }

}  // namespace quenta
