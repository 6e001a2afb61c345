/*
 * Carries one picture from its source to a delegate as JPEG bytes, then closes the screen. The
 * last setter called decides which source is shown, and it may be called before or after the view
 * loads. The bottom button goes straight to quickSend; the bar button opens a sheet whose answer
 * arrives in clickedButtonAtIndex. Both ways take the current image from imgScrollView_, so they
 * need viewDidLoad to have run, and both end in deliver.
 */
#include "iPhone/UI/Chat/HVImageProcessController.h"

#include "Core/Utils/ImageHelper.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/UIKit/UIActionSheet.h"
#include "Platform/UIKit/UIBarButtonItem.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UINavigationController.h"
#include "Platform/UIKit/UINavigationItem.h"
#include "Platform/UIKit/UIWindow.h"
#include "iPhone/UI/CustomUIkit/RQImageScrollView.h"

namespace quenta {

namespace {

constexpr const char* kImageProductName = "Quenta";
constexpr double kShowAnimation = 0.4;
constexpr Rect kSendButtonFrame{{130, 5}, {60, 29}};
constexpr Size kMoreButtonSize{44, 32};
constexpr double kFullQuality = 1.0;

}  // namespace

// Registrations are keyed by this object's address, so they must go before the address becomes
// invalid.
HVImageProcessController::~HVImageProcessController() { NotificationCenter::defaultCenter().removeObserver(this); }

void HVImageProcessController::setImage(std::shared_ptr<UIImage> image) {
    image_ = std::move(image);
    resourceType_ = ResourceType::image;
    // Before viewDidLoad there is no scroll view and the setter only records the source;
    // viewDidLoad then shows it. Afterwards the picture is replaced at once.
    if (imgScrollView_) showSource();
}

void HVImageProcessController::setImgFileName(const std::string& fileName) {
    imgFileName_ = fileName;
    resourceType_ = ResourceType::fileName;
    if (imgScrollView_) showSource();
}

void HVImageProcessController::setImgResourceID(const std::string& resourceID) {
    imgResourceID_ = resourceID;
    resourceType_ = ResourceType::resourceID;
    if (imgScrollView_) showSource();
}

// Needs imgScrollView_, which the callers check or have just made. Values left by earlier setters
// stay stored but are not read.
void HVImageProcessController::showSource() {
    switch (resourceType_) {
        case ResourceType::image: imgScrollView_->setImage(image_); break;
        case ResourceType::fileName: imgScrollView_->setFileName(imgFileName_); break;
        case ResourceType::resourceID: imgScrollView_->setResourceID(imgResourceID_); break;
    }
}

void HVImageProcessController::viewDidLoad() {
    const auto root = view();
    root->setBackgroundColor(UIColor::rgba(0, 0, 0));
    setTitle(std::string(kImageProductName) + "图片");
    // The back button belongs to this controller's own navigation item, so a strong pointer in its
    // block would keep the controller alive through itself.
    std::weak_ptr<HVImageProcessController> weak = std::static_pointer_cast<HVImageProcessController>(shared_from_this());

    moreButton_ = std::make_shared<UIButton>(Rect{{0, 0}, kMoreButtonSize});
    moreButton_->setImage(UIImage::imageNamed("top_btn_datted"), UIControl::normal);
    moreButton_->setImage(UIImage::imageNamed("top_btn_datted_hold"), UIControl::highlighted);
    moreButton_->setEnabled(true);
    moreButton_->addTarget(this, [this](UIControl&) { saveImage(); }, UIControl::touchUpInside);
    navigationItem().setRightBarButtonItem(std::make_shared<UIBarButtonItem>(moreButton_));
    navigationItem().setLeftBarButtonItem(std::make_shared<UIBarButtonItem>("返回", UIBarButtonItem::Style::bordered, [weak] {
        if (const auto self = weak.lock()) self->popRootViewController();
    }));

    const Size size = root->bounds().size;
    // Picture and bar share the height: of 460 points the picture takes 421 and the bar starts at
    // 421. On a resize the masks stretch the picture and keep the bar at the bottom with its
    // height unchanged.
    imgScrollView_ = RQImageScrollView::initWithFrame({{0, 0}, {size.width, size.height - kBottomBarHeight}});
    imgScrollView_->setAutoresizingMask(UIView::flexibleWidth | UIView::flexibleHeight);
    showSource();
    root->addSubview(imgScrollView_);

    auto bottomBar = std::make_shared<UIImageView>(UIImage::imageNamed("icon_imgSend_line.png"));
    bottomBar->setFrame({{0, size.height - kBottomBarHeight}, {size.width, kBottomBarHeight}});
    bottomBar->setAlpha(0.7);
    // Image views ignore touches by default, and the send button inside would then get no taps.
    bottomBar->setUserInteractionEnabled(true);
    bottomBar->setAutoresizingMask(UIView::flexibleTopMargin | UIView::flexibleWidth);
    sendButton_ = std::make_shared<UIButton>(kSendButtonFrame);
    sendButton_->setBackgroundImage(UIImage::imageNamed("icon_imgSend_btn.png"), UIControl::normal);
    sendButton_->setTitle("发送", UIControl::normal);
    sendButton_->titleLabel()->setFont(UIFont::systemFontOfSize(13));
    sendButton_->addTarget(this, [this](UIControl&) { quickSend(); }, UIControl::touchUpInside);
    bottomBar->addSubview(sendButton_);
    root->addSubview(bottomBar);

    // A tap on the picture changes nothing here.
    NotificationCenter::defaultCenter().removeObserver(this, kShowNotification);
    NotificationCenter::defaultCenter().addObserver(this, kShowNotification, [](const Notification&) {
        UIView::animateWithDuration(kShowAnimation, 0, UIView::curveEaseInOut, [] {});
    });
}

void HVImageProcessController::saveImage() {
    // The order of the titles fixes the indexes read in clickedButtonAtIndex: 0 is the full
    // picture, 1 the reduced one. Change both places together.
    auto sheet = std::make_shared<UIActionSheet>(
        "", std::static_pointer_cast<HVImageProcessController>(shared_from_this()), kCancelTitle, std::nullopt,
        std::vector<std::string>{kFullTitle, kReducedTitle});
    const auto windows = UIWindow::windows();
    sheet->showInView(windows.empty() ? view() : windows.front());
}

void HVImageProcessController::clickedButtonAtIndex(UIActionSheet&, int32_t index) {
    if (index == 0) {
        const auto image = imgScrollView_->getCurrImage();
        // Without a current image the bytes are empty; deliver then reports nothing but still
        // closes the screen.
        deliver(image ? image->jpegData(kFullQuality) : Bytes{});
    } else if (index == 1) {
        quickSend();
    }
}

void HVImageProcessController::quickSend() {
    deliver(ImageHelper::imageDataEx(imgScrollView_->getCurrImage(), kReducedWidth, kReducedHeight));
}

void HVImageProcessController::deliver(const Bytes& jpeg) {
    // The callback or the pop may drop the last other owner, and members are still used after the
    // callback, so this reference holds the controller until the end.
    const auto keep = shared_from_this();
    if (const auto owner = delegate_.lock(); owner && owner->didWithImageResult && !jpeg.empty()) owner->didWithImageResult(jpeg);
    popRootViewController();
}

// Takes off one screen, the top one, and does nothing outside a navigation controller.
void HVImageProcessController::popRootViewController() {
    if (const auto navigation = navigationController()) navigation->popViewControllerAnimated(true);
}

}  // namespace quenta
