#pragma once

#include <array>
#include <functional>
#include <memory>
#include <vector>

#include "Platform/UIKit/Bitmap.h"
#include "Platform/UIKit/Geometry.h"
#include "Platform/UIKit/UIColor.h"

namespace quenta {

class UIImage;

enum class BlendMode {
    normal,    // source over destination
    multiply,  // source times destination, each kept where the other is transparent
};

// A drawing surface: a transparent bitmap of a size in points at `scale` pixels per point, with a
// translation and a clip that save()/restore() bracket. A pixel is drawn when its centre lies in
// the target rectangle; clip edges are anti-aliased. Images are resampled bilinearly when enlarged
// and averaged over the covered area when reduced.
class GraphicsContext {
public:
    // Pixel sides are `size` × `scale` rounded up; a scale of 0 is the screen's. The context is
    // not valid (and draws nothing) when a side is not positive or the bitmap would be too large.
    GraphicsContext(Size size, double scale);

    bool isValid() const { return !bitmap_.empty(); }
    Size size() const { return size_; }
    double scale() const { return scale_; }
    const Bitmap& bitmap() const { return bitmap_; }

    void save();
    void restore();
    void translate(double dx, double dy);
    // Narrows the clip to the rectangle with its corners rounded to `radius` points.
    void clipToRoundedRect(Rect rect, double radius);
    // Narrows the clip by the alpha of the image drawn into `rect` (nothing outside it).
    void clipToMask(const UIImage& image, Rect rect);

    void fillRect(Rect rect, const UIColor& color);
    // Draws the image as it is shown (its orientation applied), scaled to fill `rect`.
    void drawImage(const UIImage& image, Rect rect, BlendMode mode = BlendMode::normal);

    // What was drawn, as an image at this context's scale; nullptr when the context is not valid.
    std::shared_ptr<UIImage> makeImage() const;

private:
    // Receives a pixel position and the image's colour there (alpha multiplied in, 0 to 1).
    using SampleVisitor = std::function<void(int x, int y, const std::array<float, 4>& colour)>;
    struct State {
        double dx = 0;
        double dy = 0;
        std::vector<uint8_t> clip;  // coverage per pixel; empty: nothing clipped
    };
    struct PixelRange {
        int first = 0;
        int end = 0;
    };
    // The pixels whose centres lie in `rect` (points, translated).
    bool pixelRanges(Rect rect, PixelRange& columns, PixelRange& rows) const;
    uint8_t coverage(int x, int y) const;
    // Calls `visit` with the image's colour for every pixel of `rect`.
    void sampleImage(const UIImage& image, Rect rect, const SampleVisitor& visit) const;
    void narrowClip(const std::vector<uint8_t>& coverage);

    Size size_;
    double scale_;
    Bitmap bitmap_;
    State state_;
    std::vector<State> saved_;
};

}  // namespace quenta
