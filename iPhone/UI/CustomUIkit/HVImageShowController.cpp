/*
 * Shows one picture with a button to save it and one to go back. The factories decode the picture
 * and choose how it is scaled, and loadView() then places the image view and builds the bar
 * buttons. Saving reports its result in an alert.
 */
#include "iPhone/UI/CustomUIkit/HVImageShowController.h"

#include "Core/Utils/ModalAlert.h"
#include "Platform/UIKit/PhotoAlbum.h"
#include "Platform/UIKit/UINavigationController.h"
#include "Platform/UIKit/UINavigationItem.h"

namespace quenta {

namespace {
constexpr double kPictureWidth = 320;
}

HVImageShowController::HVImageShowController(std::shared_ptr<UIImage> image, UIViewContentMode mode)
    : imageView_(std::make_shared<UIImageView>(std::move(image))) {
    imageView_->setContentMode(mode);
}

std::shared_ptr<HVImageShowController> HVImageShowController::initWithFileName(const std::filesystem::path& fileName) {
    // The constructor is private, so make_shared cannot reach it and the object is created with
    // new.
    return std::shared_ptr<HVImageShowController>(new HVImageShowController(
        UIImage::imageWithContentsOfFile(fileName), UIViewContentMode::scaleAspectFill));
}

std::shared_ptr<HVImageShowController> HVImageShowController::initWithData(const Bytes& data) {
    return std::shared_ptr<HVImageShowController>(
        new HVImageShowController(UIImage::imageWithData(data), UIViewContentMode::scaleAspectFit));
}

void HVImageShowController::loadView() {
    UIViewController::loadView();
    view()->setBackgroundColor(UIColor::rgba(0, 0, 0));
    // The width is fixed at 320 points; only the height follows the view.
    imageView_->setFrame({{0, 0}, {kPictureWidth, view()->bounds().size.height}});
    view()->addSubview(imageView_);
    setTitle("Quenta短彩图片");
    // The controller owns the save button and, through it, the action, so a strong capture would
    // form a cycle and keep the controller alive.
    std::weak_ptr<HVImageShowController> weak = std::static_pointer_cast<HVImageShowController>(shared_from_this());
    saveButton_ = std::make_shared<UIBarButtonItem>("保存到相册", UIBarButtonItem::Style::bordered, [weak] {
        if (auto self = weak.lock()) self->saveImage();
    });
    navigationItem().setRightBarButtonItem(saveButton_);
    navigationItem().setLeftBarButtonItem(std::make_shared<UIBarButtonItem>("返回", UIBarButtonItem::Style::plain, [weak] {
        if (auto self = weak.lock()) self->backToPrevious();
    }));
}

void HVImageShowController::saveImage() {
    // Disabled before the save starts, so that a second tap cannot store the picture twice.
    saveButton_->setEnabled(false);
    // The callback captures nothing of the controller, so the result is announced even if the user
    // has gone back meanwhile. A value in failure means the save failed; its text is not shown.
    PhotoAlbum::save(imageView_->image(), [](const std::optional<std::string>& failure) {
        ModalAlert::say(failure ? "图片保存失败" : "已保存到相册");
    });
}

void HVImageShowController::backToPrevious() {
    // Does nothing when the controller is not on a navigation stack.
    if (const auto navigation = navigationController()) navigation->popViewControllerAnimated(true);
}

}  // namespace quenta
