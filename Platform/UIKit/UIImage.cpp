/*
 * Makes immutable pictures from pixels, encoded bytes, files or names, and turns them upright when
 * they are shown or encoded. The paths narrow into one another: a name becomes a file in the
 * images folder, the file becomes bytes, the bytes go through the PNG, JPEG and further decoders
 * in turn, and the resulting bitmap is wrapped by imageWithBitmap(). Named pictures are shared
 * through a cache that, with the folder and the missing-image observer, sits behind one mutex.
 * Decoding and the observer run outside that mutex. The two drawing and decoding hooks are plain
 * atomic function pointers instead.
 */
#include "Platform/UIKit/UIImage.h"

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <mutex>
#include <unordered_map>

#include "Platform/Foundation/Configuration.h"
#include "Platform/UIKit/ExifOrientationReader.h"
#include "Platform/UIKit/JPEGCodec.h"
#include "Platform/UIKit/PNGCodec.h"

namespace quenta {

namespace {

// Where the shown pixel (u, v) of a picture shown at width x height is stored.
std::pair<int, int> storedPosition(ImageOrientation orientation, int u, int v, int width, int height) {
    // Width and height are those of the shown picture, so the quarter-turn cases swap u and v to
    // land in the stored one. For `right` shown at 2 x 3 the stored bitmap is 3 x 2: shown (0, 0)
    // comes from stored (0, 1), and shown (1, 0) from stored (0, 0).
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

// Guards the configured folder, the named pictures and the observer. It is not recursive, so code
// holding it must use configuredImagesFolder() and not imagesFolder(), which locks it again.
std::mutex imagesFolderMutex;
std::function<void(const std::string&)> missingImageObserver;
std::atomic<UIImage::DrawingPreparer> drawingPreparer{nullptr};
std::atomic<UIImage::FurtherDecoder> furtherDecoder{nullptr};

std::filesystem::path& configuredImagesFolder() {
    // Worked out on the first call and then kept, so a later change of the configuration value has
    // no effect; only setImagesFolder() moves it.
    static std::filesystem::path folder = [] {
        return std::filesystem::path(Configuration::value(Configuration::kResources).value_or(QUENTA_SOURCE_RESOURCES)) /
               "Images";
    }();
    return folder;
}

// The pictures imageNamed() read from the images folder, by name: a picture is immutable, so every
// screen can share one copy instead of decoding the file again for each view that shows it.
constexpr size_t kNamedImagesKept = 512;
std::unordered_map<std::string, std::shared_ptr<UIImage>>& namedImages() {
    static std::unordered_map<std::string, std::shared_ptr<UIImage>> images;
    return images;
}

// Keeps a name from leading out of the images folder: an empty name, a dot name or one with either
// kind of slash is refused, and imageNamed() then answers with the placeholder.
bool isPlainFileName(const std::string& name) {
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
           name.find('\\') == std::string::npos;
}

// A light grey square with a darker frame and diagonal, at scale 2.
Bitmap placeholderBitmap() {
    const int side = static_cast<int>(UIImage::kPlaceholderSize.width * 2);
    Bitmap bitmap(side, side);
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            // The frame is 2 pixels thick, one point at scale 2, and the diagonal covers the
            // pixels where x and y differ by at most 1.
            const bool line = x < 2 || y < 2 || x >= side - 2 || y >= side - 2 || std::abs(x - y) < 2;
            const uint8_t level = line ? 150 : 220;
            uint8_t* p = bitmap.pixel(x, y);
            p[0] = p[1] = p[2] = level;
            p[3] = 255;
        }
    }
    return bitmap;
}

}  // namespace

std::filesystem::path UIImage::imagesFolder() {
    std::lock_guard lock(imagesFolderMutex);
    return configuredImagesFolder();
}

void UIImage::setImagesFolder(std::filesystem::path folder) {
    std::lock_guard lock(imagesFolderMutex);
    configuredImagesFolder() = std::move(folder);
    // Entries are keyed by name alone, so those from the old folder would otherwise answer for the
    // new one. Pictures that callers still hold live on.
    namedImages().clear();
}

void UIImage::setMissingImageObserver(std::function<void(const std::string& name)> observer) {
    std::lock_guard lock(imagesFolderMutex);
    missingImageObserver = std::move(observer);
}

void UIImage::setDrawingPreparer(DrawingPreparer preparer) { drawingPreparer = preparer; }

void UIImage::setFurtherDecoder(FurtherDecoder decoder) { furtherDecoder = decoder; }

void UIImage::prepareForDrawing(Size size, double scale) const {
    // The pointer is loaded once into a local, so the one tested is the one called even if another
    // thread replaces it in between.
    if (const DrawingPreparer preparer = drawingPreparer) preparer(*this, size, scale);
}

