/*
 * Shows a group's pictures as a grid fed from the local media library. refreshMedia rebuilds the
 * thumbnail list; it runs when the group changes and when the library posts a history, new-media
 * or delete notification, so pictures loaded from the service arrive through the library and not
 * through the pager's listener. Pulling the header or footer starts a load in the newer or older
 * direction, and the listener then ends that view's loading state or shows the error. Grids come
 * from create, because the delegates and observers are wired in build, after construction.
 */
#include "iPhone/UI/Groups/HVUIGroupAlbumTableView.h"

#include <algorithm>
#include <any>
#include <unordered_map>

#include "Core/Business/HVMediaLibraryBuzManager.h"
#include "Core/Business/Request/HVRequest.h"
#include "Core/Model/HVModelMessage.h"
#include "Core/Model/HVModelMessageGroup.h"
#include "Core/Utils/HVNotificationCenter.h"
#include "Core/Utils/ModalAlert.h"
#include "Platform/UIKit/UINavigationController.h"
#include "iPhone/UI/CustomUIkit/HVUIImageControl.h"
#include "iPhone/UI/CustomUIkit/HVUINoDataTipView.h"
#include "iPhone/UI/CustomUIkit/HVUIRefreshFooterView.h"
#include "iPhone/UI/CustomUIkit/PLRRefreshTableHeaderView.h"
#include "iPhone/UI/Groups/GroupMediaPager.h"
#include "iPhone/UI/Groups/HVUIGroupAlbumDetailControllerNew.h"
#include "iPhone/UI/Groups/HVUIGroupAlbumTableViewCell.h"
#include "iPhone/UI/Groups/HVUIMessagePhoto.h"

