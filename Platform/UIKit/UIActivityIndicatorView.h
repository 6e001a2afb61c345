#pragma once

#include <optional>

#include "Platform/UIKit/UIColor.h"
#include "Platform/UIKit/UIView.h"

namespace quenta {

// A spinner. Headless it keeps its animating flag; with hidesWhenStopped (the default) it is
// hidden exactly while it does not animate.
class UIActivityIndicatorView : public UIView {
public:
    enum class Style { whiteLarge, white, gray };

    explicit UIActivityIndicatorView(Style style = Style::white);

    Style activityIndicatorViewStyle() const { return style_; }
    void setActivityIndicatorViewStyle(Style style);  // also takes the style's size
    const std::optional<UIColor>& color() const { return color_; }
    void setColor(std::optional<UIColor> color);
    bool hidesWhenStopped() const { return hidesWhenStopped_; }
    void setHidesWhenStopped(bool hides);

    void startAnimating();
    void stopAnimating();
    bool isAnimating() const { return animating_; }

    static Size sizeForStyle(Style style);

protected:
    // Twelve spokes round the centre, fading round the circle, in the colour or the style's.
    void drawContent(Canvas& canvas) const override;

private:
    void updateVisibility();

    Style style_;
    std::optional<UIColor> color_;
    bool hidesWhenStopped_ = true;
    bool animating_ = false;
};

}  // namespace quenta
