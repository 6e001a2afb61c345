/*
 * Wraps a one-segment control in a bar button item, sizing the segment from its measured title.
 */
#include "iPhone/UI/CustomUIkit/UIBarButtonItem_Tint.h"

#include "Platform/UIKit/TextMeasurer.h"
#include "Platform/UIKit/UISegmentedControl.h"

namespace quenta::UIBarButtonItem_Tint {
namespace {

// The size of a bar-style segment around its title.
constexpr double kSegmentPadding = 10;
constexpr double kSegmentHeight = 30;

}  // namespace

std::shared_ptr<UIBarButtonItem> barButtonItemWithTint(const UIColor& tint, const std::string& title,
                                                       std::function<void()> action) {
    // A title measured at 40 points gives a segment 60 wide, 10 of padding on each side.
    const double titleWidth = sizeWithFont(title, UIFont::boldSystemFontOfSize(12), Size{1000, kSegmentHeight}).width;
    auto segment = std::make_shared<UISegmentedControl>(std::vector<std::string>{title},
                                                        Rect{0, 0, titleWidth + 2 * kSegmentPadding, kSegmentHeight});
    // A momentary segment does not stay selected, so each further tap counts as a new value change
    // and runs the action again.
    segment->setMomentary(true);
    segment->tintColor = tint;
    // The control's handler owns the action, and an empty one is skipped because calling it would
    // throw.
    segment->addTarget(nullptr, [action = std::move(action)](UIControl&) {
        if (action) action();
    }, UIControl::valueChanged);
    return std::make_shared<UIBarButtonItem>(segment);
}

}  // namespace quenta::UIBarButtonItem_Tint
