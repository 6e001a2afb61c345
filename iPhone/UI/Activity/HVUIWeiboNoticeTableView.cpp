/*
 * Shows those messages of a group's dialog that have a nonzero category as a table that can load
 * older ones. A notification about the dialog, for current or for history messages, leads to
 * refreshNotice, which rebuilds noticeList_ from the message store and reloads the table; the row
 * callbacks read that list. Asking for history only starts a request on a background queue, and
 * the history notification brings the rows in and ends the paging wait. The group has to be set
 * before notices can appear, and the owner screen before a tapped row can open anything.
 */
#include "iPhone/UI/Activity/HVUIWeiboNoticeTableView.h"

#include "Core/Business/HVMessageGroupBuzManager.h"
#include "Core/Business/HVUserMessageBuzManager.h"
#include "Core/Model/DialogId.h"
#include "Core/Model/HVModelActivity.h"
#include "Core/Model/HVModelMessage.h"
#include "Core/Model/HVModelMessageGroup.h"
#include "Core/Model/HVModelMessageGroupMember.h"
#include "Core/Utils/HVNotificationCenter.h"
#include "Platform/Foundation/DispatchQueue.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UINavigationController.h"
#include "iPhone/UI/Activity/ActivityAnswers.h"
#include "iPhone/UI/Activity/HVSurveyPage.h"
#include "iPhone/UI/Activity/HVUIActivityDetailController.h"
#include "iPhone/UI/Activity/PullPagedList.h"
#include "iPhone/UI/Activity/MicroblogAuthor.h"
#include "iPhone/UI/CustomUIkit/HVUINoDataTipView.h"
#include "iPhone/UI/Shared/ActivityViews.h"

