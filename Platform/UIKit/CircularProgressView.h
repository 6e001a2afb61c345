#pragma once

#include "Platform/UIKit/UIView.h"

namespace quenta {

// A round progress indicator, from 0 to 1: a ring with a disc inside that grows with the progress.
class CircularProgressView : public UIView {
public:
    using UIView::UIView;

    double progress() const { return progress_; }
    // Kept between 0 and 1; NaN reads as 0.
    void setProgress(double progress);

protected:
    void drawContent(Canvas& canvas) const override;

private:
    double progress_ = 0;
};

}  // namespace quenta
