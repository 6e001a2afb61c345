/*
 * Builds the subviews of one favorite and runs its long-press menu. getViewHeight works without a
 * view, so an owner can size a row first; it measures the text at the width build() uses and asks
 * the same hasPicture(), and the two must stay in step or rows clip. initWithFavorite lays the
 * view out once, so later changes to the favorite are not drawn. A long press goes through
 * showMenu, then canPerformAction and performAction, to copyMsg or removeFavMsg. Picture clicks
 * and removals go to the weakly held delegate, and all views share one weak pointer to the
 * highlighted view.
 */
#include "iPhone/UI/Activity/HVUIFavoriteView.h"

#include "Core/Model/AttachmentName.h"
#include "Core/Model/HVModelFavorite.h"
#include "Core/Utils/CoreUtils.h"
#include "Core/Utils/Date.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UILongPressGestureRecognizer.h"
#include "Platform/UIKit/UIMenuController.h"
#include "Platform/UIKit/UIPasteboard.h"
#include "iPhone/UI/CustomUIkit/HVUIFileControl.h"
#include "iPhone/UI/Shared/DocumentScreenActions.h"
#include "iPhone/UI/Shared/ActivityViews.h"
#include "iPhone/UI/Shared/HVHypertext.h"
#include "iPhone/UI/Shared/HVHypertextView.h"
#include "iPhone/UI/Shared/HVUIVoiceControl.h"

