#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Platform/UIKit/UIView.h"

namespace quenta {

// A short text shown over a window for a while, needing no answer: a rounded dark box sized to
// its text (at most 240 points wide), at the window's centre, top or bottom. It takes itself away
// after its duration on the main run loop.
class UIToastView : public UIView {
public:
    static constexpr double kMaxTextWidth = 240;
    static constexpr double kPadding = 10;
    static constexpr double kFontSize = 14;

    const std::string& text() const { return text_; }
    double duration() const { return duration_; }
    // "center", "top" or "bottom" (anything else reads as "center").
    const std::string& position() const { return position_; }

    // Shows `text` in `window` for `duration` seconds (negative or NaN: none).
    static std::shared_ptr<UIToastView> show(const std::shared_ptr<UIView>& window, std::string text, double duration,
                                             std::string position);
    // The toasts now shown, the oldest first.
    static std::vector<std::shared_ptr<UIToastView>> visibleToasts();
    static void dismissAll();

    UIToastView(std::string text, double duration, std::string position);

protected:
    // The text in white within the padding, over the box the background and corners make.
    void drawContent(Canvas& canvas) const override;

private:
    void placeIn(const UIView& window);

    std::string text_;
    double duration_;
    std::string position_;
};

}  // namespace quenta
