#pragma once

#include <array>
#include <functional>
#include <memory>
#include <vector>

#include "Platform/UIKit/Bitmap.h"
#include "Platform/UIKit/Canvas.h"
#include "Platform/UIKit/Geometry.h"
#include "Platform/UIKit/UIColor.h"

namespace quenta {

class UIImage;

enum class BlendMode {
    normal,    // source over destination
    multiply,  // source times destination, each kept where the other is transparent
};

// A drawing surface in software: a transparent bitmap of a size in points at `scale` pixels per
// point, with a transform and a clip that save()/restore() bracket, and transparency layers. A pixel is drawn
// when its centre lies in the target rectangle; clip edges are anti-aliased. Images are resampled
// bilinearly when enlarged and averaged over the covered area when reduced. Rectangles are drawn
// upright: under a turning transform a rectangle covers its upright box. It has no fonts, so it
// draws no text (the window's painter does).
class GraphicsContext final : public Canvas {
public:
    // Pixel sides are `size` × `scale` rounded up; a scale of 0 is the screen's. The context is
    // not valid (and draws nothing) when a side is not positive or the bitmap would be too large.
    GraphicsContext(Size size, double scale);

    bool isValid() const { return !bitmap_.empty(); }
    Size size() const { return size_; }
    double scale() const { return scale_; }
    const Bitmap& bitmap() const { return bitmap_; }

    void save() override;
    void restore() override;
    void translate(double dx, double dy) override;
    void concatenate(const AffineTransform& transform) override;
    void beginTransparencyLayer(double alpha) override;
    void endTransparencyLayer() override;
    void clipToRoundedRect(Rect rect, double radius) override;
    // Narrows the clip by the alpha of the image drawn into `rect` (nothing outside it).
    void clipToMask(const UIImage& image, Rect rect);

    void fillRect(Rect rect, const UIColor& color);
    void fillRoundedRect(Rect rect, double radius, const UIColor& color) override;
    void fillRoundedRectWithVerticalGradient(Rect rect, double radius, const UIColor& top, const UIColor& bottom) override;
    void strokeRoundedRect(Rect rect, double radius, double width, const UIColor& color) override;
    void drawImage(const UIImage& image, Rect rect) override { drawImage(image, rect, BlendMode::normal); }
    void drawImage(const UIImage& image, Rect rect, BlendMode mode);
    void drawText(std::string_view, const TextStyle&, Rect) override {}

    // What was drawn, as an image at this context's scale; nullptr when the context is not valid.
    std::shared_ptr<UIImage> makeImage() const;

private:
    // Receives a pixel position and the image's colour there (alpha multiplied in, 0 to 1).
    using SampleVisitor = std::function<void(int x, int y, const std::array<float, 4>& colour)>;
    struct State {
        AffineTransform transform;
        std::vector<uint8_t> clip;  // coverage per pixel; empty: nothing clipped
    };
    struct PixelRange {
        int first = 0;
        int end = 0;
    };
    // The rectangle in pixels of the bitmap (the upright box of its transformed corners).
    Rect toPixels(Rect rect) const;
    // The pixels whose centres lie in `pixels`.
    bool pixelRanges(Rect pixels, PixelRange& columns, PixelRange& rows) const;
    // How much of a pixel a new colour covers (the clip).
    float coverage(int x, int y) const;
    // The coverage of every pixel by the rounded rectangle (in points).
    std::vector<uint8_t> roundedRectCoverage(Rect rect, double radius) const;
    // Calls `visit` with the colour of the image's part `source` (pixels of the upright picture)
    // drawn into `rect`, for every pixel it covers.
    void sampleImage(const Bitmap& source, Rect sourcePixels, Rect rect, const SampleVisitor& visit) const;
    void paintCoverage(const std::vector<uint8_t>& cover, const UIColor& color);
    // Paints each pixel row of the coverage in the colour given for that row.
    void paintCoverage(const std::vector<uint8_t>& cover, const std::function<UIColor(int row)>& colourOfRow);
    void narrowClip(const std::vector<uint8_t>& coverage);

    Size size_;
    double scale_;
    Bitmap bitmap_;
    State state_;
    std::vector<State> saved_;
    struct Layer {
        Bitmap below;  // what was drawn before the layer began
        double alpha;
    };
    std::vector<Layer> layers_;
};

}  // namespace quenta
