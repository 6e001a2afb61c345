#pragma once

#include <cstddef>
#include <cstdint>
#include <list>
#include <mutex>
#include <unordered_map>

#include <QImage>

#include "Platform/UIKit/Geometry.h"

namespace quenta {

class UIImage;

// Pictures already drawn at the pixel size they are shown at, so that a picture drawn again at that
// size (each frame of a scrolling list) is copied onto the device instead of scaled from its stored
// pixels. Copies are kept in the format the painter copies fastest: opaque ones without alpha.
// Entries are keyed by the picture's identity (UIImage::identity), which is never reused, so the copy
// of a released picture is never found again and only waits to be pushed out; the least recently
// drawn go first beyond the budget. Any thread.
class ScaledImageCache {
public:
    static constexpr size_t kMaxBytes = size_t{64} << 20;

    // The shared cache holds kMaxBytes. A copy larger than an eighth of the budget is not kept (a
    // full-screen photo, mostly); it is drawn from the stored pixels each time.
    explicit ScaledImageCache(size_t maxBytes = kMaxBytes) : maxBytes_(maxBytes) {}
    // Once first used, it also makes the copies of pictures readied for drawing
    // (UIImage::prepareForDrawing) on the thread that readies them.
    static ScaledImageCache& shared();

    // The picture as drawn into `rect` (in points: caps, stretching and orientation applied) on
    // `pixels` device pixels; a null image when it is not kept: a copy too large or an empty size.
    QImage scaled(const UIImage& image, Size rect, QSize pixels);

    // What the kept copies hold.
    size_t bytes() const;

private:
    struct Key {
        uint64_t identity;
        double width;
        double height;
        int pixelWidth;
        int pixelHeight;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        size_t operator()(const Key& key) const;
    };
    using Order = std::list<Key>;
    struct Entry {
        QImage copy;
        Order::iterator used;
    };

    // The shared cache's copy of the picture drawn into `size` points at `scale` pixels a point.
    static void prepare(const UIImage& image, Size size, double scale);
    static QImage draw(const UIImage& image, Size rect, QSize pixels);
    void evictBeyond(size_t budget);

    const size_t maxBytes_;
    mutable std::mutex mutex_;
    std::unordered_map<Key, Entry, KeyHash> entries_;
    Order recentFirst_;
    size_t bytes_ = 0;
};

}  // namespace quenta