namespace quenta {

namespace {
using Direction = GroupMediaPager::Direction;
constexpr const char* kAlbumImageType = "image";
}  // namespace

// shared_from_this has no owner while the constructor runs, so everything that hands out a pointer
// to the grid waits for build.
std::shared_ptr<HVUIGroupAlbumTableView> HVUIGroupAlbumTableView::create(Rect frame) {
    auto grid = std::make_shared<HVUIGroupAlbumTableView>(frame);
    grid->build();
    return grid;
}

HVUIGroupAlbumTableView::HVUIGroupAlbumTableView(Rect frame)
    : UITableView(frame, Style::plain), photoListener_(std::make_shared<HVUIImageControlDelegate>()) {
    photoListener_->imageClick = [this](HVUIImageControl& control) { imageClick(control); };
    source_->numberOfRowsInSection = [this](UITableView&, int) {
        // Rounds up to whole rows: 9 pictures give (9 + 3) / 4 = 3 rows, and none give 3 / 4 = 0.
        return static_cast<int>((groupPhotosArray_.size() + kColumns - 1) / kColumns);
    };
    source_->cellForRowAtIndexPath = [this](UITableView& table, NSIndexPath path) { return cellFor(table, path); };
    setDataSource(source_);
    setTableDelegate(look_);
    setRowHeight(HVUIGroupAlbumTableViewCell::kRowHeight);
    setSeparatorStyle(SeparatorStyle::none);
    allowsSelection = false;
    setAlwaysBounceVertical(true);
    // Rows have their 4-point margin at the top only (79 = 4 + 75), so this strip gives the last
    // row the same margin below.
    setTableFooterView(std::make_shared<UIView>(Rect{0, 0, frame.size.width, 4}));
}

// The observers are registered under this pointer and must go with the grid.
HVUIGroupAlbumTableView::~HVUIGroupAlbumTableView() { HVNotificationCenter::removeObserver(this); }

void HVUIGroupAlbumTableView::build() {
    const Size size = bounds().size;
    auto self = std::static_pointer_cast<HVUIGroupAlbumTableView>(shared_from_this());
    setDelegate(std::static_pointer_cast<UIScrollViewDelegate>(self));
    tipsView_ = std::make_shared<HVUINoDataTipView>(Rect{0, 0, 320, size.height - 44});
    tipsView_->setTipText("下拉刷新数据\n暂无数据");
    addSubview(tipsView_);
    // Placed one full height above the content, so it comes into sight only when the grid is
    // pulled down past its top.
    refreshHeaderView_ = PLRRefreshTableHeaderView::create(Rect{0, -size.height, size.width, size.height}, "下拉获取新图片...");
    refreshHeaderView_->setDelegate(std::static_pointer_cast<PLRRefreshTableHeaderDelegate>(self));
    addSubview(refreshHeaderView_);
    refreshHeaderView_->refreshLastUpdatedDate();
    refreshFooterView_ = HVUIRefreshFooterView::create(Rect{0, size.height, size.width, size.height});
    refreshFooterView_->setNormalText("上拉松开获取最新");
    refreshFooterView_->setPullingText("上拉松开获取最新");
    refreshFooterView_->setLoadingText("载入中...");
    refreshFooterView_->setDelegate(std::static_pointer_cast<HVUIRefreshFooterViewDelegate>(self));
    addSubview(refreshFooterView_);

    // The notification center keeps these blocks. A strong pointer in them would keep the grid
    // alive, and the destructor that removes them would never run.
    std::weak_ptr<HVUIGroupAlbumTableView> weak = self;
    for (const char* change : {HVMediaLibraryBuzManager::kMediaHistory, HVMediaLibraryBuzManager::kMediaNew})
        HVNotificationCenter::addObserver(
            this,
            [weak](const Notification&) {
                if (const auto grid = weak.lock()) grid->refreshMedia();
            },
            change);
    HVNotificationCenter::addObserver(
        this,
        [weak](const Notification& notification) {
            const auto grid = weak.lock();
            const auto found = notification.userInfo().find("msgIdList");
            if (!grid || found == notification.userInfo().end()) return;
            // The pointer form of any_cast gives null for another type instead of throwing; a
            // missing, mistyped or empty id list leaves the grid as it is.
            const auto* ids = std::any_cast<std::vector<int64_t>>(&found->second);
            if (ids && !ids->empty()) grid->refreshMedia();
        },
        HVMediaLibraryBuzManager::kDocumentDelete);
}

// The same group id returns early and keeps the old group object, its pager and any load under
// way. A null group drops the pager and empties the grid.
void HVUIGroupAlbumTableView::setMsgGroup(std::shared_ptr<HVModelMessageGroup> group) {
    if (group && msgGroup_ && group->msgGroupID == msgGroup_->msgGroupID) return;
    msgGroup_ = std::move(group);
    std::weak_ptr<HVUIGroupAlbumTableView> weak = std::static_pointer_cast<HVUIGroupAlbumTableView>(shared_from_this());
    GroupMediaPager::Listener listener;
    listener.finished = [weak](Direction direction) {
        const auto grid = weak.lock();
        if (!grid) return;
        if (direction == Direction::older)
            grid->refreshFooterView_->refreshScrollViewDataSourceDidFinishedLoading(*grid);
        else
            grid->refreshHeaderView_->plrRefreshScrollViewDataSourceDidFinishedLoading(*grid);
    };
    listener.failed = [](Direction, HVRequest& request) { ModalAlert::say(request.stateDesc()); };
    pager_ = msgGroup_ ? std::make_unique<GroupMediaPager>(msgGroup_->msgGroupID.value_or(0), kAlbumImageType, std::move(listener))
                       : nullptr;
    refreshMedia();
}

void HVUIGroupAlbumTableView::refreshMedia() {
    // A message still listed keeps its thumbnail and the picture it has loaded: a page of pictures
    // costs only its new thumbnails.
    std::unordered_map<int64_t, std::shared_ptr<HVUIMessagePhoto>> earlier;
    // The old thumbnails are moved out by message id first; those not claimed by the new list are
    // released when this method returns.
    for (auto& thumbnail : groupPhotosArray_) earlier.emplace(thumbnail->messageID(), std::move(thumbnail));
    groupPhotosArray_.clear();
    if (msgGroup_) {
        for (const auto& message :
             HVMediaLibraryBuzManager::getInstance().getMediaListWithGroupId(msgGroup_->msgGroupID, kAlbumImageType)) {
            if (!message) continue;
            const auto kept = earlier.find(message->msgID.value_or(0));
            // Id 0 stands for a message without an id. Several may share it, so such a thumbnail
            // is never reused.
            if (kept != earlier.end() && kept->first != 0) {
                groupPhotosArray_.push_back(std::move(kept->second));
                // Erased once taken, so a second message with the same id gets a new thumbnail and
                // not the emptied pointer.
                earlier.erase(kept);
            } else if (auto thumbnail = HVUIMessagePhoto::msgPhotoFromDBMsg(message)) {
                // Kept thumbnails already have this listener; only new ones need it. A message
                // that yields no thumbnail is left out.
                thumbnail->photo()->setDelegate(photoListener_);
                groupPhotosArray_.push_back(std::move(thumbnail));
            }
        }
    }
    reloadData();
    // The footer is placed by contentSize, so it follows the reload that may change it.
    changeButtonPosition();
    if (tipsView_) tipsView_->setHidden(!groupPhotosArray_.empty());
}

std::shared_ptr<UITableViewCell> HVUIGroupAlbumTableView::cellFor(UITableView& table, NSIndexPath path) {
    // The identifier names the exact row, so a reused cell returns to the place it had and its
    // thumbnails mostly need no moving.
    const std::string identifier =
        "HVUIGroupAlbumTableViewCell," + std::to_string(path.section) + "," + std::to_string(path.row);
    auto cell = std::dynamic_pointer_cast<HVUIGroupAlbumTableViewCell>(table.dequeueReusableCellWithIdentifier(identifier));
    if (!cell) cell = std::make_shared<HVUIGroupAlbumTableViewCell>(kColumns, identifier);
    const size_t first = static_cast<size_t>(path.row) * kColumns;
    // The last row may be short: with 10 pictures, row 2 runs from 8 to min(12, 10) = 10 and shows
    // two.
    const size_t last = std::min(first + kColumns, groupPhotosArray_.size());
    cell->showPhotos({groupPhotosArray_.begin() + static_cast<std::ptrdiff_t>(first),
                      groupPhotosArray_.begin() + static_cast<std::ptrdiff_t>(last)});
    return cell;
}

void HVUIGroupAlbumTableView::getMorePhotos() {
    // The footer turns to loading only when load returns true; otherwise it keeps its state.
    if (pager_ && pager_->load(Direction::older)) refreshFooterView_->setState(RefreshState::loading);
}

void HVUIGroupAlbumTableView::imageClick(HVUIImageControl& control) {
    if (!msgGroup_) return;
    // The pager wants messages, not thumbnails, so the list is read again. The tapped picture is
    // then found by the message id in the control's tag, since its position may have shifted.
    auto list = HVMediaLibraryBuzManager::getInstance().getMediaListWithGroupId(msgGroup_->msgGroupID, kAlbumImageType);
    size_t start = 0;
    // A tag that is missing, of another type or not positive leaves start at 0.
    if (const auto* tag = std::any_cast<int64_t>(&control.imageTagEx()); tag && *tag > 0) {
        const auto found = std::find_if(list.begin(), list.end(),
                                        [tag](const auto& message) { return message && message->msgID == *tag; });
        if (found != list.end()) start = static_cast<size_t>(found - list.begin());
    }
    auto pager = std::make_shared<HVUIGroupAlbumDetailControllerNew>();
    pager->setMsgs(std::move(list));
    pager->setCurrentIndex(start);
    pager->setCanEdit(canEdit_);
    pager->setGroupId(msgGroup_->msgGroupID.value_or(0));
    const auto owner = ownerController_.lock();
    // Without a living owner on a navigation stack nothing opens, and the prepared pager is
    // dropped.
    if (const auto navigation = owner ? owner->navigationController() : nullptr) navigation->pushViewController(pager, true);
}

void HVUIGroupAlbumTableView::setContentSize(Size size) {
    // Content shorter than the table is given the table's own size: 162 points in a 400-point
    // table become 400.
    UITableView::setContentSize(size.height < bounds().size.height ? bounds().size : size);
}

void HVUIGroupAlbumTableView::plrRefreshTableHeaderDidTriggerRefresh(PLRRefreshTableHeaderView&) {
    if (pager_) pager_->load(Direction::newer);
}

bool HVUIGroupAlbumTableView::plrRefreshTableHeaderDataSourceIsLoading(PLRRefreshTableHeaderView&) {
    return pager_ && pager_->isLoading(Direction::newer);
}

void HVUIGroupAlbumTableView::refreshTableFooterDidTriggerRefresh(HVUIRefreshFooterView&) { getMorePhotos(); }

bool HVUIGroupAlbumTableView::refreshTableFooterDataSourceIsLoading(HVUIRefreshFooterView&) {
    return pager_ && pager_->isLoading(Direction::older);
}

double HVUIGroupAlbumTableView::tableViewFrameHeight() { return bounds().size.height; }

void HVUIGroupAlbumTableView::scrollViewDidScroll(UIScrollView& scrollView) {
    // A negative offset means the content is pulled below its top, which concerns the header;
    // everything else, 0 included, goes to the footer. scrollViewDidEndDragging splits the same
    // way, so the release reaches the view that followed the drag.
    if (scrollView.contentOffset().y < 0)
        refreshHeaderView_->plrRefreshScrollViewDidScroll(scrollView);
    else
        refreshFooterView_->refreshScrollViewDidScroll(scrollView);
}

void HVUIGroupAlbumTableView::scrollViewDidEndDragging(UIScrollView& scrollView, bool) {
    if (scrollView.contentOffset().y < 0)
        refreshHeaderView_->plrRefreshScrollViewDidEndDragging(scrollView);
    else
        refreshFooterView_->refreshScrollViewDidEndDragging(scrollView);
}

void HVUIGroupAlbumTableView::changeButtonPosition() {
    if (!refreshFooterView_) return;
    const Size size = bounds().size;
    // Below the content, but never inside the visible area: content of 300 in a 400-point table
    // puts the footer at 400, content of 800 at 800.
    refreshFooterView_->setFrame(Rect{0, std::max(contentSize().height, size.height), size.width, size.height});
}

}  // namespace quenta
