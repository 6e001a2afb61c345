/*
 * Lays out one message's picture page and handles saving and deleting the picture. The constructor
 * builds the fixed views and listeners, then fill() loads the message into them; reInitWithMsg()
 * runs fill() again so that a page can be reused. The text height measured in fill() is shared
 * with imageSizeChange(), which places the picture and buttons once the picture's size is known.
 * Deleting goes from a question to the request, with the waiting view marking the time until the
 * listener hears of a response or an error.
 */
#include "iPhone/UI/Groups/GroupAlbumDetailView.h"

#include "Core/Business/HVMessageGroupBuzManager.h"
#include "Core/Business/Request/HVDeleteQunMessagesRequest.h"
#include "Core/Model/HVModelMessage.h"
#include "Core/Model/HVModelMessageGroupMember.h"
#include "Core/Utils/CoreUtils.h"
#include "Core/Utils/FilterUtils.h"
#include "Core/Utils/ModalAlert.h"
#include "Core/Utils/UIBlockAlertView.h"
#include "Platform/UIKit/PhotoAlbum.h"
#include "Platform/UIKit/UIAlertView.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UINavigationController.h"
#include "Platform/UIKit/UIScrollView.h"
#include "iPhone/UI/CustomUIkit/HVUIImageControl.h"
#include "iPhone/UI/CustomUIkit/HVWaitingView.h"
#include "iPhone/UI/CustomUIkit/RQImageScrollViewController.h"

