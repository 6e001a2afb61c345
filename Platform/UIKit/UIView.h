#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "Platform/UIKit/Geometry.h"
#include "Platform/UIKit/UIColor.h"

namespace quenta {

class GraphicsContext;

// A rectangle of the screen with a background, a layer look and subviews. Headless: nothing is
// put on a screen; screens keep their state here, tests and drivers read it, and
// renderInContext() draws it. Views are always held by std::shared_ptr (make them with
// std::make_shared); a view keeps its subviews and knows its superview without keeping it.
// Views belong to the main thread.
class UIView : public std::enable_shared_from_this<UIView> {
public:
    // The look of the view's layer, kept for screens and drivers to read.
    struct Layer {
        double cornerRadius = 0;
        bool masksToBounds = false;  // clip drawing to the (rounded) bounds
        double borderWidth = 0;
        UIColor borderColor = UIColor::rgba(0, 0, 0);
        bool shouldRasterize = false;
        double rasterizationScale = 1;
    };

    explicit UIView(Rect frame = {});
    virtual ~UIView() = default;
    UIView(const UIView&) = delete;
    UIView& operator=(const UIView&) = delete;

    Rect frame() const { return frame_; }
    void setFrame(Rect frame) { frame_ = frame; }
    Rect bounds() const { return {{0, 0}, frame_.size}; }
    Point center() const { return frame_.center(); }
    void setCenter(Point center);
    int tag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }
    const std::optional<UIColor>& backgroundColor() const { return backgroundColor_; }
    void setBackgroundColor(std::optional<UIColor> color) { backgroundColor_ = color; }
    Layer& layer() { return layer_; }
    const Layer& layer() const { return layer_; }

    void addSubview(const std::shared_ptr<UIView>& view);
    void removeFromSuperview();
    const std::vector<std::shared_ptr<UIView>>& subviews() const { return subviews_; }
    std::shared_ptr<UIView> superview() const { return superview_.lock(); }
    // This view when its tag matches, else the first subview with it, searching depth first.
    std::shared_ptr<UIView> viewWithTag(int tag);

    // One view at a time receives typing (the keyboard is open for it).
    bool becomeFirstResponder();
    bool resignFirstResponder();
    bool isFirstResponder() const;

    // Draws the background, the view's own content, then the subviews at their frames, with the
    // view's bounds at the context's origin; clipped to the rounded bounds when masksToBounds.
    void renderInContext(GraphicsContext& context) const;

protected:
    // A view's own content, in its bounds (image views draw their image).
    virtual void drawContent(GraphicsContext&) const {}

private:
    Rect frame_;
    int tag_ = 0;
    std::optional<UIColor> backgroundColor_;
    Layer layer_;
    std::vector<std::shared_ptr<UIView>> subviews_;
    std::weak_ptr<UIView> superview_;
};

}  // namespace quenta
