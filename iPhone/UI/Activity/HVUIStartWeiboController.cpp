/*
 * Runs the compose screen for a group post. viewDidLoad lays out the bar buttons, the text
 * composer with its five tools and a drop-down menu, and registers for the answer to a post.
 * Sending turns the input into one record, hands it to a background queue and leaves the send
 * button disabled; the answer arrives as a notification, which enables the button again and then
 * either reports a failure or closes the screen. The button's enabled state is therefore the
 * shared mark of a post under way, just as the arrow button's selected state is the record of
 * whether the menu is open.
 */
#include "iPhone/UI/Activity/HVUIStartWeiboController.h"

#include "Core/Business/HVWeiboRequest.h"
#include "Core/Model/HVModelMessage.h"
#include "Core/Utils/CoreUtils.h"
#include "Core/Utils/HVNotificationCenter.h"
#include "Core/Utils/HVSettings.h"
#include "Core/Utils/ImageHelper.h"
#include "Core/Utils/Outcome.h"
#include "Platform/Foundation/DispatchQueue.h"
#include "Platform/UIKit/UIBarButtonItem.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIImagePickerController.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UINavigationController.h"
#include "iPhone/UI/Activity/ActivityAnswers.h"
#include "iPhone/UI/Activity/HVUIStartActivityViewController.h"
#include "iPhone/UI/Activity/HVUIStartSurveyController.h"
#include "iPhone/UI/CustomUIkit/BackButtonItem.h"
#include "iPhone/UI/CustomUIkit/HVUIFileControl.h"
#include "iPhone/UI/CustomUIkit/HVWaitingView.h"
#include "iPhone/UI/Shared/ActivityViews.h"
#include "iPhone/UI/Activity/HVUIActivityRichTextView.h"
#include "iPhone/UI/Shared/ScreenNavigation.h"

