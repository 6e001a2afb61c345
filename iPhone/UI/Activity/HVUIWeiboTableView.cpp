/*
 * Runs the post list as a table that supplies its own rows. The constructor wires row callbacks,
 * pull paging and four observers; after that, requests go out through HVWeiboRequest and their
 * results come back as notifications, not as return values. Each query handler first checks the
 * dialog and the outcome, then changes weiboArray_ and calls refreshWeibo(), which redraws and
 * moves the pull-up footer. Rows are HVUIWeiboView objects that report taps through the one
 * postDelegate_ held here.
 */
#include "iPhone/UI/Activity/HVUIWeiboTableView.h"

#include "Core/Business/HVActivityRequest.h"
#include "Core/Business/HVFavoriteRequest.h"
#include "Core/Business/HVWeiboRequest.h"
#include "Core/Model/HVModelActivity.h"
#include "Core/Model/HVModelMessage.h"
#include "Core/Model/HVModelMessageGroup.h"
#include "Core/Utils/HVNotificationCenter.h"
#include "Core/Utils/Outcome.h"
#include "Platform/UIKit/UINavigationController.h"
#include "iPhone/UI/Activity/ActivityAnswers.h"
#include "iPhone/UI/Activity/HVSurveyPage.h"
#include "iPhone/UI/Activity/HVUIActivityDetailController.h"
#include "iPhone/UI/Activity/HVUICommentController.h"
#include "iPhone/UI/Activity/PullPagedList.h"
#include "iPhone/UI/CustomUIkit/HVUINoDataTipView.h"
#include "iPhone/UI/Shared/ActivityViews.h"

