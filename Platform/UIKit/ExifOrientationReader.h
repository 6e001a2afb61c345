#pragma once

#include "Platform/Foundation/Bytes.h"

namespace quenta::ExifOrientationReader {

// The orientation tag (1..8) in a JPEG's EXIF block: the APP1 segment "Exif\0\0" before the image
// data, its TIFF header (either byte order), tag 0x0112 of the first directory. 1 when the data is
// not a JPEG, has no EXIF block, or the tag is missing, malformed or out of range. Every offset is
// checked against the data, so any input is safe.
int orientationOfJPEG(const Bytes& data);

}  // namespace quenta::ExifOrientationReader
