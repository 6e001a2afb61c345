// Any bytes given as a picture: decoding (JPEG with its EXIF orientation, PNG) and redrawing
// upright must not crash, leak or read out of bounds.
#include <cstddef>
#include <cstdint>

#include "Platform/UIKit/UIImage.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const quenta::Bytes bytes(data, data + size);
    if (const auto image = quenta::UIImage::imageWithData(bytes)) {
        const quenta::Bitmap upright = image->uprightBitmap();
        (void)upright;
    }
    return 0;
}
