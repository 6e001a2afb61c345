/*
 * Converts between PNG bytes and bitmaps through libpng's png_image calls, with alpha converted on
 * the way in and out. Reading goes from signature to header to size check, and only then to the
 * pixels; writing first learns the encoded size, then fills a buffer of that size. A failure that
 * libpng reports gives an empty result.
 */
#include "Platform/UIKit/PNGCodec.h"

#include <algorithm>
#include <cstring>

#include <png.h>

namespace quenta::PNGCodec {

namespace {

// Bitmaps keep colour multiplied by alpha; PNG keeps it apart.
void premultiply(Bitmap& bitmap) {
    for (size_t i = 0; i < bitmap.rgba.size(); i += 4) {
        const unsigned alpha = bitmap.rgba[i + 3];
        // Adding 127 rounds to the nearest value: 200 at alpha 128 becomes (25600 + 127) / 255 =
        // 100.
        for (size_t c = 0; c < 3; ++c) bitmap.rgba[i + c] = static_cast<uint8_t>((bitmap.rgba[i + c] * alpha + 127) / 255);
    }
}

std::vector<uint8_t> unpremultiplied(const Bitmap& bitmap) {
    std::vector<uint8_t> pixels = bitmap.rgba;
    for (size_t i = 0; i < pixels.size(); i += 4) {
        const unsigned alpha = pixels[i + 3];
        for (size_t c = 0; c < 3; ++c) {
            // Alpha 0 holds no colour and would divide by zero. 100 at alpha 128 becomes (25500 +
            // 64) / 128 = 199, so a round trip may lose a little; the limit of 255 matters when a
            // colour exceeds its alpha.
            pixels[i + c] = alpha == 0 ? 0 : static_cast<uint8_t>(std::min(255u, (pixels[i + c] * 255 + alpha / 2) / alpha));
        }
    }
    return pixels;
}

}  // namespace

Bitmap decode(const Bytes& data) {
    static constexpr uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (data.size() < sizeof kSignature || std::memcmp(data.data(), kSignature, sizeof kSignature) != 0) return {};
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, data.data(), data.size())) return {};
    // The header alone gives the size, so it is checked before memory for the pixels is taken.
    if (!Bitmap::fits(image.width, image.height)) {
        png_image_free(&image);
        return {};
    }
    image.format = PNG_FORMAT_RGBA;
    Bitmap bitmap(static_cast<int>(image.width), static_cast<int>(image.height));
    // A row stride of 0 means tightly packed rows, as the bitmap keeps them.
    if (!png_image_finish_read(&image, nullptr, bitmap.rgba.data(), 0, nullptr)) {
        png_image_free(&image);
        return {};
    }
    premultiply(bitmap);
    return bitmap;
}

Bytes encode(const Bitmap& bitmap) {
    if (bitmap.empty()) return {};
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(bitmap.width);
    image.height = static_cast<png_uint_32>(bitmap.height);
    image.format = PNG_FORMAT_RGBA;
    const std::vector<uint8_t> pixels = unpremultiplied(bitmap);
    png_alloc_size_t size = 0;
    if (!png_image_write_get_memory_size(image, size, 0, pixels.data(), 0, nullptr)) return {};
    Bytes encoded(size);
    if (!png_image_write_to_memory(&image, encoded.data(), &size, 0, pixels.data(), 0, nullptr)) return {};
    encoded.resize(size);
    return encoded;
}

}  // namespace quenta::PNGCodec
