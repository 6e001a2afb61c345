#pragma once

#include "Platform/Foundation/Bytes.h"
#include "Platform/UIKit/Bitmap.h"

namespace quenta::PNGCodec {

// Decodes a PNG of any colour type and depth (libpng) to 8-bit RGBA. Anything that is not a whole
// PNG — other data, a truncated file, a size over Bitmap::kMaxPixels — gives an empty bitmap.
Bitmap decode(const Bytes& data);

// Encodes as 8-bit RGBA PNG. Empty for an empty bitmap.
Bytes encode(const Bitmap& bitmap);

}  // namespace quenta::PNGCodec
