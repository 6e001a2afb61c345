/*
 * Lists the comments on one source message, with the message itself as the table's header.
 * PullPagedList sends the requests through two callbacks, and the answers arrive as notifications,
 * which isOwnAnswer matches to this source. rowsOf turns an answer into rows: older comments are
 * appended, while a newest page replaces the list. viewDidLoad makes tableView_ and paging_, so it
 * has to run before any loading or answer handling.
 */
#include "iPhone/UI/Activity/HVUICommentController.h"

#include "Core/Business/HVCommentRequest.h"
#include "Core/Business/HVFavoriteRequest.h"
#include "Core/Business/HVWeiboRequest.h"
#include "Core/Model/HVModelComment.h"
#include "Core/Model/HVModelMessage.h"
#include "Core/Model/HVModelMessageGroupMember.h"
#include "Core/Utils/HVNotificationCenter.h"
#include "Core/Utils/Outcome.h"
#include "Platform/UIKit/UIBarButtonItem.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UINavigationController.h"
#include "Platform/UIKit/UIScreen.h"
#include "iPhone/UI/Activity/ActivityAnswers.h"
#include "iPhone/UI/Activity/HVUICommentTableViewCell.h"
#include "iPhone/UI/Activity/HVUIStartCommentController.h"
#include "iPhone/UI/Activity/PullPagedList.h"
#include "iPhone/UI/Activity/MicroblogAuthor.h"
#include "iPhone/UI/Shared/HVHypertextView.h"
#include "iPhone/UI/CustomUIkit/BackButtonItem.h"
#include "iPhone/UI/CustomUIkit/HVUIImageControl.h"
#include "iPhone/UI/Shared/ActivityViews.h"

