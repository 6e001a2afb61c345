/*
 * Offers a two-page picker of face pictures and passes the text of a tapped face to a delegate.
 * create() builds the scroll view, the page control and a button for each face. A button's tag
 * carries its face index, which the tap handler turns back into text through RQFaceData. The page
 * control and the scroll view keep each other in step through changePage() and
 * scrollViewDidScroll().
 */
#include "iPhone/UI/CustomUIkit/HVUIFaceView.h"

#include <cmath>

#include "iPhone/UI/CustomUIkit/RQFaceData.h"

namespace quenta {
namespace {

constexpr int kFacesPerRow = 7;
constexpr int kFirstPageFaces = 21;
constexpr double kFaceWidth = 45.7;
constexpr double kFaceHeight = 47;
constexpr double kFaceTop = 4;

}  // namespace

std::shared_ptr<HVUIFaceView> HVUIFaceView::create(Rect frame) {
    auto picker = std::make_shared<HVUIFaceView>(frame);
    // Done after construction because it calls shared_from_this(), which works only once a
    // shared_ptr owns the picker.
    picker->createPushFace();
    return picker;
}

HVUIFaceView::HVUIFaceView(Rect frame) : UIView(frame) {}

void HVUIFaceView::createPushFace() {
    const Rect box = bounds();
    setBackgroundColor(UIColor::white(1));
    myScrollView_ = std::make_shared<UIScrollView>(
        Rect{box.origin.x, kPageControlHeight, box.size.width, box.size.height - kPageControlHeight});
    myScrollView_->setPagingEnabled(true);
    // Two pages wide; a height of 1 is less than the view's own, so there is nothing to scroll
    // vertically.
    myScrollView_->setContentSize(Size{2 * box.size.width, 1});
    myScrollView_->setShowsHorizontalScrollIndicator(false);
    myScrollView_->setShowsVerticalScrollIndicator(false);
    myScrollView_->setDelegate(std::static_pointer_cast<HVUIFaceView>(shared_from_this()));

    myPageControl_ = std::make_shared<NewPageControl>(Rect{box.origin.x, 0, box.size.width, kPageControlHeight});
    myPageControl_->setBackgroundColor(std::nullopt);
    myPageControl_->setNumberOfPages(2);
    myPageControl_->setCurrentPage(0);
    myPageControl_->addTarget(this, [this](UIControl&) { changePage(); }, UIControl::valueChanged);
    myPageControl_->setImagePageStateNormal(UIImage::imageNamed("pageControlStateHighlighted.png"));
    myPageControl_->setImagePageStateHighlighted(UIImage::imageNamed("pageControlStateNormal.png"));

    createPages();
    addSubview(myPageControl_);
    addSubview(myScrollView_);
}

void HVUIFaceView::createPages() {
    // The first page takes faces 0 to 20, three rows of seven, and the second takes the rest from
    // 21. The call order matters, since a page's place follows from the pages already added.
    loadScrollViewWithPage(0, kFirstPageFaces);
    loadScrollViewWithPage(kFirstPageFaces, RQFaceData::kPickableFaceCount - kFirstPageFaces);
}

void HVUIFaceView::loadScrollViewWithPage(int firstFace, int count) {
    const Size size = myScrollView_->bounds().size;
    // The number of subviews serves as the page index: the first page lands at 0, the second one
    // width further right. Any other subview added before would shift the pages.
    const double x = size.width * static_cast<double>(myScrollView_->subviews().size());
    auto page = std::make_shared<UIView>(Rect{x, 0, size.width, size.height});
    page->setBackgroundColor(UIColor::white(1));
    const auto faces = RQFaceData::getInstance();
    for (int i = 0; i < count; ++i) {
        // Cells fill row by row: i = 9 gives column 2, row 1, so x = 91.4 and y = 47 + 4 = 51.
        auto button = std::make_shared<UIButton>(
            Rect{(i % kFacesPerRow) * kFaceWidth, (i / kFacesPerRow) * kFaceHeight + kFaceTop, kFaceWidth, kFaceHeight});
        // The index runs on across pages, so the second page's first button stands for face 21.
        // clickFaceBtn() subtracts the same base.
        button->setTag(kFirstFaceTag + firstFace + i);
        button->setImage(faces->getImageFromIndex(firstFace + i), UIControl::normal);
        // The buttons belong to the picker, so their actions may call it directly.
        button->addTarget(this, [this](UIControl& sender) { clickFaceBtn(static_cast<UIButton&>(sender)); },
                          UIControl::touchUpInside);
        page->addSubview(button);
    }
    myScrollView_->addSubview(page);
}

void HVUIFaceView::clickFaceBtn(const UIButton& button) {
    const auto delegate = delegate_.lock();
    const auto text = RQFaceData::getInstance()->getTextFromIndex(button.tag() - kFirstFaceTag);
    // Without a delegate, or for an index that has no text, the tap is ignored.
    if (!delegate || !text) return;
    delegate->insertMsgText(*text);
    delegate->refocusTextView();
}

void HVUIFaceView::changePage() {
    const Size size = myScrollView_->frame().size;
    myScrollView_->scrollRectToVisible(
        Rect{size.width * myPageControl_->currentPage(), 0, size.width, size.height}, true);
}

void HVUIFaceView::scrollViewDidScroll(UIScrollView& scrollView) {
    const double width = scrollView.frame().size.width;
    // A view with no width yet would cause a division by zero below.
    if (width <= 0) return;
    // The page changes at the halfway point. With a width of 320, offset 159 gives floor(-0.003) +
    // 1 = 0 and offset 160 gives floor(0) + 1 = 1.
    myPageControl_->setCurrentPage(static_cast<int>(std::floor((scrollView.contentOffset().x - width / 2) / width)) + 1);
}

}  // namespace quenta