namespace quenta {

namespace {
constexpr const char* kNoticeCellIdentifier = "Cell";
constexpr double kNoticeTableFooterHeight = 4;
}  // namespace

// Creates the subviews once; cellForRow only changes their contents when a cell is reused. The
// author spans x = 35 to 195 and the right-aligned date 200 to 300, so a long name cannot run into
// the date.
HVUIWeiboNoticeTableViewCell::HVUIWeiboNoticeTableViewCell(std::string reuseIdentifier)
    : UITableViewCell(Style::defaultStyle, std::move(reuseIdentifier)) {
    icon_ = std::make_shared<UIImageView>(Rect{10, 20, 13, 13});
    contentView()->addSubview(icon_);
    author_ = ActivityViews::label({35, 15, 160, 20}, "", UIFont::systemFontOfSize(16), UIColor::white(0));
    contentView()->addSubview(author_);
    content_ = ActivityViews::label({35, 35, 200, 15}, "", UIFont::systemFontOfSize(14), UIColor::gray());
    contentView()->addSubview(content_);
    date_ = ActivityViews::label({200, 15, 100, 15}, "", UIFont::systemFontOfSize(14), UIColor::white(1.0 / 3));
    date_->setTextAlignment(UITextAlignment::right);
    contentView()->addSubview(date_);
}

// Categories 1 to 4 have an icon of their own. Category 0 is filtered out earlier, in
// refreshNotice.
void HVUIWeiboNoticeTableViewCell::setIconWithType(int64_t category) {
    const char* image = nullptr;
    switch (category) {
        case 1: image = "ic_notice.png"; break;
        case 2: image = "ic_activity.png"; break;
        case 3: image = "ic_voting.png"; break;
        case 4: image = "ic_Investigation"; break;
        default: return;
    }
    icon_->setImage(UIImage::imageNamed(image));
}

HVUIWeiboNoticeTableView::HVUIWeiboNoticeTableView(Rect frame, Style style) : UITableView(frame, style) {
    const Size size = bounds().size;
    // These callbacks capture a bare this; the objects holding them are kept in the table's own
    // fields.
    source_->numberOfRowsInSection = [this](UITableView&, int) { return static_cast<int>(noticeList_.size()); };
    source_->cellForRowAtIndexPath = [this](UITableView&, NSIndexPath path) { return cellForRow(path); };
    delegate_->didSelectRowAtIndexPath = [this](UITableView&, NSIndexPath path) { didSelectRow(path); };
    setDataSource(source_);
    setTableDelegate(delegate_);
    setSeparatorStyle(SeparatorStyle::singleLine);
    setRowHeight(kRowHeight);
    auto background = std::make_shared<UIView>(Rect{{0, 0}, size});
    background->setBackgroundColor(UIColor::white(1));
    setBackgroundView(background);
    // Being a subview of the table, the tip scrolls with it. refreshNotice shows it for an empty
    // list and hides it otherwise.
    tipsView_ = std::make_shared<HVUINoDataTipView>(Rect{0, 0, 320, size.height - 44});
    addSubview(tipsView_);
    setTableFooterView(std::make_shared<UIView>(Rect{0, 0, size.width, kNoticeTableFooterHeight}));
    paging_ = PullPagedList::attach(*this, {"", "上拉获取历史", "松开获取历史", "公告载入中…"}, {{}, [this] {
                                        // Without a group, or with a dialog id that is missing or
                                        // does not parse, no request is made.
                                        if (!msgGroup_ || !msgGroup_->converDialogID) return;
                                        const auto dialogId = DialogId::parse(*msgGroup_->converDialogID);
                                        if (!dialogId) return;
                                        // Only the parsed id is copied into the block, so the
                                        // request does not depend on the table staying alive.
                                        Dispatch::globalQueue().async([dialogId = *dialogId] {
                                            HVUserMessageBuzManager().getMoreHistoryMessage(dialogId);
                                        });
                                    }});

    // Binds a notification name to a method of this table. The handler captures a bare this, which
    // is why the destructor removes the observer.
    const auto observe = [this](const char* name, void (HVUIWeiboNoticeTableView::*handler)(const Notification&)) {
        observeOnMain(this, name, alive_,
                      [this, handler](const Notification& notification) { (this->*handler)(notification); });
    };
    observe(HVUserMessageBuzManager::kCurrentMessage, &HVUIWeiboNoticeTableView::refreshNotices);
    observe(HVUserMessageBuzManager::kHistoryMessage, &HVUIWeiboNoticeTableView::historyNoticeResp);
}

HVUIWeiboNoticeTableView::~HVUIWeiboNoticeTableView() { HVNotificationCenter::removeObserver(this); }

// Keeps the content at least as high as the table. With bounds 320 by 400, a content height of 180
// becomes the full 320 by 400, while 900 is passed on unchanged.
void HVUIWeiboNoticeTableView::setContentSize(Size size) {
    UITableView::setContentSize(size.height < bounds().size.height ? bounds().size : size);
}

// Rebuilds the whole list instead of merging, so repeated calls add no duplicates. The checks come
// before the clearing: when the group is not the current one or its dialog id does not parse, the
// rows already shown stay.
void HVUIWeiboNoticeTableView::refreshNotice() {
    if (!msgGroup_ || !HVMessageGroupBuzManager().isCurrentGroup(msgGroup_->msgGroupID)) return;
    const auto dialogId = DialogId::parse(msgGroup_->converDialogID.value_or(""));
    if (!dialogId) return;
    noticeList_.clear();
    const auto messages = HVUserMessageBuzManager().getMessageList(*dialogId);
    // No message list from the store is treated like an empty one: the table ends up without rows
    // and the tip appears.
    if (messages) {
        for (const auto& message : *messages) {
            // A missing category counts as 0, the value HVUIStartWeiboController gives its posts,
            // so ordinary posts are left out here.
            if (message && message->category.value_or(0) != 0) appendMessageToArray(message);
        }
    }
    reloadData();
    // Runs after the reload, when the table already has its new rows.
    paging_->placeFooter();
    tipsView_->setHidden(!noticeList_.empty());
}

// Inserts at the front, despite the name, so the rows run in the reverse of the stored order: A,
// B, C is shown as C, B, A. The list keeps the record that markRead returns, not the one passed
// in.
void HVUIWeiboNoticeTableView::appendMessageToArray(const std::shared_ptr<HVModelMessage>& message) {
    // The open-dialog cache dates its records as it takes them, and marks them read as they are
    // shown: the records are shared with the threads that store them.
    noticeList_.insert(noticeList_.begin(), HVUserMessageBuzManager::defaultDialogMsgCache().markRead(message));
}

void HVUIWeiboNoticeTableView::getMoreNotice() { paging_->loadOlder(); }

// Notifications for other dialogs reach this table too. One without a dialog id, or one that comes
// before a group is set, is not taken as its own.
bool HVUIWeiboNoticeTableView::isOwnDialog(const Notification& notification) const {
    const auto* dialogId = notificationEntry<std::string>(notification.userInfo(), "dialogid");
    return dialogId && msgGroup_ && *dialogId == msgGroup_->converDialogID.value_or("");
}

void HVUIWeiboNoticeTableView::refreshNotices(const Notification& notification) {
    if (isOwnDialog(notification)) refreshNotice();
}

// The rows are refreshed before the paging is told of the answer, so the wait ends with the older
// notices already in the list.
void HVUIWeiboNoticeTableView::historyNoticeResp(const Notification& notification) {
    if (!isOwnDialog(notification)) return;
    refreshNotice();
    paging_->olderAnswered();
}

std::shared_ptr<UITableViewCell> HVUIWeiboNoticeTableView::cellForRow(NSIndexPath indexPath) {
    auto cell = std::dynamic_pointer_cast<HVUIWeiboNoticeTableViewCell>(dequeueReusableCellWithIdentifier(kNoticeCellIdentifier));
    if (!cell) cell = std::make_shared<HVUIWeiboNoticeTableViewCell>(kNoticeCellIdentifier);
    cell->setAccessoryType(UITableViewCell::AccessoryType::disclosureIndicator);
    // A row outside the list gets a cell without new contents, so the table still receives a valid
    // cell.
    if (indexPath.row < 0 || static_cast<size_t>(indexPath.row) >= noticeList_.size()) return cell;
    const auto& message = *noticeList_[static_cast<size_t>(indexPath.row)];
    cell->setIconWithType(message.category.value_or(0));
    // The sender is looked up among the group members by mobile number, and the number itself is
    // passed along as the second argument.
    cell->author()->setText(MicroblogAuthor::nameOf(HVMessageGroupBuzManager().getMemberByMobile(message.address),
                                                    message.address.value_or("")));
    cell->content()->setText(message.msgText.value_or(""));
    cell->date()->setText(message.dateStr());
    return cell;
}

void HVUIWeiboNoticeTableView::didSelectRow(NSIndexPath indexPath) {
    // Comes before the checks, so the highlight goes away even when the tap opens nothing.
    deselectRowAtIndexPath(indexPath, true);
    const auto owner = owner_.lock();
    if (!owner || indexPath.row < 0 || static_cast<size_t>(indexPath.row) >= noticeList_.size()) return;
    const auto& message = *noticeList_[static_cast<size_t>(indexPath.row)];
    const int64_t refId = message.refId.value_or(0);
    // Surveys open through HVSurveyPage and other categories in the detail screen; both are
    // identified by refId, which is 0 when the message has none. A missing category does not equal
    // kSurvey and so takes the second path.
    if (message.category == HVModelActivity::kSurvey) {
        HVSurveyPage::open(refId, *owner);
        return;
    }
    auto detail = std::make_shared<HVUIActivityDetailController>();
    detail->setActivityID(refId);
    detail->setHidesBottomBarWhenPushed(true);
    if (auto navigation = owner->navigationController()) navigation->pushViewController(detail, true);
}

}  // namespace quenta
