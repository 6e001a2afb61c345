#pragma once

#include <optional>
#include <string>
#include <vector>

#include "Platform/UIKit/UIColor.h"
#include "Platform/UIKit/UIControl.h"

namespace quenta {

// A row of equally wide segments, each with a title; a tap selects the segment under the finger
// and sends valueChanged once when the selection changes (every tap when momentary, which keeps
// no selection shown). Setting the selection in code sends nothing.
class UISegmentedControl : public UIControl {
public:
    static constexpr int kNoSegment = -1;

    explicit UISegmentedControl(std::vector<std::string> items, Rect frame = {});

    int numberOfSegments() const { return static_cast<int>(titles_.size()); }
    // Empty for an index outside the segments.
    std::string titleForSegmentAtIndex(int index) const;
    void setTitleForSegmentAtIndex(std::string title, int index);  // ignored outside the segments
    int selectedSegmentIndex() const { return selected_; }
    void setSelectedSegmentIndex(int index);  // kNoSegment for anything outside the segments
    bool isMomentary() const { return momentary_; }
    void setMomentary(bool momentary) { momentary_ = momentary; }
    // The colour the segments are tinted with; none: the platform's own look.
    std::optional<UIColor> tintColor;
    // The segment under a point of the control; kNoSegment outside it.
    int segmentAtPoint(Point point) const;

protected:
    void endTracking(const UITouch& touch) override;
    // A rounded frame of segments with lines between them; the selected one filled, the titles
    // centred.
    void drawContent(Canvas& canvas) const override;

private:
    bool holds(int index) const { return index >= 0 && index < numberOfSegments(); }

    std::vector<std::string> titles_;
    int selected_ = kNoSegment;
    bool momentary_ = false;
};

}  // namespace quenta
