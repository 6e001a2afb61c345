#include "Platform/Graphics/ScaledImageCache.h"

#include <cmath>
#include <functional>

#include "Platform/Graphics/ImagePainting.h"
#include "Platform/UIKit/UIImage.h"

namespace quenta {

namespace {
size_t bytesOf(const QImage& image) { return static_cast<size_t>(image.sizeInBytes()); }

// Upright, without caps and with as many pixels as it covers: each stored pixel is one drawn pixel.
bool isDrawnPixelForPixel(const UIImage& image, QSize pixels) {
    const Bitmap& bitmap = image.bitmap();
    return image.imageOrientation() == ImageOrientation::up && image.leftCapWidth() == 0 && image.topCapHeight() == 0 &&
           bitmap.width == pixels.width() && bitmap.height == pixels.height();
}

// The size is read once: QImage's accessors are calls into the library, too dear once a pixel.
bool isOpaque(const QImage& image) {
    const int width = image.width(), height = image.height();
    for (int y = 0; y < height; ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < width; ++x) {
            if (qAlpha(row[x]) != 255) return false;
        }
    }
    return true;
}
}  // namespace

ScaledImageCache& ScaledImageCache::shared() {
    static ScaledImageCache& cache = []() -> ScaledImageCache& {
        static ScaledImageCache made;
        UIImage::setDrawingPreparer(&prepare);
        return made;
    }();
    return cache;
}

void ScaledImageCache::prepare(const UIImage& image, Size size, double scale) {
    shared().scaled(image, size, QSize(static_cast<int>(std::lround(size.width * scale)),
                                       static_cast<int>(std::lround(size.height * scale))));
}

size_t ScaledImageCache::KeyHash::operator()(const Key& key) const {
    size_t hash = std::hash<uint64_t>()(key.identity);
    for (const size_t part : {std::hash<double>()(key.width), std::hash<double>()(key.height),
                              std::hash<int>()(key.pixelWidth), std::hash<int>()(key.pixelHeight)}) {
        hash ^= part + 0x9e3779b97f4a7c15ULL + (hash << 6) + (hash >> 2);
    }
    return hash;
}

QImage ScaledImageCache::scaled(const UIImage& image, Size rect, QSize pixels) {
    if (pixels.isEmpty() || rect.isEmpty()) return {};
    if (static_cast<size_t>(pixels.width()) * static_cast<size_t>(pixels.height()) * 4 > maxBytes_ / 8) return {};
    const Key key{image.identity(), rect.width, rect.height, pixels.width(), pixels.height()};
    {
        std::lock_guard lock(mutex_);
        if (const auto found = entries_.find(key); found != entries_.end()) {
            recentFirst_.splice(recentFirst_.begin(), recentFirst_, found->second.used);
            return found->second.copy;
        }
    }
    QImage copy = draw(image, rect, pixels);
    std::lock_guard lock(mutex_);
    if (entries_.contains(key)) return copy;  // drawn meanwhile on another thread
    evictBeyond(maxBytes_ - bytesOf(copy));
    recentFirst_.push_front(key);
    entries_.emplace(key, Entry{copy, recentFirst_.begin()});
    bytes_ += bytesOf(copy);
    return copy;
}

QImage ScaledImageCache::draw(const UIImage& image, Size rect, QSize pixels) {
    QImage copy;
    if (isDrawnPixelForPixel(image, pixels)) {
        // A picture already made at the size it is shown at (a thumbnail read for its tile) only
        // changes format.
        const Bitmap& bitmap = image.bitmap();
        copy = wrapBitmap(bitmap).convertToFormat(QImage::Format_ARGB32_Premultiplied);
    } else {
        copy = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
        copy.fill(Qt::transparent);
        QPainter painter(&copy);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.scale(pixels.width() / rect.width, pixels.height() / rect.height);
        paintImage(painter, image, {{0, 0}, rect});
    }
    // Opaque pixels premultiplied are the same bytes without alpha, which the painter copies
    // instead of blending.
    if (isOpaque(copy)) copy.reinterpretAsFormat(QImage::Format_RGB32);
    return copy;
}

void ScaledImageCache::evictBeyond(size_t budget) {
    while (bytes_ > budget && !recentFirst_.empty()) {
        const auto found = entries_.find(recentFirst_.back());
        bytes_ -= bytesOf(found->second.copy);
        entries_.erase(found);
        recentFirst_.pop_back();
    }
}

size_t ScaledImageCache::bytes() const {
    std::lock_guard lock(mutex_);
    return bytes_;
}

}  // namespace quenta
