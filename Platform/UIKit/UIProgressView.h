#pragma once

#include "Platform/UIKit/UIView.h"

namespace quenta {

// A bar showing how far something has come, from 0 to 1.
class UIProgressView : public UIView {
public:
    enum class Style { standard, bar };

    explicit UIProgressView(Style style = Style::standard, Rect frame = {});

    Style progressViewStyle() const { return style_; }
    void setProgressViewStyle(Style style);
    double progress() const { return progress_; }
    // Kept between 0 and 1; NaN reads as 0.
    void setProgress(double progress, bool animated = false);

protected:
    // A rounded track with the part done filled from the left.
    void drawContent(Canvas& canvas) const override;

private:
    Style style_;
    double progress_ = 0;
};

}  // namespace quenta
