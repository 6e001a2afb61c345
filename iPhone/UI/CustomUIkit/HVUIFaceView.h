#pragma once

#include <memory>

#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIScrollView.h"
#include "iPhone/UI/CustomUIkit/HVUIFaceViewDelegate.h"
#include "iPhone/UI/CustomUIkit/NewPageControl.h"

namespace quenta {

// The face keyboard: two pages of face buttons (21 on the first, 19 on the second: the first 40
// faces of the face table, tags 1001 to 1040) that the user swipes between, under a page
// indicator. A tap hands the face's text to the delegate. Main thread only.
class HVUIFaceView : public UIView, public UIScrollViewDelegate {
public:
    static constexpr int kFirstFaceTag = 1001;
    static constexpr double kPageControlHeight = 28;

    static std::shared_ptr<HVUIFaceView> create(Rect frame);
    explicit HVUIFaceView(Rect frame);

    std::shared_ptr<HVUIFaceViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<HVUIFaceViewDelegate> delegate) { delegate_ = std::move(delegate); }

    void clickFaceBtn(const UIButton& button);
    void changePage();
    void scrollViewDidScroll(UIScrollView& scrollView) override;

    const std::shared_ptr<NewPageControl>& myPageControl() const { return myPageControl_; }
    const std::shared_ptr<UIScrollView>& myScrollView() const { return myScrollView_; }

private:
    void createPushFace();
    void createPages();
    // A page of faces from `firstFace`, `count` of them, placed after the pages already made.
    void loadScrollViewWithPage(int firstFace, int count);

    std::weak_ptr<HVUIFaceViewDelegate> delegate_;
    std::shared_ptr<NewPageControl> myPageControl_;
    std::shared_ptr<UIScrollView> myScrollView_;
};

}  // namespace quenta