namespace quenta {

namespace {
constexpr double kTextTop = 71;
constexpr double kPictureGap = 10;
constexpr double kButtonGap = 5;
constexpr double kButtonHeight = 29;
constexpr double kFirstPictureHeight = 274;
const UIFont kTextFont = UIFont::systemFontOfSize(15);

std::shared_ptr<UIButton> button(Rect frame, const std::string& title) {
    auto made = std::make_shared<UIButton>(frame);
    made->setTitle(title, UIControl::normal);
    made->titleLabel()->setFont(UIFont::boldSystemFontOfSize(11));
    made->setTitleColor(UIColor::rgba(49 / 255.0, 49 / 255.0, 49 / 255.0), UIControl::normal);
    // Stretched between the rounded ends, which a picture scaled whole to the small button would squeeze.
    for (const auto& [picture, state] : {std::pair{"buttonBg_1", UIControl::normal}, {"buttonBg_1Hold", UIControl::highlighted}}) {
        made->setBackgroundImage(UIImage::imageNamed(picture)->stretchableImageWithLeftCapWidth(20, 15), state);
    }
    return made;
}
}  // namespace

Size GroupAlbumDetailView::pictureSize(Size loaded) {
    // Scales by width and keeps the proportions: 600 by 400 becomes 300 by 200. The width is above
    // 300 here, so the division can't meet a zero.
    if (loaded.width > kPictureWidth) return Size{kPictureWidth, loaded.height * kPictureWidth / loaded.width};
    return Size{kPictureWidth, loaded.height};
}

GroupAlbumDetailView::GroupAlbumDetailView(Rect frame, std::shared_ptr<HVModelMessage> message, bool editMode)
    : UIView(frame),
      message_(std::move(message)),
      editMode_(editMode),
      requestListener_(std::make_shared<HVRequestDelegate>()),
      imageListener_(std::make_shared<HVUIImageControlDelegate>()) {
    // The listeners capture a bare this, so they must not be called once the page is gone; the
    // destructor detaches the request for that reason.
    requestListener_->onRequestResponse = [this](HVRequest&) { stopWaiting(); };
    requestListener_->onRequestError = [this](HVRequest& request) {
        stopWaiting();
        ModalAlert::say(request.stateDesc());
    };
    imageListener_->imageSizeChange = [this](HVUIImageControl&, Size size) { imageSizeChange(size); };
    imageListener_->imageClick = [this](HVUIImageControl&) { imageClick(); };

    scrollview_ = std::make_shared<UIScrollView>(bounds());
    scrollview_->setAutoresizingMask(UIView::flexibleWidth | UIView::flexibleHeight);
    addSubview(scrollview_);
    headerController_ = HVUIImageControl::initWithFrameAndImageType(Rect{10, 10, 36, 36}, 3);
    scrollview_->addSubview(headerController_);
    labelName_ = std::make_shared<UILabel>(Rect{51, 10, 140, 20});
    labelName_->setFont(UIFont::boldSystemFontOfSize(17));
    scrollview_->addSubview(labelName_);
    labelDate_ = std::make_shared<UILabel>(Rect{210, 10, 100, 20});
    labelDate_->setFont(UIFont::systemFontOfSize(11));
    labelDate_->setTextAlignment(UITextAlignment::right);
    scrollview_->addSubview(labelDate_);
    labelMsgText_ = std::make_shared<UILabel>(Rect{10, kTextTop, 0, 0});
    labelMsgText_->setFont(kTextFont);
    labelMsgText_->setNumberOfLines(0);
    scrollview_->addSubview(labelMsgText_);
    imgController_ = HVUIImageControl::initWithFrameAndImageType(Rect{}, 1);
    imgController_->setDelegate(imageListener_);
    imgController_->setAutoResize(true);
    scrollview_->addSubview(imgController_);
    btnSave_ = button(Rect{230, 310, 80, kButtonHeight}, "保存图片");
    btnSave_->addTarget(this, [this](UIControl&) { saveImage(); }, UIControl::touchUpInside);
    scrollview_->addSubview(btnSave_);
    // The panel is centred in the page: a width of 320 puts its left edge at (320 - 120) / 2 =
    // 100.
    const double panel = 120;
    waitingView_ = std::make_shared<HVWaitingView>(
        Rect{(frame.size.width - panel) / 2, (frame.size.height - panel) / 2, panel, panel});
    waitingView_->setProgressHidden(true);
    // Added to the page itself and after the scroll view, so it lies on top and doesn't scroll
    // with the content.
    addSubview(waitingView_);
    // Comes last because loading the picture can call imageSizeChange() straight away, which needs
    // the scroll view and the save button to exist.
    fill();
}

GroupAlbumDetailView::~GroupAlbumDetailView() {
    // The request may be held elsewhere while it runs, so it must lose the listener that points
    // back to this page.
    if (request_) request_->setDelegate(nullptr);
}

void GroupAlbumDetailView::reInitWithMsg(std::shared_ptr<HVModelMessage> message) {
    message_ = std::move(message);
    fill();
    // A wait still showing belongs to the message shown before, so it ends with the change.
    stopWaiting();
}

void GroupAlbumDetailView::fill() {
    // 0 stands for a message without a server identifier, which rules out the delete button below.
    msgServerId_ = message_->serverID.value_or(0);
    const auto sender = HVMessageGroupBuzManager().getMemberByMobile(message_->address);
    // A sender that isn't found clears the portrait and the name, so a reused page doesn't keep
    // those of the previous message.
    headerController_->setResourceID(sender ? sender->headerResID().value_or("") : "");
    labelName_->setText(sender ? sender->name().value_or("") : "");
    labelDate_->setText(CoreUtils::getStringWithNormalDate(CoreUtils::getDateFormatWithLong(message_->date.value_or(0))));
    const std::string text = message_->msgText.value_or("");
    Size textSize{};
    if (!FilterUtils::isWhiteSpaceString(text)) {
        labelMsgText_->setText(text);
        // The text wraps at 290 points; the huge height leaves the number of lines free. Blank
        // text skips this, keeps a size of zero and so takes no room above the picture.
        textSize = labelMsgText_->sizeThatFits(Size{290, 100000});
    } else {
        labelMsgText_->setText("");
    }
    labelMsgText_->setFrame(Rect{10, kTextTop, textSize.width, textSize.height});
    // Must be stored before the picture is loaded, since imageSizeChange() computes its positions
    // from it.
    textHeight_ = textSize.height;
    // A provisional frame until the picture's size is reported. The 81 is kTextTop plus
    // kPictureGap, 71 + 10.
    imgController_->setFrame(Rect{10, textHeight_ + 81, kPictureWidth, kFirstPictureHeight});
    imgController_->setResourceID(message_->attachResID.value_or(""));
    // A delete button, and its request, only where a delete can be asked for. It is put beside the
    // save button, which a stored picture has already moved under itself.
    const bool deletable = editMode_ && msgServerId_ != 0;
    // Button and request are made and dropped together, so refilling with another deletable
    // message reuses both, and a null button means a null request.
    if (deletable && !btnDelete_) {
        btnDelete_ = button(Rect{140, btnSave_->frame().origin.y, 80, kButtonHeight}, "云端删除");
        btnDelete_->addTarget(this, [this](UIControl&) { deleteImage(); }, UIControl::touchUpInside);
        scrollview_->addSubview(btnDelete_);
        request_ = std::make_shared<HVDeleteQunMessagesRequest>();
        request_->setDelegate(requestListener_);
    } else if (!deletable && btnDelete_) {
        btnDelete_->removeFromSuperview();
        btnDelete_ = nullptr;
        // Detached before it is released, so that an answer still on its way no longer reaches
        // this page.
        request_->setDelegate(nullptr);
        request_ = nullptr;
    }
}

void GroupAlbumDetailView::imageSizeChange(Size size) {
    const Size shown = pictureSize(size);
    imgController_->setFrame(Rect{10, textHeight_ + 81, shown.width, shown.height});
    // With no text and a picture 200 high this gives 200 + 71 + 0 + 10 + 5 = 286, which is 5 below
    // the picture's lower edge at 281. The content height then becomes 286 + 29 + 10 = 325.
    const double buttonsY = shown.height + kTextTop + textHeight_ + kPictureGap + kButtonGap;
    for (const auto& each : {btnSave_, btnDelete_}) {
        // The delete button is null outside edit mode and for messages without a server
        // identifier.
        if (!each) continue;
        Rect frame = each->frame();
        frame.origin.y = buttonsY;
        each->setFrame(frame);
    }
    scrollview_->setContentSize(Size{kPictureWidth, buttonsY + kButtonHeight + 10});
}

void GroupAlbumDetailView::imageClick() {
    const auto owner = ownerController_.lock();
    // Without a living owner there is nothing to present from, and without a resource identifier
    // nothing to show.
    if (!owner || imgController_->resourceID().empty()) return;
    auto viewer = std::make_shared<RQImageScrollViewController>();
    viewer->setImgResourceID(imgController_->resourceID());
    owner->presentViewController(std::make_shared<UINavigationController>(viewer), true);
}

void GroupAlbumDetailView::saveImage() {
    const auto picture = imgController_->getImage();
    if (!picture) return;
    // The callback captures nothing from the page, so the page may be gone when the album answers.
    // An empty optional means the picture was saved.
    PhotoAlbum::save(picture, [](const std::optional<std::string>& failure) {
        const std::string title = failure ? "图片保存失败" : kSavedTitle;
        std::make_shared<UIAlertView>(title, failure.value_or(""), std::weak_ptr<UIAlertViewDelegate>(), "好的",
                                      std::vector<std::string>())
            ->show();
    });
}

void GroupAlbumDetailView::deleteImage() {
    // A visible waiting view means a delete is under way, so a second tap is ignored.
    if (!request_ || !waitingView_->isHidden()) return;
    // The question is answered later, so only a weak pointer is kept and the page may close
    // meanwhile. shared_from_this() needs the page to be owned by a shared_ptr.
    std::weak_ptr<GroupAlbumDetailView> weak = std::static_pointer_cast<GroupAlbumDetailView>(shared_from_this());
    UIBlockAlertView::ask(kDeleteQuestion, [weak](bool yes) {
        const auto page = weak.lock();
        // The request is checked again because reInitWithMsg() may have dropped it while the
        // question was open.
        if (!yes || !page || !page->request_) return;
        page->waitingView_->start();
        page->request_->deleteQunDocuments({page->msgServerId_});
    });
}

void GroupAlbumDetailView::stopWaiting() { waitingView_->stop(); }

}  // namespace quenta
