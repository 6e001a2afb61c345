#pragma once

#include "Platform/UIKit/UIControl.h"

namespace quenta {

// A row of dots, one per page, the current page's marked. Each dot is a UIImageView subview (in
// page order), so a page control can give the dots images of its own. A tap right of the current
// dot's centre goes one page on, left of it one page back, sending valueChanged when the page
// changes.
class UIPageControl : public UIControl {
public:
    static constexpr double kDotSize = 7;
    static constexpr double kDotSpacing = 16;  // from one dot's centre to the next

    using UIControl::UIControl;

    int numberOfPages() const { return numberOfPages_; }
    void setNumberOfPages(int pages);  // negative reads as 0; the current page stays inside
    int currentPage() const { return currentPage_; }
    // Kept between 0 and the last page.
    virtual void setCurrentPage(int page);
    bool hidesForSinglePage() const { return hidesForSinglePage_; }
    void setHidesForSinglePage(bool hides);

    void layoutSubviews() override;

protected:
    void endTracking(const UITouch& touch) override;
    // A round dot under each dot view without an image of its own, the current page's darker.
    void drawContent(Canvas& canvas) const override;

private:
    void updateVisibility();
    // Dots are centred as a row in the bounds.
    double dotCentreX(int page) const;

    int numberOfPages_ = 0;
    int currentPage_ = 0;
    bool hidesForSinglePage_ = false;
};

}  // namespace quenta