namespace quenta {

namespace {
using Comments = std::vector<std::shared_ptr<HVModelComment>>;
constexpr const char* kCommentCellIdentifier = "Cell";

// Used both for measuring row heights and for laying out the comment text in cellForRow. With two
// different widths the text would wrap differently and no longer fit its row.
double commentTextWidth() { return UIScreen::mainScreen().bounds().size.width - HVUICommentTableViewCell::kTextInset; }
}  // namespace

std::shared_ptr<HVUICommentController> HVUICommentController::initWithSource(std::shared_ptr<HVModelMessage> source,
                                                                             int64_t groupId) {
    return std::make_shared<HVUICommentController>(std::move(source), groupId);
}

HVUICommentController::HVUICommentController(std::shared_ptr<HVModelMessage> source, int64_t groupId)
    : source_(std::move(source)), groupId_(groupId) {
    // Without a source the id and category keep their initial values, and viewDidLoad adds no
    // header.
    if (!source_) return;
    sourceId_ = source_->serverID.value_or(0);
    // A microblog post goes under kPostCategory whatever category the message carries; other
    // messages use their own, or 0 if it is unset. Requests and answer matching both rely on this
    // value.
    sourcesCategory_ = source_->messageType == HVWeiboRequest::kPostType ? kPostCategory : source_->category.value_or(0);
}

// The observers are registered under this pointer and their handlers use it, so they have to go
// before the object does.
HVUICommentController::~HVUICommentController() { HVNotificationCenter::removeObserver(this); }

void HVUICommentController::viewDidLoad() {
    // The bar buttons belong to this controller's own navigation item, so a strong capture would
    // form a cycle and keep the screen alive. shared_from_this needs a controller already owned by
    // a shared_ptr, as initWithSource returns.
    std::weak_ptr<HVUICommentController> weakSelf = std::static_pointer_cast<HVUICommentController>(shared_from_this());
    navigationItem().setLeftBarButtonItem(makeCancelButtonItem(
        [weakSelf] {
            if (auto self = weakSelf.lock(); self && self->navigationController()) {
                self->navigationController()->popViewControllerAnimated(true);
            }
        }));
    navigationItem().setRightBarButtonItem(std::make_shared<UIBarButtonItem>(
        "发表评论", UIBarButtonItem::Style::plain, [weakSelf] {
            if (auto self = weakSelf.lock()) self->startComment();
        }));

    const Size size = view()->bounds().size;
    tableView_ = std::make_shared<HVUICommetTableView>(Rect{{0, 0}, size}, UITableView::Style::plain);
    tableView_->setAutoresizingMask(UIView::flexibleWidth | UIView::flexibleHeight);
    tableView_->setRowHeight(60);
    tableView_->allowsSelection = false;
    // As in UIKit, an empty footer view keeps a plain table from drawing separators below the last
    // row.
    tableView_->setTableFooterView(std::make_shared<UIView>(Rect{}));
    dataSource_->numberOfRowsInSection = [this](UITableView&, int) { return static_cast<int>(commentList_.size()); };
    dataSource_->cellForRowAtIndexPath = [this](UITableView&, NSIndexPath path) { return cellForRow(path); };
    // Takes precedence over the fixed row height of 60 set above, so each row is as high as its
    // comment needs.
    tableDelegate_->heightForRowAtIndexPath = [this](UITableView&, NSIndexPath path) {
        return commentList_.at(static_cast<size_t>(path.row))->rowHeight(commentTextWidth());
    };
    tableView_->setDataSource(dataSource_);
    tableView_->setTableDelegate(tableDelegate_);

    postDelegate_->favMsg = [](int64_t serverId) { HVFavoriteRequest::getInstance().createFavorite(serverId, 0); };
    postDelegate_->imageClick = [weakSelf](HVUIImageControl& control) {
        if (auto self = weakSelf.lock()) ActivityViews::showPicture(*self, control.resourceID());
    };
    postDelegate_->openScreen = pushingOn(weakSelf);
    if (source_) {
        auto post = HVUIWeiboView::initWithFrame({0, 0, size.width, HVUIWeiboView::getViewHeight(source_)}, source_);
        post->setDelegate(postDelegate_);
        post->setBackgroundColor(UIColor::rgba(245 / 255.0, 245 / 255.0, 245 / 255.0));
        tableView_->setTableHeaderView(post);
    }
    view()->addSubview(tableView_);
    paging_ = PullPagedList::attach(*tableView_, {"下拉获取新评论...", "上拉获取更多评论", "松开获取更多评论", "评论载入中…"},
                                    {[this] {
                                         HVCommentRequest::getInstance().queryNewComment(std::nullopt, 0, sourceId_,
                                                                                         sourcesCategory_);
                                     },
                                     [this] {
                                         // Older comments are asked for from the id of the last
                                         // row. An empty list sends 0, as the first load at the
                                         // end of viewDidLoad does.
                                         const Number last =
                                             commentList_.empty() ? Number(0) : commentList_.back()->comment()->commentID;
                                         HVCommentRequest::getInstance().queryPreComment(last.value_or(0), kPageSize,
                                                                                         sourceId_, sourcesCategory_);
                                     }});

    const auto observe = [this](const char* name, void (HVUICommentController::*handler)(const Notification&)) {
        observeOnMain(this, name, alive_,
                      [this, handler](const Notification& notification) { (this->*handler)(notification); });
    };
    observe(HVCommentRequest::kQueryPre, &HVUICommentController::refreshHistoryComment);
    observe(HVCommentRequest::kQueryNew, &HVUICommentController::refreshNewComment);
    observe(HVCommentRequest::kCreate, &HVUICommentController::createCommentResponds);
    // Comes last, when paging_ and the observers are in place, so the first answer finds its
    // handler.
    getMoreComments();
}

void HVUICommentController::startComment() {
    auto composer = HVUIStartCommentController::initWithId(sourceId_, sourcesCategory_);
    composer->setHidesBottomBarWhenPushed(true);
    if (auto navigation = navigationController()) navigation->pushViewController(composer, true);
}

void HVUICommentController::getMoreComments() { paging_->loadOlder(); }

void HVUICommentController::reloadNewest() { paging_->loadNewer(); }

bool HVUICommentController::isOwnAnswer(const Notification& notification) const {
    const auto& info = notification.userInfo();
    const auto* id = notificationEntry<int64_t>(info, HVCommentRequest::kSourceIdKey);
    const auto* category = notificationEntry<int64_t>(info, HVCommentRequest::kCategoryKey);
    // Both entries have to be present and equal. The id alone is not enough, since the same number
    // may occur under another category.
    return id && category && *id == sourceId_ && *category == sourcesCategory_;
}

std::vector<std::shared_ptr<HVUICommentData>> HVUICommentController::rowsOf(const Notification& notification) const {
    std::vector<std::shared_ptr<HVUICommentData>> rows;
    const auto outcome = Outcome::from(notification);
    // A failed or unreadable answer gives the same empty list as a successful one without
    // comments, so callers can't tell them apart and keep the rows they have.
    if (!outcome || !outcome->succeeded()) return rows;
    if (const auto* comments = notificationEntry<Comments>(notification.userInfo(), "arrResult")) {
        for (const auto& comment : *comments) {
            if (comment) rows.push_back(std::make_shared<HVUICommentData>(comment, groupId_));
        }
    }
    return rows;
}

void HVUICommentController::refreshHistoryComment(const Notification& notification) {
    if (!isOwnAnswer(notification)) return;
    auto rows = rowsOf(notification);
    if (!rows.empty()) {
        commentList_.insert(commentList_.end(), rows.begin(), rows.end());
        refreshComment();
    }
    // Told after failed and empty answers as well, because the request for older comments has
    // ended either way. Answers for other sources return before this and don't touch the paging.
    paging_->olderAnswered();
}

void HVUICommentController::refreshNewComment(const Notification& notification) {
    if (!isOwnAnswer(notification)) return;
    auto rows = rowsOf(notification);
    // An empty answer keeps the comments on show. Otherwise the whole list is replaced, which
    // drops older pages loaded before; paging then goes on from the new last row.
    if (rows.empty()) return;
    commentList_ = std::move(rows);
    refreshComment();
}

void HVUICommentController::createCommentResponds(const Notification& notification) {
    if (!isOwnAnswer(notification)) return;
    const auto outcome = Outcome::from(notification);
    // The new comment is not inserted here: a successful creation asks for the newest page, which
    // arrives in refreshNewComment.
    if (outcome && outcome->succeeded()) reloadNewest();
}

void HVUICommentController::refreshComment() {
    tableView_->reloadData();
    // Placed after the reload, when the table already has its new rows.
    paging_->placeFooter();
}

std::shared_ptr<UITableViewCell> HVUICommentController::cellForRow(NSIndexPath indexPath) {
    auto cell = std::dynamic_pointer_cast<HVUICommentTableViewCell>(tableView_->dequeueReusableCellWithIdentifier(kCommentCellIdentifier));
    if (!cell) cell = std::make_shared<HVUICommentTableViewCell>(kCommentCellIdentifier);
    if (indexPath.row < 0 || static_cast<size_t>(indexPath.row) >= commentList_.size()) return cell;
    const auto& row = *commentList_[static_cast<size_t>(indexPath.row)];
    const auto& member = row.groupMember();
    // Cells are reused, so the picture is set even for an unknown member, with an empty id;
    // otherwise the former row's picture would stay.
    cell->header()->setResourceID(member ? member->headerResID().value_or("") : "");
    cell->memberName()->setText(MicroblogAuthor::nameOf(member, row.comment() ? row.comment()->loginName.value_or("") : ""));
    cell->commentDate()->setText(row.getDateString());
    cell->commentContent()->setHypertext(row.content());
    cell->commentContent()->setOpenScreen(pushingOn(weak_from_this()));
    // Sized last, once the text is set, because the height follows from the text at this width.
    cell->commentContent()->fixSizeWithWidth(commentTextWidth());
    return cell;
}

}  // namespace quenta
