/*
 * Draws in software into a bitmap of premultiplied bytes. Rectangles in points pass through the
 * current transform and the scale to become a pixel box; plain fills and images visit the pixels
 * whose centres lie in that box, while rounded shapes first become a coverage map of the whole
 * bitmap. Both ways end in blend(), weighted by the current clip. Clip and coverage maps hold one
 * byte per bitmap pixel, row by row, so the same index serves both. A transparency layer puts a
 * new bitmap of equal size in place of the current one, which keeps those maps usable inside it.
 */
#include "Platform/UIKit/GraphicsContext.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "Platform/UIKit/ImageSlices.h"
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
// weights: two neighbours when the source span is enlarged, the covered span when it is reduced.
// Samples stay inside the span [sourceStart, sourceStart + sourceLength) of a source of `limit`.
std::vector<std::vector<Tap>> axisTaps(double destStart, double destLength, double sourceStart, double sourceLength,
                                       int limit, int first, int end) {
    // Source pixels per destination pixel: 100 drawn into 50 gives 2. sampleImage() turns away
    // empty rectangles first, which keeps the divisor from being zero.
    const double ratio = sourceLength / destLength;
    // These bounds stop a slice from picking up its neighbours: a span starting at 10 with length
    // 1 gives 10 for both, so a stretched point is made of that pixel alone.
    const int lowest = std::clamp(static_cast<int>(std::floor(sourceStart)), 0, limit - 1);
    const int highest = std::clamp(static_cast<int>(std::ceil(sourceStart + sourceLength)) - 1, lowest, limit - 1);
    std::vector<std::vector<Tap>> taps;
    taps.reserve(static_cast<size_t>(end - first));
    for (int p = first; p < end; ++p) {
        const double centre = sourceStart + (p + 0.5 - destStart) * ratio;
        std::vector<Tap> pixel;
        if (ratio <= 1) {
            // Pixel i has its centre at i + 0.5, hence the half taken off. With 4 pixels drawn
            // into 8, p = 0 has centre 0.25 and position -0.25, so i = -1 and t = 0.75; both taps
            // clamp to pixel 0 and their weights still add up to 1.
            const double position = centre - 0.5;
            const double floor = std::floor(position);
            const auto t = static_cast<float>(position - floor);
            const int i = static_cast<int>(floor);
            pixel.push_back({std::clamp(i, lowest, highest), 1 - t});
            pixel.push_back({std::clamp(i + 1, lowest, highest), t});
        } else {
            // The window is cut to the span and the weights are divided by what remains, so they
            // add up to 1 at the edges too. With 3 pixels drawn into 2, p = 0 covers 0 to 1.5:
            // pixel 0 weighs 2/3 and pixel 1 weighs 1/3.
            const double from = std::max(static_cast<double>(lowest), centre - ratio / 2);
            const double to = std::min(static_cast<double>(highest + 1), centre + ratio / 2);
            for (int i = static_cast<int>(std::floor(from)); i < static_cast<int>(std::ceil(to)); ++i) {
                const double overlap = std::min(to, i + 1.0) - std::max(from, static_cast<double>(i));
                if (overlap > 0) pixel.push_back({i, static_cast<float>(overlap / (to - from))});
            }
        }
        taps.push_back(std::move(pixel));
    }
    return taps;
}

// A tap's weight is the product of its row and column weights. Averaging premultiplied bytes keeps
// the colour of transparent pixels from bleeding into the edges.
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

// Cover scales alpha along with the three colours, as a premultiplied colour needs.
void blend(uint8_t* destination, Colour source, float cover, BlendMode mode) {
    for (float& c : source) c *= cover;
    Colour d;
    for (size_t c = 0; c < 4; ++c) d[c] = destination[c] / 255.0f;
    const float sa = source[3], da = d[3];
    Colour out;
    for (size_t c = 0; c < 3; ++c) {
        // Over an opaque destination an opaque source leaves only the product, 0.5 on 0.5 giving
        // 0.25; over a transparent one only the source is left.
        out[c] = mode == BlendMode::multiply ? source[c] * d[c] + source[c] * (1 - da) + d[c] * (1 - sa)
                                             : source[c] + d[c] * (1 - sa);
    }
    out[3] = sa + da * (1 - sa);
    // The clamp catches sums that pass 1, which would not fit a byte; adding 0.5 rounds to the
    // nearest value.
    for (size_t c = 0; c < 4; ++c) destination[c] = static_cast<uint8_t>(std::clamp(out[c], 0.0f, 1.0f) * 255 + 0.5f);
}

}  // namespace