namespace quenta {

namespace {
constexpr const char* kBlankWeiboText = "微博内容不能为空！";
// These three choose what HVUIStartActivityViewController composes; a survey has a controller of
// its own and so no number here.
constexpr int32_t kNoticeType = 1;
constexpr int32_t kActivityType = 2;
constexpr int32_t kVoteType = 3;
// This value goes into the record's flags and the next one into its state; they are equal but not
// interchangeable.
constexpr int64_t kWeiboSentByUser = 1;
constexpr int64_t kWeiboSending = 1;
constexpr double kWeiboPictureWidth = 320;
constexpr double kPictureHeight = 480;
}  // namespace

HVUIStartWeiboController::HVUIStartWeiboController() = default;

// The observer registered in viewDidLoad captures a bare this, so the registration has to end with
// the object.
HVUIStartWeiboController::~HVUIStartWeiboController() { HVNotificationCenter::removeObserver(this); }

// The screen must already be owned by a shared_ptr, because shared_from_this is called here and in
// both build methods; this work could not sit in the constructor. The closures stored in views
// hold a weak pointer: a strong one would form a cycle from screen to view to closure and back,
// and the destructor would not run.
void HVUIStartWeiboController::viewDidLoad() {
    std::weak_ptr<HVUIStartWeiboController> weakSelf = std::static_pointer_cast<HVUIStartWeiboController>(shared_from_this());
    navigationItem().setTitle("发表新微博");
    navigationItem().setLeftBarButtonItem(makeCancelButtonItem(
        [weakSelf] {
            if (auto self = weakSelf.lock(); self && self->navigationController()) {
                self->navigationController()->popViewControllerAnimated(true);
            }
        }));
    buildBarButtons();
    // Turns a method into a closure for a tool button. The weak pointer is locked at each tap, so
    // a tap that comes after the screen is gone does nothing.
    const auto call = [weakSelf](void (HVUIStartWeiboController::*action)()) {
        return [weakSelf, action] {
            if (auto self = weakSelf.lock()) ((*self).*action)();
        };
    };
    buildComposer({120, "请输入微博内容", 5}, {{"ic_pic.png", call(&HVUIStartWeiboController::getImage)},
                                               {"ic_photo.png", call(&HVUIStartWeiboController::getPhoto)},
                                               {"ic_expression.png", call(&HVUIStartWeiboController::getFace)},
                                               {"ic_position_blue.png", call(&HVUIStartWeiboController::getPosition)},
                                               {"ic_add_file.png", call(&HVUIStartWeiboController::getFile)}});
    // Comes after the composer is built: a later subview lies above earlier ones, and the menu has
    // to cover what is there when it slides down.
    buildMenu();

    observeOnMain(this, HVWeiboRequest::kCreate, alive_,
                  [this](const Notification& notification) { createWeiboResponds(notification); });
}

// Two buttons share one bar item through a holder view: the arrow takes x = 0 to 44, a gap of 2
// follows, and the send button takes 46 to 90, the holder's full width. Changing one width means
// adjusting the other frames too.
void HVUIStartWeiboController::buildBarButtons() {
    std::weak_ptr<HVUIStartWeiboController> weakSelf = std::static_pointer_cast<HVUIStartWeiboController>(shared_from_this());
    auto holder = std::make_shared<UIView>(Rect{0, 0, 90, 32});
    btnShowMenu_ = std::make_shared<UIButton>(Rect{0, 0, 44, 32});
    btnShowMenu_->setImage(UIImage::imageNamed("top_btn_arrow"), UIControl::normal);
    btnShowMenu_->setImage(UIImage::imageNamed("top_btn_arrow_hold"), UIControl::highlighted);
    btnShowMenu_->addTarget(btnShowMenu_.get(), [weakSelf](UIControl&) {
        if (auto self = weakSelf.lock()) self->showMenu();
    }, UIControl::touchUpInside);
    holder->addSubview(btnShowMenu_);
    sendButton_ = std::make_shared<UIButton>(Rect{46, 0, 44, 32});
    sendButton_->setTitle("发送", UIControl::normal);
    sendButton_->titleLabel()->setFont(UIFont::boldSystemFontOfSize(12));
    sendButton_->setBackgroundImage(UIImage::imageNamed("btn_qnFont_Bg")->stretchableImageWithLeftCapWidth(19, 16),
                                    UIControl::normal);
    sendButton_->addTarget(sendButton_.get(), [weakSelf](UIControl&) {
        if (auto self = weakSelf.lock()) self->submitWeibo();
    }, UIControl::touchUpInside);
    holder->addSubview(sendButton_);
    navigationItem().setRightBarButtonItem(std::make_shared<UIBarButtonItem>(holder));
}

void HVUIStartWeiboController::buildMenu() {
    std::weak_ptr<HVUIStartWeiboController> weakSelf = std::static_pointer_cast<HVUIStartWeiboController>(shared_from_this());
    menuView_ = std::make_shared<UIImageView>(UIImage::imageNamed("top_more_bg")->stretchableImageWithLeftCapWidth(3, 30));
    // Starts just above the visible area: y = -62 with a height of 62 puts the bottom edge at 0.
    // showMenu later moves it to y = 0.
    menuView_->setFrame({0, -kMenuHeight, 320, kMenuHeight});
    // A UIKit image view ignores touches by default, and its subviews then get none either;
    // without this the four buttons would not react.
    menuView_->setUserInteractionEnabled(true);
    struct Item {
        Rect frame;
        const char* image;
        double labelX;
        const char* title;
        void (HVUIStartWeiboController::*action)();
    };
    // Four columns 80 points apart across the 320-point width, at x = 23, 103, 183 and 263. Each
    // label starts at the x of its button.
    const Item items[] = {{{23, 6, 36, 36}, "top_btn_notice", 23, "通知", &HVUIStartWeiboController::gotoNoticeController},
                          {{103, 6, 35, 35}, "top_btn_voting", 103, "投票", &HVUIStartWeiboController::gotoQuestionController},
                          {{183, 6, 36, 36}, "top_btn_activity", 183, "活动", &HVUIStartWeiboController::gotoActivityController},
                          {{263, 6, 36, 36}, "top_btn_Investigation", 263, "调查", &HVUIStartWeiboController::gotoSurveyController}};
    for (const auto& item : items) {
        auto button = std::make_shared<UIButton>(item.frame);
        button->setImage(UIImage::imageNamed(item.image), UIControl::normal);
        button->setImage(UIImage::imageNamed(item.image), UIControl::highlighted);
        // The action is copied into the closure, because the items array is gone by the time of a
        // tap.
        button->addTarget(button.get(), [weakSelf, action = item.action](UIControl&) {
            if (auto self = weakSelf.lock()) ((*self).*action)();
        }, UIControl::touchUpInside);
        menuView_->addSubview(button);
        auto label = ActivityViews::label({item.labelX, 43, 36, 12}, item.title, UIFont::systemFontOfSize(11), UIColor::white(1));
        label->setTextAlignment(UITextAlignment::center);
        menuView_->addSubview(label);
    }
    view()->addSubview(menuView_);
}

// Toggles the menu. The local value is the state before the call, so false slides the menu down to
// y = 0 and true sends it back to y = -62.
void HVUIStartWeiboController::showMenu() {
    const bool shown = btnShowMenu_->isSelected();
    btnShowMenu_->setSelected(!shown);
    UIView::animateWithDuration(kPanelSeconds, 0, 0, [this, shown] {
        menuView_->setFrame({0, shown ? -kMenuHeight : 0, 320, kMenuHeight});
    });
}

// The check is needed because showMenu toggles: called on a closed menu, it would open it.
void HVUIStartWeiboController::hideMenu() {
    if (btnShowMenu_->isSelected()) showMenu();
}

// The menu is closed first in any case, even when there is no navigation controller and nothing
// gets replaced.
void HVUIStartWeiboController::replaceBy(const std::shared_ptr<UIViewController>& screen) {
    hideMenu();
    // UIKit reads this flag when a screen is pushed, so it is set before the push below.
    screen->setHidesBottomBarWhenPushed(true);
    // Fetched before the pop, since a popped screen no longer has a navigation controller to push
    // with.
    auto navigation = navigationController();
    if (!navigation) return;
    // The composer is the top screen: it leaves the stack, and going back from the new screen
    // returns to the one below.
    const auto keep = shared_from_this();
    // The pop can drop the stack's reference to this screen, and the local shared pointer keeps it
    // alive until the method ends. Only the push is animated, so the user sees one transition
    // instead of two.
    navigation->popViewControllerAnimated(false);
    navigation->pushViewController(screen, true);
}

// This method and the next two differ only in the type number. The group id is set before the
// swap, so the new composer has it by the time it is shown.
void HVUIStartWeiboController::gotoNoticeController() {
    auto composer = HVUIStartActivityViewController::initWithType(kNoticeType);
    composer->setQunId(qunId_);
    replaceBy(composer);
}

void HVUIStartWeiboController::gotoQuestionController() {
    auto composer = HVUIStartActivityViewController::initWithType(kVoteType);
    composer->setQunId(qunId_);
    replaceBy(composer);
}

void HVUIStartWeiboController::gotoActivityController() {
    auto composer = HVUIStartActivityViewController::initWithType(kActivityType);
    composer->setQunId(qunId_);
    replaceBy(composer);
}

void HVUIStartWeiboController::gotoSurveyController() { replaceBy(HVUIStartSurveyController::initWithQunId(qunId_)); }

// Builds a fresh record from the current input on each call. Although const, it has an effect
// outside the object: with a picture attached, each call writes the image to local storage to get
// its resource id.
std::shared_ptr<HVModelMessage> HVUIStartWeiboController::makeMessage(const std::string& text) const {
    auto message = std::make_shared<HVModelMessage>();
    message->groupID = qunId_;
    const std::string mobile = HVSettings::getInstance()->loginMobileNumber();
    message->address = mobile;
    message->selfMobile = mobile;
    message->msgText = text;
    message->readed = 0;
    message->flags = kWeiboSentByUser;
    message->state = kWeiboSending;
    message->date = CoreUtils::getLongFormatWithNowDate();
    message->messageType = HVWeiboRequest::kPostType;
    message->category = 0;
    message->contentType = 0;
    // A document wins over a picture. With a document, contentType stays 0 and the MIME type comes
    // from the file; a picture gets kPictureContent and no attachment name.
    if (const auto& file = textView()->fileControl()) {
        message->attachResID = file->resourceId();
        message->attachmentName = file->attachmentName();
        message->mimeType = file->mimeType();
    } else if (const auto& picture = textView()->getSendMsgImgData()) {
        message->attachResID = CoreUtils::writeImageToLocalWithData(*picture);
        message->mimeType = "image/jpeg";
        message->contentType = HVWeiboRequest::kPictureContent;
    }
    return message;
}

// Text is required even when a picture or document is attached.
void HVUIStartWeiboController::submitWeibo() {
    const std::string text = textView()->getSendMsgText();
    if (text.empty()) {
        ActivityViews::publishFailure(kBlankWeiboText);
        return;
    }
    // Besides stopping a second tap, this tells createWeiboResponds that an answer is awaited. It
    // must precede the request: an answer that found the button enabled would be ignored and the
    // wait would not end.
    sendButton_->setEnabled(false);
    adjustToViewMode(kPanelSeconds);
    waitingView()->start();
    // Built here and not in the queued block, because it reads the text view, and UIKit views
    // belong to the main thread. The block captures only the record and the group id, so it does
    // not depend on the screen staying alive.
    auto message = makeMessage(text);
    Dispatch::globalQueue().async([message, qunId = qunId_] { HVWeiboRequest::getInstance().createWeibo(message, qunId); });
}

void HVUIStartWeiboController::createWeiboResponds(const Notification& notification) {
    if (sendButton_->isEnabled()) return;  // not waiting for a post of this screen
    // The wait ends before the outcome is examined, so a failure leaves the screen ready for
    // another try.
    sendButton_->setEnabled(true);
    waitingView()->stop();
    const auto outcome = Outcome::from(notification);
    // An answer without a readable outcome counts as a failure and is reported with an empty text.
    if (!outcome || !outcome->succeeded()) {
        ActivityViews::publishFailure(outcome ? outcome->text() : std::string());
        return;
    }
    ActivityViews::closeScreen(*this, true);
}

void HVUIStartWeiboController::getImage() { pickImage(static_cast<int>(UIImagePickerController::SourceType::photoLibrary)); }

// Does nothing on a device without a camera; UIKit raises an exception when a picker is given an
// unavailable source type.
void HVUIStartWeiboController::getPhoto() {
    if (!UIImagePickerController::isSourceTypeAvailable(UIImagePickerController::SourceType::camera)) return;
    pickImage(static_cast<int>(UIImagePickerController::SourceType::camera));
}

// The source type travels as an int because the header only forward-declares
// UIImagePickerController, whose nested enum cannot be named there.
void HVUIStartWeiboController::pickImage(int sourceType) {
    std::weak_ptr<HVUIStartWeiboController> weakSelf = std::static_pointer_cast<HVUIStartWeiboController>(shared_from_this());
    // Held in a field so that the delegate outlives this call; each new pick replaces it.
    pickerDelegate_ = std::make_shared<UIImagePickerControllerDelegate>();
    pickerDelegate_->didFinishPickingMedia = [weakSelf](UIImagePickerController& picker, const PickedMedia& media) {
        if (auto self = weakSelf.lock()) self->imagePicked(picker, media);
    };
    pickerDelegate_->didCancel = [](UIImagePickerController& picker) { picker.dismissModalViewControllerAnimated(true); };
    auto picker = std::make_shared<UIImagePickerController>();
    picker->setSourceType(static_cast<UIImagePickerController::SourceType>(sourceType));
    picker->setPickerDelegate(pickerDelegate_);
    presentModalViewController(picker, true);
}

// A pick without an original image attaches nothing, but the picker is still dismissed and the
// editor still gets the keyboard back.
void HVUIStartWeiboController::imagePicked(UIImagePickerController& picker, const PickedMedia& media) {
    if (media.originalImage) {
        textView()->addImageWithData(ImageHelper::imageDataEx(media.originalImage, kWeiboPictureWidth, kPictureHeight));
    }
    picker.dismissModalViewControllerAnimated(true);
    refocusTextView();
}

// The chooser is given the text view, which is also where makeMessage looks for a document.
// Without a chooser or a navigation controller, nothing opens.
void HVUIStartWeiboController::getFile() {
    auto chooser = ScreenNavigation::current().documentChooser(textView());
    if (!chooser) return;
    chooser->setHidesBottomBarWhenPushed(true);
    if (auto navigation = navigationController()) navigation->pushViewController(chooser, true);
}

void HVUIStartWeiboController::resignResponder() { textView()->resignResponder(); }

}  // namespace quenta
