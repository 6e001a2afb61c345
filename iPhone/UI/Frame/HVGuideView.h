#pragma once

#include "Platform/UIKit/UIImageView.h"

namespace quenta {

// A hint picture laid over a screen: it fades in, and fades out when tapped (or by itself after
// its delay when autoHide is set). It takes every touch on it, so nothing beneath reacts. Built
// hidden. Main thread only; its fades run on the main run loop.
class HVGuideView : public UIImageView {
public:
    static constexpr double kFadeSeconds = 0.5;

    explicit HVGuideView(Rect frame = {});

    bool autoHide() const { return autoHide_; }
    void setAutoHide(bool autoHide) { autoHide_ = autoHide; }
    // Seconds from the end of the fade-in until the hint may go.
    double hideDelay() const { return hideDelay_; }
    void setHideDelay(double seconds) { hideDelay_ = seconds; }
    Rect responseRect() const { return responseRect_; }
    void setResponseRect(Rect rect) { responseRect_ = rect; }
    // The showing time has passed, or the hint was touched.
    bool showTimeOut() const { return showTimeOut_; }

    // Unhides and fades in; the showing time starts when the fade ends.
    void show();
    // Fades out once the showing time has passed.
    void hide();
    void hideAuto();
    void hideAnimation();
    void timeStart();

    void touchesBegan(const UITouch&) override {}
    void touchesMoved(const UITouch&) override {}
    // A tap always fades the hint out.
    void touchesEnded(const UITouch& touch) override;
    void touchesCancelled(const UITouch& touch) override;

private:
    bool showTimeOut_ = false;
    bool autoHide_ = false;
    double hideDelay_ = 0;
    Rect responseRect_;
};

}  // namespace quenta
