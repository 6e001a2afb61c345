/*
 * Draws a UIImage through Qt by wrapping its pixels without a copy and painting them slice by
 * slice.
 */
#include "Platform/Graphics/ImagePainting.h"

#include "Platform/UIKit/ImageSlices.h"
#include "Platform/UIKit/UIImage.h"

namespace quenta {

QImage wrapBitmap(const Bitmap& bitmap) {
    return QImage(bitmap.rgba.data(), bitmap.width, bitmap.height, bitmap.width * 4, QImage::Format_RGBA8888_Premultiplied);
}

void paintImage(QPainter& painter, const UIImage& image, Rect rect) {
    const bool upright = image.imageOrientation() == ImageOrientation::up;
    // Kept in a named local because the wrapped image only points at its pixels, which must last
    // until the final slice is drawn.
    const Bitmap turned = upright ? Bitmap() : image.uprightBitmap();
    const QImage source = wrapBitmap(upright ? image.bitmap() : turned);
    for (const ImageSlice& slice : imageSlices(image, rect)) {
        painter.drawImage(toQt(slice.destination), source, toQt(slice.sourcePixels));
    }
}

}  // namespace quenta
