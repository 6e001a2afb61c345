/*
 * Lays out one post as fixed subviews and handles its taps and its long-press menu. Height and
 * content both come from the HVChatData kept on the message: prepare() creates it, getViewHeight()
 * measures it for the table, and build() places the subviews by it. Views are made with
 * initWithFrame(), which runs build() once; later changes to the message are not redrawn. Picture
 * taps, opened screens and favourites are passed to the weakly held delegate, while copying is
 * done here.
 */
#include "iPhone/UI/Activity/HVUIWeiboView.h"

#include <algorithm>

#include "Core/Business/HVMessageGroupBuzManager.h"
#include "Core/Model/HVModelMessage.h"
#include "Core/Model/HVModelMessageGroupMember.h"
#include "Core/Utils/CoreUtils.h"
#include "Platform/UIKit/TextMeasurer.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UILongPressGestureRecognizer.h"
#include "Platform/UIKit/UIMenuController.h"
#include "Platform/UIKit/UIPasteboard.h"
#include "iPhone/UI/Shared/ActivityViews.h"
#include "iPhone/UI/Activity/MicroblogAuthor.h"
#include "iPhone/UI/Shared/HVChatData.h"
#include "iPhone/UI/Shared/HVHypertextView.h"
#include "iPhone/UI/CustomUIkit/HVUIFileControl.h"
#include "iPhone/UI/Shared/DocumentScreenActions.h"