// The sides use scale_, not the argument, so the screen's scale is already in place when 0 was
// passed. When the size is refused, bitmap_ stays empty, and that is what isValid() tests.
GraphicsContext::GraphicsContext(Size size, double scale)
    : size_(size), scale_(scale > 0 ? scale : UIScreen::mainScreen().scale()) {
    const int64_t width = pixelSide(size.width, scale_), height = pixelSide(size.height, scale_);
    if (!size.isEmpty() && Bitmap::fits(width, height)) bitmap_ = Bitmap(static_cast<int>(width), static_cast<int>(height));
}

// Copies the transform and the whole clip map. Open transparency layers are not part of the state,
// so restore() does not end them.
void GraphicsContext::save() { saved_.push_back(state_); }

void GraphicsContext::restore() {
    // A restore() without a matching save() leaves the state as it is.
    if (saved_.empty()) return;
    state_ = std::move(saved_.back());
    saved_.pop_back();
}

void GraphicsContext::translate(double dx, double dy) { concatenate(AffineTransform::translation(dx, dy)); }

void GraphicsContext::concatenate(const AffineTransform& transform) {
    // The order matters: a move and a scale give different results when swapped.
    state_.transform = transform.concatenating(state_.transform);
}

void GraphicsContext::beginTransparencyLayer(double alpha) {
    if (!isValid()) return;
    // An alpha that is not finite counts as 0. The new bitmap takes its sides from the stored one
    // because bitmap_ has just been moved from.
    layers_.push_back({std::move(bitmap_), std::clamp(std::isfinite(alpha) ? alpha : 0, 0.0, 1.0)});
    bitmap_ = Bitmap(layers_.back().below.width, layers_.back().below.height);
}

// Layers end in the reverse order of their beginning. The clip is left out here because drawing
// into the layer already applied it; a second pass would thin an edge of 0.5 to 0.25.
void GraphicsContext::endTransparencyLayer() {
    if (layers_.empty()) return;
    Layer layer = std::move(layers_.back());
    layers_.pop_back();
    const auto alpha = static_cast<float>(layer.alpha);
    for (int y = 0; y < bitmap_.height; ++y) {
        for (int x = 0; x < bitmap_.width; ++x) {
            const uint8_t* p = bitmap_.pixel(x, y);
            if (p[3]) blend(layer.below.pixel(x, y), {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f}, alpha, BlendMode::normal);
        }
    }
    bitmap_ = std::move(layer.below);
}

Rect GraphicsContext::toPixels(Rect rect) const {
    const Rect box = state_.transform.apply(rect);
    return {{box.minX() * scale_, box.minY() * scale_}, {box.size.width * scale_, box.size.height * scale_}};
}

bool GraphicsContext::pixelRanges(Rect pixels, PixelRange& columns, PixelRange& rows) const {
    if (!isValid() || pixels.size.isEmpty()) return false;
    // Pixel p is inside when left <= p + 0.5 < right.
    auto range = [](double from, double to, int limit) {
        // From 1.5 to 3.2 gives first 1 and end 3: pixels 1 and 2, with centres 1.5 and 2.5.
        // Clamping comes before the cast so that far-off coordinates do not overflow int.
        return PixelRange{static_cast<int>(std::clamp(std::ceil(from - 0.5), 0.0, double(limit))),
                          static_cast<int>(std::clamp(std::ceil(to - 0.5), 0.0, double(limit)))};
    };
    columns = range(pixels.minX(), pixels.maxX(), bitmap_.width);
    rows = range(pixels.minY(), pixels.maxY(), bitmap_.height);
    // A box wholly off the bitmap has both ends clamped to the same value and ends here.
    return columns.first < columns.end && rows.first < rows.end;
}

float GraphicsContext::coverage(int x, int y) const {
    return state_.clip.empty() ? 1.0f : state_.clip[static_cast<size_t>(y) * bitmap_.width + x] / 255.0f;
}

