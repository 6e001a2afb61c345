/*
 * Shows one picture full screen, under a navigation bar that can be faded away. The source setters
 * may run before or after the view is loaded: they record the value and its kind, and showSource
 * passes the recorded one to the scroll view once that exists. Taps in the scroll view arrive as a
 * notification on the default centre and flip the bar. The buttons, the key command and the
 * album's answer reach the controller through weak pointers, so none of them keeps it alive.
 */
#include "iPhone/UI/CustomUIkit/RQImageScrollViewController.h"

#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/UIKit/PhotoAlbum.h"
#include "Platform/UIKit/UIAlertView.h"
#include "Platform/UIKit/UIApplication.h"
#include "Platform/UIKit/UIKeyCommand.h"
#include "Platform/UIKit/UINavigationBar.h"
#include "Platform/UIKit/UINavigationController.h"
#include "Platform/UIKit/UINavigationItem.h"
#include "iPhone/UI/CustomUIkit/RQImageScrollView.h"

namespace quenta {

namespace {
constexpr const char* kSavedTitle = "图片已成功存入本地相册";
constexpr const char* kNotSavedTitle = "图片保存失败";
constexpr const char* kOkButton = "好的";

// The viewer's page: takes the Escape key as "返回".
class ViewerPage final : public UIView {
public:
    // The page keeps the callback for its whole life, so it must not own the page's controller.
    explicit ViewerPage(std::function<void()> leave)
        : UIView(UIApplication::sharedApplication().applicationFrame()), leave_(std::move(leave)) {
        setAutoresizingMask(flexibleWidth | flexibleHeight);
    }
    std::vector<UIKeyCommand> keyCommands() const override {
        return {UIKeyCommand{std::string(UIKeyCommand::inputEscape), UIKeyCommand::none, leave_}};
    }

private:
    std::function<void()> leave_;
};
}  // namespace

// The observer is registered under the raw this pointer, so the registration has to go before the
// object does.
RQImageScrollViewController::~RQImageScrollViewController() { NotificationCenter::defaultCenter().removeObserver(this); }

void RQImageScrollViewController::presentResource(UIViewController& owner, const std::string& resourceID) {
    auto viewer = std::make_shared<RQImageScrollViewController>();
    // The view is not loaded yet, so this only records the id; viewDidLoad shows it.
    viewer->setImgResourceID(resourceID);
    owner.presentModalViewController(std::make_shared<UINavigationController>(viewer), true);
}

void RQImageScrollViewController::setImgResourceID(const std::string& resourceID) {
    imgResourceID_ = resourceID;
    source_ = Source::resource;
    if (scrollView_) showSource();
}

void RQImageScrollViewController::setImgFileName(const std::string& fileName) {
    imgFileName_ = fileName;
    source_ = Source::file;
    if (scrollView_) showSource();
}

void RQImageScrollViewController::setImage(std::shared_ptr<UIImage> image) {
    image_ = std::move(image);
    source_ = Source::picture;
    if (scrollView_) showSource();
}

void RQImageScrollViewController::showSource() {
    switch (source_) {
        case Source::resource:
            scrollView_->setResourceID(imgResourceID_);
            break;
        case Source::file:
            scrollView_->setFileName(imgFileName_);
            break;
        case Source::picture:
            scrollView_->setImage(image_);
            break;
    }
}

void RQImageScrollViewController::loadView() {
    // The controller owns the page and the page owns this callback; a strong pointer here would
    // form a cycle and neither would be freed.
    setView(std::make_shared<ViewerPage>([weak = weak_from_this()] {
        if (const auto self = std::static_pointer_cast<RQImageScrollViewController>(weak.lock())) self->popRootViewController();
    }));
}

void RQImageScrollViewController::viewDidLoad() {
    if (const auto navigation = navigationController()) {
        navigation->navigationBar()->setBarStyle(UINavigationBar::Style::blackTranslucent);
    }
    view()->setBackgroundColor(UIColor::rgba(0, 0, 0));
    setTitle("Quenta图片");
    std::weak_ptr<RQImageScrollViewController> weak =
        std::static_pointer_cast<RQImageScrollViewController>(shared_from_this());
    saveButton_ = std::make_shared<UIBarButtonItem>("保存到相册", UIBarButtonItem::Style::bordered, [weak] {
        if (auto self = weak.lock()) self->saveImage();
    });
    navigationItem().setRightBarButtonItem(saveButton_);
    navigationItem().setLeftBarButtonItem(std::make_shared<UIBarButtonItem>("返回", UIBarButtonItem::Style::bordered, [weak] {
        if (auto self = weak.lock()) self->popRootViewController();
    }));
    scrollView_ = RQImageScrollView::initWithFrame(kPictureFrame);
    // The scroll view must exist by now; a source set before loading reaches it here.
    showSource();
    view()->addSubview(scrollView_);
    barHidden_ = false;
    NotificationCenter::defaultCenter().removeObserver(this, kShowNotification);  // a view loaded again
    // With two registrations one tap would run showBar twice, and the bar would end up as it was.
    NotificationCenter::defaultCenter().addObserver(this, kShowNotification, [weak](const Notification&) {
        if (auto self = weak.lock()) self->showBar();
    });
}

void RQImageScrollViewController::viewDidAppear(bool animated) {
    UIViewController::viewDidAppear(animated);
    // Keys go to the viewer from now on, not to the screen beneath it.
    view()->becomeFirstResponder();
}

void RQImageScrollViewController::viewWillDisappear(bool animated) {
    view()->resignFirstResponder();
    UIViewController::viewWillDisappear(animated);
}

// The flag flips before the navigation check, so it changes even without a bar. On the first tap
// barHidden_ is false, so show is false, the flag turns true and the bar fades to alpha 0; the
// next tap brings it back to 1.
void RQImageScrollViewController::showBar() {
    const auto navigation = navigationController();
    const bool show = barHidden_;
    barHidden_ = !barHidden_;
    if (!navigation) return;
    UIView::animateWithDuration(kBarAnimation, 0, UIView::curveEaseInOut,
                                [&] { navigation->navigationBar()->setAlpha(show ? 1 : 0); });
}

void RQImageScrollViewController::saveImage() {
    // Stays disabled until the album answers, so a second tap can't start another save meanwhile.
    saveButton_->setEnabled(false);
    std::weak_ptr<RQImageScrollViewController> weak =
        std::static_pointer_cast<RQImageScrollViewController>(shared_from_this());
    PhotoAlbum::save(scrollView_->getCurrImage(), [weak](const std::optional<std::string>& failure) {
        // An empty failure means the picture was saved.
        if (auto self = weak.lock()) self->didFinishSaving(!failure);
    });
}

void RQImageScrollViewController::didFinishSaving(bool saved) {
    saveButton_->setEnabled(true);
    auto alert = std::make_shared<UIAlertView>(saved ? kSavedTitle : kNotSavedTitle, "",
                                               std::weak_ptr<UIAlertViewDelegate>(), kOkButton,
                                               std::vector<std::string>{});
    alert->show();
}

// Closes the whole modal presentation; nothing is popped from the navigation stack.
void RQImageScrollViewController::popRootViewController() { dismissViewControllerAnimated(true); }

}  // namespace quenta