namespace quenta {

namespace {
using Posts = std::vector<std::shared_ptr<HVModelMessage>>;
// An empty strip below the last row. PullPagedList::placeFooter adds its height, so with rows
// ending at 900 the pull-up footer starts at 904.
constexpr double kWeiboTableFooterHeight = 4;
}  // namespace

HVUIWeiboTableView::HVUIWeiboTableView(Rect frame, Style style) : UITableView(frame, style) { build(); }

// The observers were registered under this pointer and their handlers use the members, so they
// must be gone before the members are destroyed.
HVUIWeiboTableView::~HVUIWeiboTableView() { HVNotificationCenter::removeObserver(this); }

// The callbacks set here capture a bare this, so they are valid only while the table lives.
void HVUIWeiboTableView::build() {
    const Size size = bounds().size;
    source_->numberOfRowsInSection = [this](UITableView&, int) { return static_cast<int>(weiboArray_.size()); };
    source_->cellForRowAtIndexPath = [this](UITableView&, NSIndexPath path) { return cellForRow(path); };
    // The first height asked for a post also lays out its text, because getViewHeight prepares the
    // display model. at() throws for a row past the end, so a change that shortens weiboArray_
    // must be followed by reloadData().
    delegate_->heightForRowAtIndexPath = [this](UITableView&, NSIndexPath path) {
        return HVUIWeiboView::getViewHeight(weiboArray_.at(static_cast<size_t>(path.row)));
    };
    delegate_->didSelectRowAtIndexPath = [this](UITableView&, NSIndexPath path) { didSelectRow(path); };
    setDataSource(source_);
    setTableDelegate(delegate_);
    setSeparatorStyle(SeparatorStyle::none);
    auto background = std::make_shared<UIView>(Rect{{0, 0}, size});
    background->setBackgroundColor(UIColor::white(1));
    setBackgroundView(background);
    tipsView_ = std::make_shared<HVUINoDataTipView>(Rect{0, 0, 320, size.height - 44});
    tipsView_->setTipText(kEmptyTip);
    addSubview(tipsView_);
    setTableFooterView(std::make_shared<UIView>(Rect{0, 0, size.width, kWeiboTableFooterHeight}));
    // The texts are, in order, the header's and the footer's normal, pulling and loading ones; the
    // two functions load newer and older posts.
    paging_ = PullPagedList::attach(*this,
                                    {"下拉获取新weibo...", "上拉获取历史", "松开获取历史", "微博载入中…"},
                                    {[this] { getNewWeibo(); }, [this] {
                                         // The list runs from newest to oldest, so the last post's
                                         // server id is the point to page back from. An empty
                                         // list, or a last post without an id, sends 0.
                                         const Number last = weiboArray_.empty() ? Number(0) : weiboArray_.back()->serverID;
                                         HVWeiboRequest::getInstance().queryPreWeibo(last.value_or(0), kPageSize);
                                     }});

    // One delegate serves every row. The post views keep it weakly, so it has to stay a member
    // here or their taps would go nowhere.
    postDelegate_->favMsg = [](int64_t serverId) { HVFavoriteRequest::getInstance().createFavorite(serverId, 0); };
    postDelegate_->imageClick = [this](HVUIImageControl& control) {
        if (auto owner = owner_.lock()) ActivityViews::showPicture(*owner, control.resourceID());
    };
    // owner_ is read when the tap comes, so an owner set after construction is still the one used.
    postDelegate_->openScreen = [this](std::shared_ptr<UIViewController> screen) { pushingOn(owner_)(std::move(screen)); };

    const auto observe = [this](const char* name, void (HVUIWeiboTableView::*handler)(const Notification&)) {
        observeOnMain(this, name, alive_,
                      [this, handler](const Notification& notification) { (this->*handler)(notification); });
    };
    observe(HVWeiboRequest::kQueryNew, &HVUIWeiboTableView::weiboQueryNewResp);
    observe(HVWeiboRequest::kQueryPre, &HVUIWeiboTableView::weiboQueryPreResp);
    observe(HVWeiboRequest::kCreate, &HVUIWeiboTableView::createWeiboResponds);
    observe(HVActivityRequest::kCreate, &HVUIWeiboTableView::createWeiboResponds);
}

void HVUIWeiboTableView::setWeiboArray(std::vector<std::shared_ptr<HVModelMessage>> posts) {
    weiboArray_ = std::move(posts);
    refreshWeibo();
}

// The rows are reloaded first because placeFooter measures the table's last section.
void HVUIWeiboTableView::refreshWeibo() {
    reloadData();
    paging_->placeFooter();
    tipsView_->setHidden(!weiboArray_.empty());
}

// With a table 320 by 400, a content height of 124 is raised to 400, while 500 passes unchanged.
// The width is replaced along with the height when the content is too short.
void HVUIWeiboTableView::setContentSize(Size size) {
    UITableView::setContentSize(size.height < bounds().size.height ? bounds().size : size);
}

void HVUIWeiboTableView::getNewWeibo() { HVWeiboRequest::getInstance().queryNewWeibo(0, kPageSize); }

// Goes through the pager, so a call made while an older page is still loading is dropped.
void HVUIWeiboTableView::getMoreWeibo() { paging_->loadOlder(); }

// False when the notification carries no dialog id or when no group has been set.
bool HVUIWeiboTableView::isOwnAnswer(const Notification& notification) const {
    const auto* dialogId = notificationEntry<std::string>(notification.userInfo(), HVWeiboRequest::kDialogIdKey);
    return dialogId && msgGroup_ && *dialogId == msgGroup_->converDialogID.value_or("");
}

// A failed answer leaves the list untouched, and a successful one without posts keeps the old
// posts but still redraws. The pager is not told, since PullPagedList::loadNewer closes the header
// by its own timer.
void HVUIWeiboTableView::weiboQueryNewResp(const Notification& notification) {
    if (!isOwnAnswer(notification)) return;
    const auto outcome = Outcome::from(notification);
    if (!outcome || !outcome->succeeded()) return;
    const auto* posts = notificationEntry<Posts>(notification.userInfo(), "arrResult");
    // Replacing also drops the older pages: a list paged up to 90 posts goes back to the page just
    // received.
    if (posts && !posts->empty()) weiboArray_ = *posts;
    refreshWeibo();
}

void HVUIWeiboTableView::weiboQueryPreResp(const Notification& notification) {
    if (!isOwnAnswer(notification)) return;
    const auto outcome = Outcome::from(notification);
    if (outcome && outcome->succeeded()) {
        if (const auto* posts = notificationEntry<Posts>(notification.userInfo(), "arrResult")) {
            // Appending keeps the order, since the query asked for posts older than the last one
            // held.
            weiboArray_.insert(weiboArray_.end(), posts->begin(), posts->end());
        }
        refreshWeibo();
    }
    // Reported on failure too. Otherwise historyReloading_ would stay set and
    // PullPagedList::loadOlder would turn down every later pull-up.
    paging_->olderAnswered();
}

// Does not look at the dialog id: a successful creation in any group reloads this group's newest
// page.
void HVUIWeiboTableView::createWeiboResponds(const Notification& notification) {
    const auto outcome = Outcome::from(notification);
    if (outcome && outcome->succeeded()) getNewWeibo();
}

// Builds a new cell on each call and takes none from a reuse queue. A row outside the list gives a
// blank cell.
std::shared_ptr<UITableViewCell> HVUIWeiboTableView::cellForRow(NSIndexPath indexPath) {
    auto cell = std::make_shared<UITableViewCell>(UITableViewCell::Style::subtitle, "");
    cell->setSelectionStyle(UITableViewCell::SelectionStyle::none);
    if (indexPath.row < 0 || static_cast<size_t>(indexPath.row) >= weiboArray_.size()) return cell;
    const auto& post = weiboArray_[static_cast<size_t>(indexPath.row)];
    // Uses the same height function as the row callback, so the view fills its row exactly.
    auto view = HVUIWeiboView::initWithFrame({0, 0, 320, HVUIWeiboView::getViewHeight(post)}, post);
    view->setDelegate(postDelegate_);
    cell->contentView()->addSubview(view);
    return cell;
}

// Picks the screen by category. For surveys and activities refId is the id to open; any other post
// is passed whole to the comment screen, with group id 0 if no group is set.
void HVUIWeiboTableView::didSelectRow(NSIndexPath indexPath) {
    deselectRowAtIndexPath(indexPath, true);
    const auto owner = owner_.lock();
    if (!owner || indexPath.row < 0 || static_cast<size_t>(indexPath.row) >= weiboArray_.size()) return;
    const auto& post = weiboArray_[static_cast<size_t>(indexPath.row)];
    const int64_t category = post->category.value_or(0);
    const int64_t refId = post->refId.value_or(0);
    if (category == HVModelActivity::kSurvey) {
        HVSurveyPage::open(refId, *owner);
        return;
    }
    std::shared_ptr<UIViewController> next;
    if (category == HVModelActivity::kNotice || category == HVModelActivity::kSignUp || category == HVModelActivity::kVote) {
        auto detail = std::make_shared<HVUIActivityDetailController>();
        detail->setActivityID(refId);
        next = detail;
    } else {
        next = HVUICommentController::initWithSource(post, msgGroup_ ? msgGroup_->msgGroupID.value_or(0) : 0);
    }
    // Has to be set before the push, as UIKit reads it while pushing.
    next->setHidesBottomBarWhenPushed(true);
    if (auto navigation = owner->navigationController()) navigation->pushViewController(next, true);
}

}  // namespace quenta
