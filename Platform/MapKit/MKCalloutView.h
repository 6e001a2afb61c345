#pragma once

#include <memory>

#include "Platform/UIKit/UIView.h"

namespace quenta {

class MKAnnotationView;
class UILabel;

// The bubble over a selected annotation: its title and subtitle between the annotation view's
// accessory views, which it holds while shown. The map places it and rebuilds it on changes.
class MKCalloutView : public UIView {
public:
    static constexpr double kMaxTextWidth = 200;
    static constexpr double kMinTextWidth = 60;
    static constexpr double kPadding = 7;
    static constexpr double kArrowHeight = 10;

    // Made with make(): its labels join it once it is shared.
    static std::shared_ptr<MKCalloutView> make();
    MKCalloutView();

    const std::shared_ptr<UILabel>& titleLabel() const { return title_; }
    const std::shared_ptr<UILabel>& subtitleLabel() const { return subtitle_; }
    // Takes the texts and accessories of the view and sizes itself; its arrow points at `tip`
    // (in the superview's coordinates).
    void show(const MKAnnotationView& view, Point tip);
    // Gives the accessory views back (they belong to their annotation view).
    void clear();

protected:
    void drawContent(Canvas& canvas) const override;

private:
    std::shared_ptr<UILabel> title_;
    std::shared_ptr<UILabel> subtitle_;
    std::shared_ptr<UIView> left_;
    std::shared_ptr<UIView> right_;
};

}  // namespace quenta
