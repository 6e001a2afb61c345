#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace quenta {

// Pixels of an image: rows from the top, 4 bytes per pixel (red, green, blue, alpha), the colour
// components multiplied by alpha. Decoders refuse anything larger than kMaxPixels.
struct Bitmap {
    static constexpr int64_t kMaxPixels = int64_t{1} << 25;  // 32 megapixels, 128 MiB

    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;

    Bitmap() = default;
    // A transparent bitmap; empty when a side is not positive or the size is over kMaxPixels.
    Bitmap(int width, int height) {
        if (!fits(width, height)) return;
        this->width = width;
        this->height = height;
        rgba.assign(static_cast<size_t>(width) * height * 4, 0);
    }

    static bool fits(int64_t width, int64_t height) {
        return width > 0 && height > 0 && width <= kMaxPixels && height <= kMaxPixels &&
               width * height <= kMaxPixels;
    }
    bool empty() const { return rgba.empty(); }
    uint8_t* pixel(int x, int y) { return rgba.data() + (static_cast<size_t>(y) * width + x) * 4; }
    const uint8_t* pixel(int x, int y) const { return rgba.data() + (static_cast<size_t>(y) * width + x) * 4; }
};

}  // namespace quenta
