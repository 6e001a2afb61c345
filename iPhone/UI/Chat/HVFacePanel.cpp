/*
 * Turns taps on two sheets of face buttons and a row of attachment buttons into calls of onFace
 * and onSource, handing over the pressed button so that its tag tells which one it was. create
 * constructs the panel and then runs build, which makes the subviews and connects their handlers.
 * The page control and the scrolling steer each other: a change of the control runs changePage,
 * which scrolls the sheets, and the scrolling comes back through FacePages to followPage, which
 * writes the page into the control.
 */
#include "iPhone/UI/Chat/HVFacePanel.h"

#include <cmath>

#include "Platform/UIKit/UIImage.h"
#include "iPhone/UI/Base/Palette.h"
#include "iPhone/UI/CustomUIkit/NewPageControl.h"
#include "iPhone/UI/CustomUIkit/RQFaceData.h"

namespace quenta {

namespace {
constexpr int kFacesOnFirstPage = 21;
constexpr int kFacesOffered = 40;
constexpr int kPanelFacesPerRow = 7;
// Seven faces across take 319.9 points, just inside a panel 320 wide.
constexpr double kPanelFaceWidth = 45.7;
constexpr double kFaceRowHeight = 38;
constexpr double kPageControlHeight = 24;
constexpr double kPagesHeight = 192;
constexpr double kTitleGap = 4;
const UIColor kFaceTabTitleColour = Palette::rgb(86, 92, 101);

// Sets the button's title in small grey type centred under its picture, where it reads on the
// white panel: the button's own layout would put white type beside the picture.
void placeTitleUnderPicture(UIButton& button) {
    button.setTitleColor(kFaceTabTitleColour, UIControl::normal);
    // The font has to be set before the title is measured below, or the insets would be worked out
    // for type of another size.
    button.titleLabel()->setFont(UIFont::systemFontOfSize(11));
    const auto image = button.imageForState(UIControl::normal);
    const Size picture = image ? image->size() : Size{};
    const Size title = button.titleLabel()->sizeThatFits({});
    // The picture rises by half the title's line and the title sinks by half the picture, so the
    // two stand centred one above the other.
    const double rise = (title.height + kTitleGap) / 2, sink = (picture.height + kTitleGap) / 2;
    // Opposite signs at top and bottom move a part without changing its height. With a title 14
    // high and a picture 30 high, the picture rises by 9 and the title sinks by 17.
    button.setImageEdgeInsets({-rise, 0, rise, -title.width});
    button.setTitleEdgeInsets({sink, -picture.width, -sink, 0});
}

// Passes the face pages' scrolling to the panel.
class FacePages : public UIScrollViewDelegate {
public:
    explicit FacePages(HVFacePanel& panel) : panel_(panel) {}
    void scrollViewDidScroll(UIScrollView&) override { panel_.followPage(); }

private:
    // A plain reference suffices: the panel owns this object through pages_, and a shared pointer
    // back would keep both alive for good.
    HVFacePanel& panel_;
};
}  // namespace

std::shared_ptr<HVFacePanel> HVFacePanel::create(double width, double top) {
    auto panel = std::make_shared<HVFacePanel>(Rect{0, top, width, kHeight});
    // Until build has run, scrollView_ and pageControl_ are null, and changePage and followPage
    // dereference them unchecked.
    panel->build();
    return panel;
}

HVFacePanel::HVFacePanel(const Rect& frame) : UIView(frame) {}

void HVFacePanel::build() {
    setBackgroundColor(UIColor::white(1));
    setAutoresizingMask(UIView::flexibleWidth | UIView::flexibleTopMargin);
    const double width = frame().size.width;
    pages_ = std::make_shared<FacePages>(*this);
    scrollView_ = std::make_shared<UIScrollView>(Rect{0, kPageControlHeight, width, kPagesHeight});
    scrollView_->setPagingEnabled(true);
    // Two pages wide, matching the page control's count and the loop below; a height of 1 leaves
    // nothing to scroll vertically.
    scrollView_->setContentSize({2 * width, 1});
    scrollView_->setShowsHorizontalScrollIndicator(false);
    scrollView_->setShowsVerticalScrollIndicator(false);
    scrollView_->setDelegate(pages_);
    pageControl_ = std::make_shared<NewPageControl>(Rect{0, 0, width, kPageControlHeight});
    pageControl_->setBackgroundColor(std::nullopt);
    pageControl_->setNumberOfPages(2);
    pageControl_->setCurrentPage(0);
    // The crossed names: the "normal" image marks the current page.
    pageControl_->setImagePageStateNormal(UIImage::imageNamed("pageControlStateHighlighted.png"));
    pageControl_->setImagePageStateHighlighted(UIImage::imageNamed("pageControlStateNormal.png"));
    pageControl_->addTarget(this, [this](UIControl&) { changePage(); }, UIControl::valueChanged);

    const auto faces = RQFaceData::getInstance();
    for (int page = 0; page < 2; ++page) {
        auto sheet = std::make_shared<UIView>(Rect{width * page, 0, width, kPagesHeight});
        sheet->setBackgroundColor(UIColor::white(1));
        const int first = page == 0 ? 0 : kFacesOnFirstPage;
        const int last = page == 0 ? kFacesOnFirstPage : kFacesOffered;
        for (int face = first; face < last; ++face) {
            // The position restarts on each page: face 31 has i = 10 on the second, so column 3
            // and row 1, at x 137.1 and y 32. The third row ends at 117 in the sheet, which is 141
            // in the panel, just above the attachment buttons at 142.
            const int i = face - first;
            auto button = std::make_shared<UIButton>(
                Rect{kPanelFaceWidth * (i % kPanelFacesPerRow), kFaceRowHeight * (i / kPanelFacesPerRow) - 6, kPanelFaceWidth, 47});
            button->setImage(faces->getImageFromIndex(face), UIControl::normal);
            button->setTag(kFirstFaceTag + face);
            button->addTarget(
                this,
                [this](UIControl& sender) {
                    // The callback is looked up at the tap, so the owner may set it after create;
                    // while it is empty the tap does nothing.
                    if (onFace) onFace(static_cast<UIButton&>(sender));
                },
                UIControl::touchUpInside);
            sheet->addSubview(button);
        }
        scrollView_->addSubview(sheet);
    }
    addSubview(pageControl_);
    addSubview(scrollView_);

    struct Source {
        double x;
        int tag;
        const char* title;
        const char* image;
        const char* held;
    };
    static constexpr Source kSources[] = {
        {0, kLibrarySource, nullptr, "buttonSelectPic.png", "buttonSelectPicHold.png"},
        {80, kCameraSource, nullptr, "buttonTakePhoto.png", "buttonTakePhotoHold.png"},
        {160, kDocumentSource, "文档", "buttonFold.png", "buttonFoldHold.png"},
        {240, kPlaceSource, "位置", "buttonPosition.png", "buttonPositionHold.png"}};
    // These buttons lie over the lower part of the scroll view, which reaches the panel's bottom
    // edge, so they must be added after it or the white sheets would cover them.
    for (const auto& source : kSources) {
        auto button = std::make_shared<UIButton>(Rect{source.x, 142, 80, 74});
        button->setTag(source.tag);
        button->setImage(UIImage::imageNamed(source.image), UIControl::normal);
        button->setImage(UIImage::imageNamed(source.held), UIControl::highlighted);
        if (source.title) {
            button->setTitle(source.title, UIControl::normal);
            placeTitleUnderPicture(*button);
        }
        button->addTarget(
            this,
            [this](UIControl& sender) {
                if (onSource) onSource(static_cast<UIButton&>(sender));
            },
            UIControl::touchUpInside);
        addSubview(button);
    }
}

void HVFacePanel::changePage() {
    const double width = scrollView_->frame().size.width;
    // The target is exactly one page in size, so the scroll ends on a page boundary. The page is
    // read before the scroll starts, since followPage rewrites it on the way.
    scrollView_->scrollRectToVisible(
        Rect{width * pageControl_->currentPage(), 0, width, scrollView_->frame().size.height}, true);
}

void HVFacePanel::followPage() {
    const double width = scrollView_->frame().size.width;
    // The page changes at the half-way point: at width 320, offset 159 gives 0 and offset 160
    // gives 1. floor matters below that point, where a plain cast would round -0.5 up to 0 and
    // report page 1 at offset 0.
    const int page = static_cast<int>(std::floor((scrollView_->contentOffset().x - width / 2) / width)) + 1;
    pageControl_->setCurrentPage(page);
}

}  // namespace quenta
