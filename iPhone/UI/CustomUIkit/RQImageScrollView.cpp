/*
 * Turns a scroll view into a picture page, with one image control as both its content and its zoom
 * target. The view is its own scroll delegate, so the zoom callbacks land on this same object. A
 * first tap only arms a timer on the main run loop; a second tap that comes in time cancels the
 * timer and zooms instead. The picture setters forward to the image control, which does the
 * loading.
 */
#include "iPhone/UI/CustomUIkit/RQImageScrollView.h"

#include <algorithm>

#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Foundation/RunLoop.h"
#include "Platform/UIKit/SecondsDuration.h"
#include "Platform/UIKit/UITouch.h"
#include "iPhone/UI/CustomUIkit/HVUIImageControl.h"

namespace quenta {

namespace {
constexpr int kFullPicture = 1;
constexpr int kWhiteSpinner = 1;
constexpr double kSpringBackMaximum = 3;
constexpr double kDoubleTapZoom = 2;
}  // namespace

std::shared_ptr<RQImageScrollView> RQImageScrollView::initWithFrame(Rect frame) {
    std::shared_ptr<RQImageScrollView> view(new RQImageScrollView(frame));
    // build calls shared_from_this, which works only once a shared_ptr owns the view, so it can't
    // run in the constructor.
    view->build();
    return view;
}

void RQImageScrollView::build() {
    setDelegate(std::static_pointer_cast<RQImageScrollView>(shared_from_this()));
    setMinimumZoomScale(kMinimumZoom);
    setMaximumZoomScale(kMaximumZoom);
    setShowsHorizontalScrollIndicator(false);
    setShowsVerticalScrollIndicator(false);
    setBackgroundColor(UIColor::rgba(0, 0, 0));
    imageControl_ = HVUIImageControl::initWithFrameAndImageType({{0, 0}, bounds().size}, kFullPicture);
    imageControl_->setSpinnerStyle(kWhiteSpinner);
    imageControl_->setForceOrgImge(true);
    imageControl_->setDisableWhenExist(true);
    imageControl_->imageView()->setContentMode(UIViewContentMode::scaleAspectFit);
    addSubview(imageControl_);
}

RQImageScrollView::~RQImageScrollView() { RunLoop::main().cancel(pendingSingleTap_); }

void RQImageScrollView::setImage(std::shared_ptr<UIImage> image) { imageControl_->setImage(std::move(image)); }

void RQImageScrollView::setFileName(const std::filesystem::path& fileName) { imageControl_->setFileName(fileName.string()); }

void RQImageScrollView::setResourceID(const std::string& resourceID) { imageControl_->setResourceID(resourceID); }

std::shared_ptr<UIImage> RQImageScrollView::getCurrImage() const {
    return imageControl_->loadFailed() ? nullptr : imageControl_->getImage();  // never the failure picture
}

std::shared_ptr<UIView> RQImageScrollView::viewForZoomingInScrollView(UIScrollView&) { return imageControl_; }

void RQImageScrollView::scrollViewDidEndZooming(UIScrollView&, const std::shared_ptr<UIView>&, double scale) {
    // With the zoom limits at 0.5 and 2.5, a pinch let go at 0.7 settles at 1 and one at 2.2
    // stays, since the cap of 3 lies above the maximum.
    const double settled = std::clamp(scale, 1.0, kSpringBackMaximum);
    animateWithDuration(kZoomAnimation, 0, animationNone, [&] { setZoomScale(settled); });
}

void RQImageScrollView::touchesBegan(const UITouch& touch) {
    if (touch.tapCount() == 1) {
        RunLoop::main().cancel(pendingSingleTap_);
        // The timer holds the view weakly, so a waiting tap does not keep a closed view alive.
        std::weak_ptr<RQImageScrollView> weak = std::static_pointer_cast<RQImageScrollView>(shared_from_this());
        pendingSingleTap_ = RunLoop::main().postAfter(secondsDuration(kSingleTapDelay), [weak] {
            if (auto self = weak.lock()) self->singleTag();
        });
    } else if (touch.tapCount() == 2) {
        RunLoop::main().cancel(pendingSingleTap_);
        pendingSingleTap_ = 0;
        doubleTag();
    }
}

void RQImageScrollView::singleTag() {
    pendingSingleTap_ = 0;
    NotificationCenter::defaultCenter().post(Notification(kShowNotification, {}, {}));
}

void RQImageScrollView::doubleTag() {
    // Only a scale of exactly 1 zooms in; a view pinched to 1.5 goes back to 1.
    const double target = zoomScale() == 1 ? kDoubleTapZoom : 1;
    animateWithDuration(kZoomAnimation, 0, animationNone, [&] { setZoomScale(target); });
}

}  // namespace quenta
