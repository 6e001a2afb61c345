#pragma once

#include <memory>
#include <vector>

#include <QImage>
#include <QPainter>

#include "Platform/UIKit/Canvas.h"

namespace quenta {

// The canvas of the window and of rendered images: draws with a QPainter whose transform maps
// points to pixels (`scale` pixels per point). Text is laid out by TextLayout at that scale, taken
// from TextLayoutCache so that a text drawn again is not shaped again. A transparency layer is
// drawn on an image of the device's size and then laid over it. What lies wholly outside the clip
// (a repaint of a dirty area) is skipped before any text is laid out. A save() keeps the transform
// only, until a clip is set before its restore(): saving the painter's whole state for each view of
// a frame costs more than drawing most of them.
class PainterCanvas final : public Canvas {
public:
    PainterCanvas(QPainter& painter, double scale);
    ~PainterCanvas() override;

    void save() override;
    void restore() override;
    void translate(double dx, double dy) override;
    void concatenate(const AffineTransform& transform) override;
    void beginTransparencyLayer(double alpha) override;
    void endTransparencyLayer() override;
    void clipToRoundedRect(Rect rect, double radius) override;
    bool isOutsideClip(Rect rect) override;
    bool holdsClip(Rect rect) override;
    void fillRoundedRect(Rect rect, double radius, const UIColor& color) override;
    void fillRoundedRectWithVerticalGradient(Rect rect, double radius, const UIColor& top, const UIColor& bottom) override;
    void strokeRoundedRect(Rect rect, double radius, double width, const UIColor& color) override;
    void drawImage(const UIImage& image, Rect rect) override;
    void drawText(std::string_view text, const TextStyle& style, Rect rect) override;

private:
    struct Layer {
        std::unique_ptr<QImage> image;  // held by pointer: the painter keeps its address
        std::unique_ptr<QPainter> painter;
        double alpha;
    };
    // Whether filling `rect` covers whole device pixels and only a rectangle clips it: then smoothing
    // the edges changes no pixel.
    bool fillsWholePixels(Rect rect);
    // The painter of the innermost layer, else the one given.
    QPainter& painter() { return layers_.empty() ? base_ : *layers_.back().painter; }

    QPainter& base_;
    double scale_;
    std::vector<Layer> layers_;
    // What a save() brings back: the transform, the painter's own saved state once a clip was set
    // since, and whether a shaped clip was in force.
    struct Saved {
        QPainter* painter;
        QTransform transform;
        bool painterSaved;
        bool shapedClip;
    };
    bool shapedClip_ = false;  // a clip other than a rectangle on whole pixels is in force
    std::vector<Saved> saved_;
};

}  // namespace quenta