// Clips combine by multiplication, so two half-covered edges leave about a quarter: 128 and 128
// give 64. The map must have the bitmap's size; the first one is taken over unchanged.
void GraphicsContext::narrowClip(const std::vector<uint8_t>& coverage) {
    if (state_.clip.empty()) {
        state_.clip = coverage;
        return;
    }
    for (size_t i = 0; i < coverage.size(); ++i) state_.clip[i] = static_cast<uint8_t>((state_.clip[i] * coverage[i] + 127) / 255);
}

std::vector<uint8_t> GraphicsContext::roundedRectCoverage(Rect rect, double radius) const {
    const Rect pixels = toPixels(rect);
    const double halfWidth = pixels.size.width / 2, halfHeight = pixels.size.height / 2;
    // A radius beyond half the shorter side is cut to it: a box of 40 by 20 pixels has at most 10.
    // The inner max keeps the upper bound from falling below 0, which clamp does not allow.
    const double r = std::clamp(radius * scale_, 0.0, std::max(0.0, std::min(halfWidth, halfHeight)));
    const double cx = pixels.center().x, cy = pixels.center().y;
    std::vector<uint8_t> inside(static_cast<size_t>(bitmap_.width) * bitmap_.height);
    for (int y = 0; y < bitmap_.height; ++y) {
        for (int x = 0; x < bitmap_.width; ++x) {
            // Signed distance from the pixel centre to the rounded outline (negative inside).
            const double qx = std::abs(x + 0.5 - cx) - (halfWidth - r), qy = std::abs(y + 0.5 - cy) - (halfHeight - r);
            const double outside = std::hypot(std::max(qx, 0.0), std::max(qy, 0.0));
            const double distance = outside + std::min(std::max(qx, qy), 0.0) - r;
            // Cover falls from full to none across one pixel centred on the outline. A centre 0.25
            // outside a straight edge gets 0.25, stored as 64.
            inside[static_cast<size_t>(y) * bitmap_.width + x] =
                static_cast<uint8_t>(std::clamp(0.5 - distance, 0.0, 1.0) * 255 + 0.5);
        }
    }
    return inside;
}

void GraphicsContext::clipToRoundedRect(Rect rect, double radius) {
    if (isValid()) narrowClip(roundedRectCoverage(rect, radius));
}

void GraphicsContext::clipToMask(const UIImage& image, Rect rect) {
    if (!isValid()) return;
    // Starting from zero clips away whatever the image does not reach, so an empty image or a
    // rectangle off the bitmap hides everything drawn later under this clip.
    std::vector<uint8_t> mask(static_cast<size_t>(bitmap_.width) * bitmap_.height, 0);
    const Bitmap source = image.uprightBitmap();
    sampleImage(source, {{0, 0}, {double(source.width), double(source.height)}}, rect,
                [&](int x, int y, const Colour& colour) {
                    mask[static_cast<size_t>(y) * bitmap_.width + x] = static_cast<uint8_t>(colour[3] * 255 + 0.5f);
                });
    narrowClip(mask);
}

namespace {
Colour colourOf(const UIColor& color) {
    const auto pixel = color.premultipliedPixel();
    return {pixel[0] / 255.0f, pixel[1] / 255.0f, pixel[2] / 255.0f, pixel[3] / 255.0f};
}
}  // namespace

// Edges are hard here, as a pixel is either in or out; only the clip can soften them.
// pixelRanges() also turns away a context that is not valid.
void GraphicsContext::fillRect(Rect rect, const UIColor& color) {
    PixelRange columns, rows;
    if (!pixelRanges(toPixels(rect), columns, rows)) return;
    const Colour colour = colourOf(color);
    for (int y = rows.first; y < rows.end; ++y) {
        for (int x = columns.first; x < columns.end; ++x) blend(bitmap_.pixel(x, y), colour, coverage(x, y), BlendMode::normal);
    }
}

void GraphicsContext::paintCoverage(const std::vector<uint8_t>& cover, const UIColor& color) {
    paintCoverage(cover, [&](int) { return color; });
}

// The colour is asked for once per row, including rows the shape does not touch, so the function
// must answer for every row of the bitmap.
void GraphicsContext::paintCoverage(const std::vector<uint8_t>& cover, const std::function<UIColor(int row)>& colourOfRow) {
    for (int y = 0; y < bitmap_.height; ++y) {
        const Colour colour = colourOf(colourOfRow(y));
        for (int x = 0; x < bitmap_.width; ++x) {
            const uint8_t part = cover[static_cast<size_t>(y) * bitmap_.width + x];
            if (part) blend(bitmap_.pixel(x, y), colour, coverage(x, y) * part / 255.0f, BlendMode::normal);
        }
    }
}

