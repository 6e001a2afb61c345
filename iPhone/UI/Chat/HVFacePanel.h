#pragma once

#include <functional>
#include <memory>

#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIScrollView.h"
#include "Platform/UIKit/UIView.h"

namespace quenta {

class NewPageControl;

// The panel that rises under a conversation's input bar instead of the keyboard: two pages of
// faces (21 and 19 of the face table, tagged 1001 on) under a page control, and along the bottom
// the four buttons that attach a picture from the library (98), a photo from the camera (99), a
// document (96, "文档") or a place (97, "位置"). It says which button was pressed; its owner
// places it. Main thread only.
class HVFacePanel : public UIView {
public:
    static constexpr double kHeight = 216;
    static constexpr int kFirstFaceTag = 1001;
    static constexpr int kLastFaceTag = 1089;
    static constexpr int kDocumentSource = 96;
    static constexpr int kPlaceSource = 97;
    static constexpr int kLibrarySource = 98;
    static constexpr int kCameraSource = 99;

    // A panel as wide as `width`, down at `top` (the bottom of its owner's view).
    static std::shared_ptr<HVFacePanel> create(double width, double top);
    explicit HVFacePanel(const Rect& frame);

    // A face button (its tag names the face) and an attachment button (its tag names the source).
    std::function<void(UIButton&)> onFace;
    std::function<void(UIButton&)> onSource;

    const std::shared_ptr<UIScrollView>& scrollView() const { return scrollView_; }
    const std::shared_ptr<NewPageControl>& pageControl() const { return pageControl_; }
    // Scrolls, animated, to the page the page control shows.
    void changePage();
    // The page control follows the pages' scrolling.
    void followPage();

private:
    void build();
    std::shared_ptr<UIScrollView> scrollView_;
    std::shared_ptr<NewPageControl> pageControl_;
    std::shared_ptr<UIScrollViewDelegate> pages_;
};

}  // namespace quenta
