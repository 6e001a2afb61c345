#pragma once

#include "Platform/Foundation/Bytes.h"
#include "Platform/UIKit/Bitmap.h"

namespace quenta::JPEGCodec {

// Decodes a JPEG (libjpeg-turbo). Anything that is not a whole JPEG — other data, a truncated
// file, a colour model it cannot turn into RGB, a size over Bitmap::kMaxPixels — gives an empty
// bitmap. The EXIF orientation is not applied here (see ExifOrientationReader).
Bitmap decode(const Bytes& data);

// Encodes at `quality` from 0 to 1 (1 is best). Transparency is dropped: pixels come out as if
// drawn on black. Empty for an empty bitmap.
Bytes encode(const Bitmap& bitmap, double quality);

}  // namespace quenta::JPEGCodec