namespace quenta {

namespace {
using ActivityViews::grey;

// These names tie the menu items to canPerformAction and performAction; an action missing from
// either of those would not be offered or would do nothing.
constexpr const char* kCopyAction = "copyMsg:";
constexpr const char* kRemoveAction = "removeFavMsg:";
constexpr int kOpenFile = 1;
constexpr int kBlueVoice = 1;
// The extras follow from the positions in build(). With a text height of 40, the picture starts at
// 20 + 40 + 30 = 90 and ends at 190, and the row is 40 + 55 + 105 = 200, which leaves 10 below. A
// file control ends at 140 in a row of 150. Change these together with the frames there.
constexpr double kPictureExtra = 105;
constexpr double kAttachmentExtra = 55;
constexpr double kTextExtra = 55;

// Weak, so that the highlight does not keep a view alive after its row is gone; lock() then gives
// null.
std::weak_ptr<HVUIFavoriteView>& highlightedView() {
    static std::weak_ptr<HVUIFavoriteView> view;
    return view;
}

// Callers pass 0 for a missing time, so the label shows the date of 0 milliseconds and not a
// blank.
std::string dateText(int64_t millis) { return CoreUtils::getMonthDayStringWithDateEx(dateFromMillis(millis)); }

Size textSize(const HVModelFavorite& favorite) {
    HVHypertext text(favorite.content);
    text.wrapHypertextWithWidth(HVUIFavoriteView::kTextWidth);
    return text.curSize();
}
}  // namespace

// A missing MIME type is treated like an empty one. Both getViewHeight and build() decide by this
// test, which keeps the reserved space and the control shown in agreement.
bool HVUIFavoriteView::hasPicture(const HVModelFavorite& favorite) {
    const std::string mime = favorite.mimeType.value_or("");
    return mime.empty() || CoreUtils::isImageWithMimeType(mime);
}

double HVUIFavoriteView::getViewHeight(const std::shared_ptr<HVModelFavorite>& favorite) {
    if (!favorite) return 0;
    double height = textSize(*favorite).height + kTextExtra;
    if (!favorite->resId.value_or("").empty()) height += hasPicture(*favorite) ? kPictureExtra : kAttachmentExtra;
    return height;
}

// Building is a separate step because build() calls shared_from_this(), which works only once a
// shared_ptr owns the view; in the constructor it would throw. A view made by the constructor
// alone stays without subviews and without the long press.
std::shared_ptr<HVUIFavoriteView> HVUIFavoriteView::initWithFavorite(Rect frame,
                                                                     const std::shared_ptr<HVModelFavorite>& favorite) {
    auto view = std::make_shared<HVUIFavoriteView>(frame, favorite);
    view->build();
    return view;
}

HVUIFavoriteView::HVUIFavoriteView(Rect frame, std::shared_ptr<HVModelFavorite> favorite)
    : UIView(frame), favorite_(std::move(favorite)) {}

HVUIFavoriteView::~HVUIFavoriteView() = default;

std::shared_ptr<HVUIFavoriteView> HVUIFavoriteView::highlighted() { return highlightedView().lock(); }

void HVUIFavoriteView::build() {
    // Without a favorite nothing is added, not even the gesture, which matches the height of 0
    // from getViewHeight.
    if (!favorite_) return;
    const double width = bounds().size.width;
    const double height = bounds().size.height;
    addSubview(ActivityViews::label({10, 0, 120, 30}, favorite_->title.value_or(""), UIFont::systemFontOfSize(12), grey(49)));
    auto archived = ActivityViews::label({width - 130, 0, 120, 30}, "收藏时间：" + dateText(favorite_->createTime.value_or(0)),
                                         UIFont::systemFontOfSize(11), grey(178));
    archived->setTextAlignment(UITextAlignment::right);
    addSubview(archived);

    // The box starts 20 below the top and ends 10 above the bottom, hence the 30. The frames added
    // to it below are relative to the box, not to the view.
    auto box = std::make_shared<UIView>(Rect{0, 20, width, height - 30});
    addSubview(box);
    std::weak_ptr<HVUIFavoriteView> weakSelf = std::static_pointer_cast<HVUIFavoriteView>(shared_from_this());
    // The view owns imageDelegate_, so a strong pointer in the closure would keep the view alive
    // forever. The delegate is looked up at the click because setDelegate can only be called after
    // initWithFavorite has already run build().
    imageDelegate_->imageClick = [weakSelf](HVUIImageControl& control) {
        auto self = weakSelf.lock();
        if (!self) return;
        if (auto delegate = self->delegate_.lock(); delegate && delegate->imageClick) delegate->imageClick(control);
    };
    const std::string authorPicture = favorite_->authorResId.value_or("");
    if (!authorPicture.empty()) {
        auto author = HVUIImageControl::initWithFrameImageTypeAndResourceID({10, 10, 36, 36}, HVUIImageControl::kHeadType, authorPicture);
        author->setDelegate(imageDelegate_);
        box->addSubview(author);
    }
    box->addSubview(ActivityViews::label({60, 10, 120, 12}, favorite_->authorName.value_or(""), UIFont::systemFontOfSize(12),
                                         UIColor::white(0)));
    auto written = ActivityViews::label({width - 130, 10, 120, 12},
                                        "消息时间：" + dateText(favorite_->sourceCreateTime.value_or(0)),
                                        UIFont::systemFontOfSize(11), grey(178));
    written->setTextAlignment(UITextAlignment::right);
    box->addSubview(written);
    auto text = std::make_shared<HVHypertextView>(Rect{60, 25, kTextWidth, 0});
    text->setOpenScreen(openerOfDelegate(std::weak_ptr<const HVUIFavoriteView>(weakSelf)));
    text->setHypertext(std::make_shared<HVHypertext>(favorite_->content));
    // The text view starts with height 0 and gets its real one here; the attachment is placed by
    // the returned height.
    const Size size = text->fixSizeWithWidth(kTextWidth);
    box->addSubview(text);

    const std::string resource = favorite_->resId.value_or("");
    if (!resource.empty()) {
        // The text begins at 25 in the box, so this leaves a gap of 5 under it: a text 40 high
        // ends at 65 and the attachment starts at 70.
        const double y = size.height + 30;
        const auto attachment = AttachmentName::parse(favorite_->attachmentName.value_or(""));
        const std::string& name = attachment.fileName;
        const std::string fileSize = attachment.sizeText.value_or("");
        const std::string mime = favorite_->mimeType.value_or("");
        // The picture test comes first, so an attachment with an empty type never reaches the file
        // branch. Whatever is neither a picture nor "voice" is shown as a file.
        if (hasPicture(*favorite_)) {
            auto picture = HVUIImageControl::initWithFrameImageTypeAndResourceID({60, y, 100, 100}, HVUIImageControl::kPictureType, resource);
            picture->setDelegate(imageDelegate_);
            box->addSubview(picture);
        } else if (mime == "voice") {
            auto voice = HVUIVoiceControl::initWithAction(kOpenFile, name, fileSize, kBlueVoice);
            voice->setFrame({60, y, 200, 34});
            voice->setResourceId(resource);
            voice->setMimeType(mime);
            voice->updateState();
            box->addSubview(voice);
        } else {
            auto file = HVUIFileControl::initWithActionFileNameAndSize(kOpenFile, name, fileSize);
            file->setActions(documentScreenActions(openerOfDelegate(std::weak_ptr<const HVUIFavoriteView>(weakSelf))));
            file->setFrame({60, y, 200, 50});
            file->setResourceId(resource);
            file->setMimeType(mime);
            file->updateState();
            box->addSubview(file);
        }
    }

    auto press = std::make_shared<UILongPressGestureRecognizer>();
    press->setMinimumPressDuration(kLongPressSeconds);
    // Weak for the same reason as above: the view holds the recognizer, which holds this closure.
    press->addTarget(this, [weakSelf](UIGestureRecognizer& recognizer) {
        if (auto self = weakSelf.lock()) self->showMenu(recognizer);
    });
    addGestureRecognizer(press);
}

void HVUIFavoriteView::showMenu(UIGestureRecognizer& recognizer) {
    // A long press also reports its moves and its end; acting on the start alone opens the menu
    // once per press.
    if (recognizer.state() != UIGestureRecognizer::State::began) return;
    // The old highlight is cleared before the new one is set, so a second press on the same view
    // still ends up highlighted.
    if (auto previous = highlightedView().lock()) previous->setBackgroundColor(UIColor::white(0, 0));
    auto self = std::static_pointer_cast<HVUIFavoriteView>(shared_from_this());
    highlightedView() = self;
    setBackgroundColor(UIColor::rgba(245 / 255.0, 245 / 255.0, 245 / 255.0));
    // The menu looks for its actions from the first responder, so the view asks for that role
    // before the menu is shown.
    becomeFirstResponder();
    std::vector<UIMenuItem> items{{"复制", kCopyAction}};
    if (!hideRemove_) items.push_back({"取消收藏", kRemoveAction});
    const Point touch = recognizer.locationInView(this);
    auto& menu = UIMenuController::sharedMenuController();
    menu.setMenuItems(std::move(items));
    // The target is an empty rectangle in the middle of the width, 30 above the finger: in a view
    // 320 wide, a touch at y 50 gives (160, 20).
    menu.setTargetRect({{bounds().size.width / 2, touch.y - 30}, {0, 0}}, self);
    menu.setMenuVisible(true, true);
}

// UIKit also asks about its standard edit actions, such as paste; answering false for them keeps
// the menu to the two items here.
bool HVUIFavoriteView::canPerformAction(const std::string& action, const void*) const {
    return action == kCopyAction || (action == kRemoveAction && !hideRemove_);
}

void HVUIFavoriteView::performAction(const std::string& action) {
    if (action == kCopyAction) copyMsg();
    if (action == kRemoveAction) removeFavMsg();
}

// With no favorite or no text the pasteboard keeps what it held.
void HVUIFavoriteView::copyMsg() {
    const std::string text = favorite_ ? favorite_->content.value_or("") : "";
    if (!text.empty()) UIPasteboard::generalPasteboard().setString(text);
}

// Only reports the wish; the view neither changes nor removes itself, which is left to the
// delegate. A favorite without an id is reported as 0.
void HVUIFavoriteView::removeFavMsg() {
    auto delegate = delegate_.lock();
    if (delegate && delegate->removeFavorite && favorite_) delegate->removeFavorite(favorite_->favID.value_or(0));
}

}  // namespace quenta
