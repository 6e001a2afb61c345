/*
 * Fills the view with one bundled picture that grows and shrinks with it, under a title set when
 * the view loads.
 */
#include "iPhone/UI/Login/HVUILoginFailedController.h"

#include "Platform/UIKit/UIImageView.h"

namespace quenta {

void HVUILoginFailedController::viewDidLoad() {
    setTitle("网络异常");
    auto picture = std::make_shared<UIImageView>(view()->bounds());
    picture->setImage(UIImage::imageNamed("toptips_detail"));
    picture->setAutoresizingMask(UIView::flexibleWidth | UIView::flexibleHeight);
    view()->addSubview(picture);
}

}  // namespace quenta