namespace quenta {

namespace {
using ActivityViews::grey;

constexpr const char* kSystemAuthor = "系统消息";
// These two names tie the menu together: showMenu() puts them in the items, canPerformAction()
// admits them and performAction() acts on them.
constexpr const char* kWeiboCopyAction = "copyMsg:";
constexpr const char* kFavoriteAction = "favMsg:";
constexpr int kOpenWeiboFile = 1;

// Null for any other category, and build() then adds no icon.
const char* kindIcon(int64_t category) {
    switch (category) {
        case 1: return "ic_notice.png";
        case 2: return "ic_activity.png";
        case 3: return "ic_voting.png";
        case 4: return "ic_Investigation.png";
        default: return nullptr;
    }
}
}  // namespace

// Works on the message itself, so the results stay with it and later calls are cheap. A model laid
// out for another width is replaced, because its line breaks and height would not fit a column of
// kTextWidth.
void HVUIWeiboView::prepare(const std::shared_ptr<HVModelMessage>& message) {
    if (message->address.value_or("").empty()) message->address = kSystemAuthor;
    if (!message->chatData || message->chatData->maxWidth != kTextWidth) {
        message->chatData = HVChatData::initWithMsg(message, kTextWidth);
    }
}

double HVUIWeiboView::getViewHeight(const std::shared_ptr<HVModelMessage>& message) {
    if (!message) return 0;
    prepare(message);
    // A laid-out height of 90 gives a row of 110, while 25 gives 45 and is raised to 60. That
    // minimum just holds the author's picture, which ends at 50, with 10 points below it.
    return std::max(message->chatData->currSize().height + 20, kMinimumHeight);
}

// Building is a separate step because build() calls shared_from_this(), which fails until a
// shared_ptr owns the view.
std::shared_ptr<HVUIWeiboView> HVUIWeiboView::initWithFrame(Rect frame, const std::shared_ptr<HVModelMessage>& message) {
    auto view = std::make_shared<HVUIWeiboView>(frame, message);
    view->build();
    return view;
}

HVUIWeiboView::HVUIWeiboView(Rect frame, std::shared_ptr<HVModelMessage> message)
    : UIView(frame), message_(std::move(message)) {}

// Without a message the view stays empty. The subviews use fixed x positions for a row 320 points
// wide.
void HVUIWeiboView::build() {
    if (!message_) return;
    prepare(message_);
    auto& data = *message_->chatData;
    const double height = data.currSize().height;

    // The member may be null, for instance for a system message; the name then comes from the
    // address and the picture gets no resource id.
    const auto member = HVMessageGroupBuzManager().getMemberByMobile(message_->address);
    authorName_ = MicroblogAuthor::nameOf(member, message_->address.value_or(""));
    data.title = authorName_;
    const UIFont nameFont = UIFont::systemFontOfSize(12);
    addSubview(ActivityViews::label({60, 10, 120, 12}, authorName_, nameFont, UIColor::white(0)));
    if (const char* icon = kindIcon(message_->category.value_or(0))) {
        auto kind = std::make_shared<UIImageView>(UIImage::imageNamed(icon));
        // Places the icon 5 points after the measured name: a name 50 points wide puts it at x =
        // 115. The measurement is capped at 120, the width of the name label.
        const double nameWidth = sizeWithFont(authorName_, nameFont, {120, 12}).width;
        kind->setFrame({65 + nameWidth, 9, 12, 12});
        addSubview(kind);
    }
    const std::string time = CoreUtils::getTimeStringWithDate(dateFromMillis(message_->date.value_or(0)));
    data.setCreateTime(time);
    auto timeLabel = ActivityViews::label({190, 10, 120, 12}, time, UIFont::systemFontOfSize(11), grey(178));
    timeLabel->setTextAlignment(UITextAlignment::right);
    addSubview(timeLabel);

    // The view owns the objects that store these callbacks, so capturing a shared pointer would
    // form a cycle and the view would never be freed.
    std::weak_ptr<HVUIWeiboView> weakSelf = std::static_pointer_cast<HVUIWeiboView>(shared_from_this());
    // The delegate is looked up at the tap, which lets the table call setDelegate() after the view
    // has been built.
    imageDelegate_->imageClick = [weakSelf](HVUIImageControl& control) {
        auto self = weakSelf.lock();
        if (!self) return;
        if (auto delegate = self->delegate_.lock(); delegate && delegate->imageClick) delegate->imageClick(control);
    };
    auto head = HVUIImageControl::initWithFrameAndImageType({10, 10, 40, 40}, HVUIImageControl::kHeadType);
    head->setImageTag(1);
    data.headerImage = member ? member->headerResID() : std::nullopt;
    if (data.headerImage) head->setResourceID(*data.headerImage);
    head->setDelegate(imageDelegate_);
    addSubview(head);

    auto text = std::make_shared<HVHypertextView>(Rect{{60, 30}, data.currSize()});
    text->setOpenScreen(openerOfDelegate(std::weak_ptr<const HVUIWeiboView>(weakSelf)));
    text->setHypertext(data.hyperText());
    addSubview(text);

    // A post without an attachment skips this block. Otherwise the MIME type decides between a
    // picture and a file control.
    const std::string resource = message_->attachResID.value_or("");
    if (!resource.empty()) {
        if (CoreUtils::isImageWithMimeType(message_->mimeType)) {
            // The attachment sits at the bottom of the laid-out height: with a height of 200, a
            // picture 80 high starts at y = 120. The file control below does the same with its
            // fixed 50.
            const Size size = data.attachementSize();
            picture_ = HVUIImageControl::initWithFrameImageTypeAndResourceID({60, height - size.height, size.width, size.height},
                                                                             HVUIImageControl::kPictureType, resource);
            picture_->setDelegate(imageDelegate_);
            addSubview(picture_);
        } else {
            auto file = HVUIFileControl::initWithActionFileNameAndSize(kOpenWeiboFile, data.attachFileName(), data.attachFileSize());
            file->setActions(documentScreenActions(openerOfDelegate(std::weak_ptr<const HVUIWeiboView>(weakSelf))));
            file->setFrame({60, height - 50, 200, 50});
            file->setResourceId(data.attachementResID);
            file->setMimeType(message_->mimeType.value_or(""));
            file->updateState();
            addSubview(file);
        }
    }

    // Keeps the 15-point comment icon 2 points above the row's bottom edge. In a minimum row of 60
    // it ends at 58; with a height of 90 it runs from 93 to 108 in a row of 110.
    const double y = height + 20 <= kMinimumHeight ? 43 : height + 3;
    auto commentIcon = std::make_shared<UIImageView>(UIImage::imageNamed("ic_comment_20"));
    commentIcon->setFrame({280, y, 15, 15});
    addSubview(commentIcon);
    commentCount_ = ActivityViews::label({300, y, 15, 15}, std::to_string(message_->commentCount.value_or(0)),
                                         UIFont::systemFontOfSize(10), grey(178));
    addSubview(commentCount_);

    auto press = std::make_shared<UILongPressGestureRecognizer>();
    press->setMinimumPressDuration(kLongPressSeconds);
    press->addTarget(this, [weakSelf](UIGestureRecognizer& recognizer) {
        if (auto self = weakSelf.lock()) self->showMenu(recognizer);
    });
    addGestureRecognizer(press);
}

// A long press reports several states; acting on the first one alone opens the menu once per
// press. A post without text gets no menu at all, so it cannot be marked as a favourite from here
// either.
void HVUIWeiboView::showMenu(UIGestureRecognizer& recognizer) {
    if (recognizer.state() != UIGestureRecognizer::State::began) return;
    if (!message_ || message_->msgText.value_or("").empty()) return;
    // UIKit's menu asks the first responder which actions it accepts, so this comes before the
    // menu is shown.
    becomeFirstResponder();
    const Point touch = recognizer.locationInView(this);
    auto& menu = UIMenuController::sharedMenuController();
    menu.setMenuItems({{"复制", kWeiboCopyAction}, {"收藏", kFavoriteAction}});
    // An empty rectangle serves as the anchor, centred across the row and 30 points above the
    // finger: a touch at y = 50 in a 320-point row gives (160, 20).
    menu.setTargetRect({{bounds().size.width / 2, touch.y - 30}, {0, 0}}, shared_from_this());
    menu.setMenuVisible(true, true);
}

// Refusing all other actions keeps the system's own entries out of the menu.
bool HVUIWeiboView::canPerformAction(const std::string& action, const void*) const {
    return action == kWeiboCopyAction || action == kFavoriteAction;
}

void HVUIWeiboView::performAction(const std::string& action) {
    if (action == kWeiboCopyAction) copyMsg();
    if (action == kFavoriteAction) favMsg();
}

// With no text the pasteboard is left alone, so its current content is not wiped.
void HVUIWeiboView::copyMsg() {
    const std::string text = message_ ? message_->msgText.value_or("") : "";
    if (!text.empty()) UIPasteboard::generalPasteboard().setString(text);
}

// Does nothing once the delegate is gone or has no favMsg entry. A post without a server id is
// passed as 0.
void HVUIWeiboView::favMsg() {
    auto delegate = delegate_.lock();
    if (delegate && delegate->favMsg && message_) delegate->favMsg(message_->serverID.value_or(0));
}

}  // namespace quenta
