/*
 * Decodes the first frame of a GIF into a Bitmap and registers that decoder with UIImage. Data
 * passes a signature check, a size check on the header and a second one on the frame read, and its
 * pixels are then copied out. A failed step returns an empty Bitmap.
 */
#include "Platform/Graphics/QtGifReader.h"

#include <cstring>
#include <string_view>

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageReader>

#include "Platform/UIKit/UIImage.h"

namespace quenta::QtGifReader {

namespace {
constexpr std::string_view kSignature = "GIF8";  // GIF87a and GIF89a
}

Bitmap decode(const Bytes& data) {
    if (data.size() < kSignature.size() || std::memcmp(data.data(), kSignature.data(), kSignature.size()) != 0) return {};
    // Borrows the caller's bytes without copying them, so data must stay alive while the reader
    // runs.
    QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data.data()), static_cast<qsizetype>(data.size()));
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "gif");
    reader.setAutoDetectImageFormat(false);  // GIF only: no other reader of Qt's sees the data
    const QSize size = reader.size();  // from the header
    if (size.isValid() && !Bitmap::fits(size.width(), size.height())) return {};
    const QImage frame = reader.read();
    // Checked again because a header that yields no valid size skips the test above.
    if (frame.isNull() || !Bitmap::fits(frame.width(), frame.height())) return {};
    const QImage pixels = frame.convertToFormat(QImage::Format_RGBA8888_Premultiplied);
    Bitmap bitmap(pixels.width(), pixels.height());
    const size_t rowBytes = static_cast<size_t>(pixels.width()) * 4;
    for (int y = 0; y < pixels.height(); ++y) std::memcpy(bitmap.pixel(0, y), pixels.constScanLine(y), rowBytes);
    return bitmap;
}

void install() { UIImage::setFurtherDecoder(&decode); }

}  // namespace quenta::QtGifReader