void GraphicsContext::fillRoundedRect(Rect rect, double radius, const UIColor& color) {
    if (!isValid() || rect.size.isEmpty()) return;
    // Without a radius the edges follow the pixel centre rule of fillRect() instead of being
    // anti-aliased.
    if (radius <= 0) return fillRect(rect, color);
    paintCoverage(roundedRectCoverage(rect, radius), color);
}

void GraphicsContext::fillRoundedRectWithVerticalGradient(Rect rect, double radius, const UIColor& top, const UIColor& bottom) {
    if (!isValid() || rect.size.isEmpty()) return;
    const Rect pixels = toPixels(rect);
    paintCoverage(roundedRectCoverage(rect, std::max(0.0, radius)), [&](int row) {
        // Taken at the row's centre: in a box of 10 pixels the first row gets 0.05 and the last
        // 0.95. Rows outside the box are asked for as well, hence the clamp.
        const double t = std::clamp((row + 0.5 - pixels.minY()) / pixels.size.height, 0.0, 1.0);
        const auto mix = [t](double from, double to) { return from + (to - from) * t; };
        return UIColor::rgba(mix(top.red, bottom.red), mix(top.green, bottom.green), mix(top.blue, bottom.blue),
                             mix(top.alpha, bottom.alpha));
    });
}

void GraphicsContext::strokeRoundedRect(Rect rect, double radius, double width, const UIColor& color) {
    if (!isValid() || rect.size.isEmpty() || !(width > 0)) return;
    std::vector<uint8_t> ring = roundedRectCoverage(rect, radius);
    // The inner outline is inset by the width, so the stroke lies inside the rectangle. Its radius
    // shrinks alike, 8 with width 2 giving 6, so that both corners share a centre.
    const std::vector<uint8_t> inner =
        roundedRectCoverage(UIEdgeInsets{width, width, width, width}.inset(rect), std::max(0.0, radius - width));
    for (size_t i = 0; i < ring.size(); ++i) ring[i] = static_cast<uint8_t>(std::max(0, ring[i] - inner[i]));
    paintCoverage(ring, color);
}

void GraphicsContext::drawImage(const UIImage& image, Rect rect, BlendMode mode) {
    if (!isValid()) return;
    const bool upright = image.imageOrientation() == ImageOrientation::up;
    // An upright image is read in place; otherwise this local holds the turned copy, which must
    // live as long as `source` refers to it.
    const Bitmap turned = upright ? Bitmap() : image.uprightBitmap();
    const Bitmap& source = upright ? image.bitmap() : turned;
    for (const ImageSlice& slice : imageSlices(image, rect)) {
        sampleImage(source, slice.sourcePixels, slice.destination, [&](int x, int y, const Colour& colour) {
            blend(bitmap_.pixel(x, y), colour, coverage(x, y), mode);
        });
    }
}

// Weights are worked out once per column and row, then paired for each pixel. They come from the
// full pixel box, not the visible part, so an image partly off the bitmap keeps its proportions.
// The clip is left to the visitor.
void GraphicsContext::sampleImage(const Bitmap& source, Rect sourcePixels, Rect rect, const SampleVisitor& visit) const {
    PixelRange columns, rows;
    const Rect pixels = toPixels(rect);
    if (source.empty() || !pixelRanges(pixels, columns, rows)) return;
    const auto columnTaps = axisTaps(pixels.minX(), pixels.size.width, sourcePixels.minX(), sourcePixels.size.width,
                                     source.width, columns.first, columns.end);
    const auto rowTaps = axisTaps(pixels.minY(), pixels.size.height, sourcePixels.minY(), sourcePixels.size.height,
                                  source.height, rows.first, rows.end);
    for (int y = rows.first; y < rows.end; ++y) {
        for (int x = columns.first; x < columns.end; ++x) {
            visit(x, y, sample(source, columnTaps[x - columns.first], rowTaps[y - rows.first]));
        }
    }
}

// While a transparency layer is open, bitmap_ holds that layer alone, so end the layers first to
// get the whole drawing.
std::shared_ptr<UIImage> GraphicsContext::makeImage() const { return UIImage::imageWithBitmap(bitmap_, scale_); }

}  // namespace quenta
