#pragma once

namespace quenta {

// How an image's stored pixels are turned to show it upright. Values and meaning follow the
// platform's image orientation; the JPEG (EXIF) orientation tags 1..8 map onto them with
// imageOrientationFromExif().
enum class ImageOrientation {
    up,             // EXIF 1: shown as stored
    down,           // EXIF 3: turned 180°
    left,           // EXIF 8: turned 90° counter-clockwise to show
    right,          // EXIF 6: turned 90° clockwise to show
    upMirrored,     // EXIF 2: mirrored left to right
    downMirrored,   // EXIF 4: mirrored top to bottom
    leftMirrored,   // EXIF 5: stored rows are the shown columns, first row leftmost
    rightMirrored,  // EXIF 7: stored rows are the shown columns, first row rightmost, bottom up
};

// The orientation of an EXIF orientation tag; `up` for values outside 1..8.
inline ImageOrientation imageOrientationFromExif(int tag) {
    switch (tag) {
        case 2: return ImageOrientation::upMirrored;
        case 3: return ImageOrientation::down;
        case 4: return ImageOrientation::downMirrored;
        case 5: return ImageOrientation::leftMirrored;
        case 6: return ImageOrientation::right;
        case 7: return ImageOrientation::rightMirrored;
        case 8: return ImageOrientation::left;
        default: return ImageOrientation::up;
    }
}

// True when showing the image swaps its stored width and height.
inline bool swapsSides(ImageOrientation orientation) {
    return orientation == ImageOrientation::left || orientation == ImageOrientation::right ||
           orientation == ImageOrientation::leftMirrored || orientation == ImageOrientation::rightMirrored;
}

}  // namespace quenta
