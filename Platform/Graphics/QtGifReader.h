#pragma once

#include "Platform/Foundation/Bytes.h"
#include "Platform/UIKit/Bitmap.h"

namespace quenta::QtGifReader {

// The first frame of a GIF picture, read by Qt's image reader, as the further decoder of UIImage
// (whose own codecs read PNG and JPEG). Empty for data that is not a whole GIF picture or one over
// Bitmap::kMaxPixels, refused from its header before any pixel is allocated. Any thread.
Bitmap decode(const Bytes& data);
// Makes it UIImage's further decoder (ensureGuiApplication does so).
void install();

}  // namespace quenta::QtGifReader
