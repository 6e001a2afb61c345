#include "Platform/UIKit/GraphicsContext.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIScreen.h"

namespace quenta {

namespace {

using Colour = std::array<float, 4>;  // premultiplied, 0..1

struct Tap {
    int index;
    float weight;
};

// Rounds a side in pixels up, forgiving the last bits of floating-point error.
int64_t pixelSide(double points, double scale) { return static_cast<int64_t>(std::ceil(points * scale - 1e-6)); }

// For each destination pixel in [first, end) of one axis, the source pixels that make it and their
// weights: two neighbours when the source is enlarged, the covered span when it is reduced.
std::vector<std::vector<Tap>> axisTaps(double destStart, double destLength, int sourceLength, int first, int end) {
    const double ratio = sourceLength / destLength;
    std::vector<std::vector<Tap>> taps;
    taps.reserve(static_cast<size_t>(end - first));
    for (int p = first; p < end; ++p) {
        const double centre = (p + 0.5 - destStart) * ratio;
        std::vector<Tap> pixel;
        if (ratio <= 1) {
            const double position = centre - 0.5;
            const double floor = std::floor(position);
            const auto t = static_cast<float>(position - floor);
            const int i = static_cast<int>(floor);
            pixel.push_back({std::clamp(i, 0, sourceLength - 1), 1 - t});
            pixel.push_back({std::clamp(i + 1, 0, sourceLength - 1), t});
        } else {
            const double from = std::max(0.0, centre - ratio / 2);
            const double to = std::min(static_cast<double>(sourceLength), centre + ratio / 2);
            for (int i = static_cast<int>(std::floor(from)); i < static_cast<int>(std::ceil(to)); ++i) {
                const double overlap = std::min(to, i + 1.0) - std::max(from, static_cast<double>(i));
                if (overlap > 0) pixel.push_back({i, static_cast<float>(overlap / (to - from))});
            }
        }
        taps.push_back(std::move(pixel));
    }
    return taps;
}

Colour sample(const Bitmap& source, const std::vector<Tap>& columns, const std::vector<Tap>& rows) {
    Colour sum{};
    for (const Tap& row : rows) {
        for (const Tap& column : columns) {
            const uint8_t* p = source.pixel(column.index, row.index);
            const float weight = row.weight * column.weight;
            for (size_t c = 0; c < 4; ++c) sum[c] += p[c] * weight;
        }
    }
    for (float& c : sum) c /= 255;
    return sum;
}

void blend(uint8_t* destination, Colour source, float cover, BlendMode mode) {
    for (float& c : source) c *= cover;
    Colour d;
    for (size_t c = 0; c < 4; ++c) d[c] = destination[c] / 255.0f;
    const float sa = source[3], da = d[3];
    Colour out;
    for (size_t c = 0; c < 3; ++c) {
        out[c] = mode == BlendMode::multiply ? source[c] * d[c] + source[c] * (1 - da) + d[c] * (1 - sa)
                                             : source[c] + d[c] * (1 - sa);
    }
    out[3] = sa + da * (1 - sa);
    for (size_t c = 0; c < 4; ++c) destination[c] = static_cast<uint8_t>(std::clamp(out[c], 0.0f, 1.0f) * 255 + 0.5f);
}

}  // namespace

GraphicsContext::GraphicsContext(Size size, double scale)
    : size_(size), scale_(scale > 0 ? scale : UIScreen::mainScreen().scale()) {
    const int64_t width = pixelSide(size.width, scale_), height = pixelSide(size.height, scale_);
    if (!size.isEmpty() && Bitmap::fits(width, height)) bitmap_ = Bitmap(static_cast<int>(width), static_cast<int>(height));
}

void GraphicsContext::save() { saved_.push_back(state_); }

void GraphicsContext::restore() {
    if (saved_.empty()) return;
    state_ = std::move(saved_.back());
    saved_.pop_back();
}

void GraphicsContext::translate(double dx, double dy) {
    state_.dx += dx;
    state_.dy += dy;
}

bool GraphicsContext::pixelRanges(Rect rect, PixelRange& columns, PixelRange& rows) const {
    if (!isValid() || rect.size.isEmpty()) return false;
    const double left = (rect.minX() + state_.dx) * scale_, right = (rect.maxX() + state_.dx) * scale_;
    const double top = (rect.minY() + state_.dy) * scale_, bottom = (rect.maxY() + state_.dy) * scale_;
    // Pixel p is inside when left <= p + 0.5 < right.
    auto range = [](double from, double to, int limit) {
        return PixelRange{static_cast<int>(std::clamp(std::ceil(from - 0.5), 0.0, double(limit))),
                          static_cast<int>(std::clamp(std::ceil(to - 0.5), 0.0, double(limit)))};
    };
    columns = range(left, right, bitmap_.width);
    rows = range(top, bottom, bitmap_.height);
    return columns.first < columns.end && rows.first < rows.end;
}

uint8_t GraphicsContext::coverage(int x, int y) const {
    return state_.clip.empty() ? 255 : state_.clip[static_cast<size_t>(y) * bitmap_.width + x];
}

void GraphicsContext::narrowClip(const std::vector<uint8_t>& coverage) {
    if (state_.clip.empty()) {
        state_.clip = coverage;
        return;
    }
    for (size_t i = 0; i < coverage.size(); ++i) state_.clip[i] = static_cast<uint8_t>((state_.clip[i] * coverage[i] + 127) / 255);
}

void GraphicsContext::clipToRoundedRect(Rect rect, double radius) {
    if (!isValid()) return;
    const double halfWidth = rect.size.width * scale_ / 2, halfHeight = rect.size.height * scale_ / 2;
    const double r = std::clamp(radius * scale_, 0.0, std::max(0.0, std::min(halfWidth, halfHeight)));
    const double cx = (rect.center().x + state_.dx) * scale_, cy = (rect.center().y + state_.dy) * scale_;
    std::vector<uint8_t> inside(static_cast<size_t>(bitmap_.width) * bitmap_.height);
    for (int y = 0; y < bitmap_.height; ++y) {
        for (int x = 0; x < bitmap_.width; ++x) {
            // Signed distance from the pixel centre to the rounded outline (negative inside).
            const double qx = std::abs(x + 0.5 - cx) - (halfWidth - r), qy = std::abs(y + 0.5 - cy) - (halfHeight - r);
            const double outside = std::hypot(std::max(qx, 0.0), std::max(qy, 0.0));
            const double distance = outside + std::min(std::max(qx, qy), 0.0) - r;
            inside[static_cast<size_t>(y) * bitmap_.width + x] =
                static_cast<uint8_t>(std::clamp(0.5 - distance, 0.0, 1.0) * 255 + 0.5);
        }
    }
    narrowClip(inside);
}

void GraphicsContext::clipToMask(const UIImage& image, Rect rect) {
    if (!isValid()) return;
    std::vector<uint8_t> mask(static_cast<size_t>(bitmap_.width) * bitmap_.height, 0);
    sampleImage(image, rect, [&](int x, int y, const Colour& colour) {
        mask[static_cast<size_t>(y) * bitmap_.width + x] = static_cast<uint8_t>(colour[3] * 255 + 0.5f);
    });
    narrowClip(mask);
}

void GraphicsContext::fillRect(Rect rect, const UIColor& color) {
    PixelRange columns, rows;
    if (!pixelRanges(rect, columns, rows)) return;
    const auto pixel = color.premultipliedPixel();
    const Colour colour{pixel[0] / 255.0f, pixel[1] / 255.0f, pixel[2] / 255.0f, pixel[3] / 255.0f};
    for (int y = rows.first; y < rows.end; ++y) {
        for (int x = columns.first; x < columns.end; ++x) {
            blend(bitmap_.pixel(x, y), colour, coverage(x, y) / 255.0f, BlendMode::normal);
        }
    }
}

void GraphicsContext::drawImage(const UIImage& image, Rect rect, BlendMode mode) {
    sampleImage(image, rect, [&](int x, int y, const Colour& colour) {
        blend(bitmap_.pixel(x, y), colour, coverage(x, y) / 255.0f, mode);
    });
}

void GraphicsContext::sampleImage(const UIImage& image, Rect rect, const SampleVisitor& visit) const {
    PixelRange columns, rows;
    if (!pixelRanges(rect, columns, rows)) return;
    const bool upright = image.imageOrientation() == ImageOrientation::up;
    const Bitmap turned = upright ? Bitmap() : image.uprightBitmap();
    const Bitmap& source = upright ? image.bitmap() : turned;
    const auto columnTaps = axisTaps((rect.minX() + state_.dx) * scale_, rect.size.width * scale_, source.width,
                                     columns.first, columns.end);
    const auto rowTaps = axisTaps((rect.minY() + state_.dy) * scale_, rect.size.height * scale_, source.height,
                                  rows.first, rows.end);
    for (int y = rows.first; y < rows.end; ++y) {
        for (int x = columns.first; x < columns.end; ++x) {
            visit(x, y, sample(source, columnTaps[x - columns.first], rowTaps[y - rows.first]));
        }
    }
}

std::shared_ptr<UIImage> GraphicsContext::makeImage() const { return UIImage::imageWithBitmap(bitmap_, scale_); }

}  // namespace quenta