std::shared_ptr<UIImage> UIImage::imageNamed(const std::string& name) {
    if (isPlainFileName(name)) {
        std::string stem = name.ends_with(".png") ? name.substr(0, name.size() - 4) : name;
        if (stem.ends_with("@2x")) stem.resize(stem.size() - 3);
        {
            std::lock_guard lock(imagesFolderMutex);
            if (const auto found = namedImages().find(stem); found != namedImages().end()) return found->second;
        }
        const auto folder = imagesFolder();
        for (const auto& [file, scale] : {std::pair{stem + "@2x.png", 2.0}, std::pair{stem + ".png", 1.0}}) {
            if (auto image = imageWithContentsOfFile(folder / file)) {
                // The file was decoded at scale 1, so its pixels are moved into a new picture with
                // the scale its file name stands for, keeping the orientation.
                auto named = imageWithBitmap(std::move(image->bitmap_), scale, image->orientation_);
                std::lock_guard lock(imagesFolderMutex);
                // The lock was free during decoding, so the folder may have changed meanwhile; the
                // picture then goes to this caller but stays out of the cache.
                if (configuredImagesFolder() == folder) {
                    // A full cache is emptied whole rather than entry by entry. If two threads
                    // decoded the same name, emplace keeps the first, and the second caller gets
                    // its own equal copy.
                    if (namedImages().size() >= kNamedImagesKept) namedImages().clear();
                    namedImages().emplace(stem, named);
                }
                return named;
            }
        }
    }
    std::function<void(const std::string&)> observer;
    {
        std::lock_guard lock(imagesFolderMutex);
        // Copied under the lock and called after it is released, so the observer may itself call
        // imageNamed() or replace the observer without a deadlock.
        observer = missingImageObserver;
    }
    if (observer) observer(name);
    auto placeholder = imageWithBitmap(placeholderBitmap(), 2);
    placeholder->placeholder_ = true;
    return placeholder;
}

std::shared_ptr<UIImage> UIImage::stretchableImageWithLeftCapWidth(double leftCapWidth, double topCapHeight) const {
    // The copy constructor gives the copy a fresh identity, so drawings cached for the picture
    // without these caps are not taken for it.
    auto copy = std::shared_ptr<UIImage>(new UIImage(*this));
    copy->leftCapWidth_ = leftCapWidth > 0 ? leftCapWidth : 0;
    copy->topCapHeight_ = topCapHeight > 0 ? topCapHeight : 0;
    return copy;
}

UIImage::UIImage(Bitmap bitmap, double scale, ImageOrientation orientation)
    : bitmap_(std::move(bitmap)), scale_(scale > 0 ? scale : 1), orientation_(orientation) {}

std::shared_ptr<UIImage> UIImage::imageWithBitmap(Bitmap bitmap, double scale, ImageOrientation orientation) {
    if (bitmap.empty()) return nullptr;
    return std::shared_ptr<UIImage>(new UIImage(std::move(bitmap), scale, orientation));
}

std::shared_ptr<UIImage> UIImage::imageWithData(const Bytes& data) {
    if (Bitmap png = PNGCodec::decode(data); !png.empty()) return imageWithBitmap(std::move(png));
    Bitmap jpeg = JPEGCodec::decode(data);
    if (jpeg.empty()) {
        // Reached only when both codecs returned an empty bitmap. An empty result here becomes
        // nullptr in imageWithBitmap().
        const FurtherDecoder further = furtherDecoder;
        return further ? imageWithBitmap(further(data)) : nullptr;
    }
    const int tag = ExifOrientationReader::orientationOfJPEG(data);
    return imageWithBitmap(std::move(jpeg), 1, imageOrientationFromExif(tag));
}

std::shared_ptr<UIImage> UIImage::imageWithContentsOfFile(const std::filesystem::path& path) {
    std::error_code error;
    const uintmax_t size = std::filesystem::file_size(path, error);
    // The size is checked before the buffer is allocated, so an oversized file costs no memory.
    if (error || size > kMaxFileBytes) return nullptr;
    std::ifstream file(path, std::ios::binary);
    Bytes data(size);
    if (!file.read(reinterpret_cast<char*>(data.data()), static_cast<std::streamsize>(size))) return nullptr;
    return imageWithData(data);
}

Size UIImage::size() const {
    // Stored 640 x 480 pixels at scale 2 are 320 x 240 points, shown as 240 x 320 under a quarter
    // turn.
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
            // Going from shown to stored positions fills each upright pixel exactly once, with no
            // gaps.
            const auto [x, y] = storedPosition(orientation_, u, v, width, height);
            std::memcpy(upright.pixel(u, v), bitmap_.pixel(x, y), 4);
        }
    }
    return upright;
}

uint64_t UIImage::Identity::next() {
    static std::atomic<uint64_t> last{0};
    // Counting starts at 1, so 0 is not handed out first; the atomic increment keeps numbers
    // distinct across threads.
    return ++last;
}

Bytes UIImage::jpegData(double quality) const { return JPEGCodec::encode(uprightBitmap(), quality); }

Bytes UIImage::pngData() const { return PNGCodec::encode(uprightBitmap()); }

}  // namespace quenta
