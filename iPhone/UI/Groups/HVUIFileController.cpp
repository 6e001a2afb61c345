/*
 * Lists the "doc" messages of one group and keeps the table in step with the media library.
 * viewDidLoad builds the views, the pager and the delete request, shows what the library holds and
 * asks the service for older documents if that is nothing. Drags pass through the scroll callbacks
 * to the header or footer, whose delegate methods start the pager; its answer makes refreshMedia
 * read the library again. A deletion runs from the table to deleteRequest_, while the row leaves
 * later, when the kDocumentDelete notification arrives. The group and the edit right must be set
 * before the view loads.
 */
#include "iPhone/UI/Groups/HVUIFileController.h"

#include <algorithm>

#include "Core/Business/HVMediaLibraryBuzManager.h"
#include "Core/Business/HVMessageGroupBuzManager.h"
#include "Core/Business/Request/HVDeleteQunMessagesRequest.h"
#include "Core/Model/AttachmentName.h"
#include "Core/Model/HVModelMessage.h"
#include "Core/Model/HVModelMessageGroup.h"
#include "Core/Model/HVModelMessageGroupMember.h"
#include "Core/Utils/CoreUtils.h"
#include "Core/Utils/HVNotificationCenter.h"
#include "Core/Utils/HVResourceInfo.h"
#include "Core/Utils/HVSettings.h"
#include "Core/Utils/ModalAlert.h"
#include "Core/Utils/ToastPresenter.h"
#include "Platform/UIKit/UIBarButtonItem.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UINavigationController.h"
#include "iPhone/UI/CustomUIkit/HVUIFileTableView.h"
#include "iPhone/UI/CustomUIkit/HVUINoDataTipView.h"
#include "iPhone/UI/CustomUIkit/HVUIRefreshFooterView.h"
#include "iPhone/UI/CustomUIkit/HVWaitingView.h"
#include "iPhone/UI/CustomUIkit/PLRRefreshTableHeaderView.h"
#include "iPhone/UI/Groups/GroupMediaPager.h"

#include "iPhone/UI/Base/Palette.h"
#include "iPhone/UI/Shared/GroupLabel.h"
#include "iPhone/UI/Shared/ScreenNavigation.h"

namespace quenta {

namespace {
using Direction = GroupMediaPager::Direction;
// Passed both to the library read and to the pager, so that what is fetched is also what is
// listed.
constexpr const char* kDocType = "doc";
constexpr double kToastSeconds = 1.0;

}  // namespace

// Compares the type name from CoreUtils with the table in order; a type that is not in the table
// gets the plain "ic_file".
std::string HVUIFileController::iconOf(const std::string& mimeType) {
    static const std::pair<const char*, const char*> icons[] = {
        {"doc", "ic_file_doc_blue"}, {"pdf", "ic_file_pdf_blue"},     {"xls", "ic_file_xls_blue"},
        {"ppt", "ic_file_ppt_blue"}, {"txt", "ic_file_txt_blue"},     {"html", "ic_file_htm_blue"},
        {"audio", "ic_file_music_blue"}, {"video", "ic_file_video_blue"},
    };
    const std::string type = CoreUtils::getTypeByMime(mimeType);
    for (const auto& [kind, icon] : icons)
        if (type == kind) return icon;
    return "ic_file";
}

HVUIFileController::HVUIFileController() : deleteListener_(std::make_shared<HVRequestDelegate>()) {
    // These callbacks hold a bare this, which is why the destructor detaches the listener from the
    // request. They also use waitingView_, which exists once viewDidLoad has run.
    deleteListener_->onRequestResponse = [this](HVRequest&) {
        waitingView_->stop();
        // The row is not removed here; deleteDocumentRespond does that when the notification
        // comes.
        ToastPresenter::show(kDeletedText, kToastSeconds, ToastPresenter::kPositionCenter);
    };
    deleteListener_->onRequestError = [this](HVRequest& request) {
        waitingView_->stop();
        ModalAlert::say(request.stateDesc());
    };
    source_->numberOfRowsInSection = [this](UITableView&, int) { return static_cast<int>(arrFiles_.size()); };
    source_->cellForRowAtIndexPath = [this](UITableView&, NSIndexPath path) { return cellFor(path.row); };
    // Read at each call, so a later setCanEdit changes what the rows allow.
    source_->canEditRowAtIndexPath = [this](UITableView&, NSIndexPath) { return canEdit_; };
    source_->commitEditingStyle = [this](UITableView&, UITableViewCell::EditingStyle style, NSIndexPath path) {
        // A row past the end of the current list is ignored, as is any style but remove.
        if (style != UITableViewCell::EditingStyle::remove || path.row >= static_cast<int>(arrFiles_.size())) return;
        // A message without a server id cannot be named to the service, so the tap does nothing.
        if (const auto serverId = arrFiles_[static_cast<size_t>(path.row)]->serverID) deleteDocument(*serverId);
    };
    // Outside edit mode the style is none, which in UIKit also turns off swipe-to-delete; the Edit
    // button is then the way in.
    look_->editingStyleForRowAtIndexPath = [this](UITableView& table, NSIndexPath) {
        return table.isEditing() ? UITableViewCell::EditingStyle::remove : UITableViewCell::EditingStyle::none;
    };
    look_->titleForDeleteConfirmationButtonForRowAtIndexPath = [](UITableView&, NSIndexPath) {
        return std::string("云端删除");
    };
    look_->didSelectRowAtIndexPath = [this](UITableView& table, NSIndexPath path) {
        openDocument(path.row);
        table.deselectRowAtIndexPath(path, true);
    };
}

// The observer was registered under this, so the same pointer takes it out. deleteRequest_ is null
// if the view never loaded; otherwise dropping its delegate keeps a late answer from calling into
// a destroyed controller.
HVUIFileController::~HVUIFileController() {
    HVNotificationCenter::removeObserver(this);
    if (deleteRequest_) deleteRequest_->setDelegate(nullptr);
}

// The object must already be owned by a shared_ptr, so this cannot be called from the constructor.
// The downcast holds because the object is of this class.
std::shared_ptr<HVUIFileController> HVUIFileController::self() {
    return std::static_pointer_cast<HVUIFileController>(shared_from_this());
}

void HVUIFileController::viewDidLoad() {
    UIViewController::viewDidLoad();
    setTitle(kTitle);
    // Decided once, at load: granting the right later does not add the button.
    if (canEdit_) {
        // The button belongs to this controller's navigation item, so a strong capture would form
        // a cycle and keep the screen alive.
        std::weak_ptr<HVUIFileController> weak = self();
        editItem_ = std::make_shared<UIBarButtonItem>("编辑", UIBarButtonItem::Style::bordered, [weak] {
            if (const auto screen = weak.lock()) screen->setEditing(!screen->tableViewFiles_->isEditing());
        });
        navigationItem().setRightBarButtonItem(editItem_);
    }
    const Size size = view()->bounds().size;
    tableViewFiles_ = std::make_shared<HVUIFileTableView>(view()->bounds(), UITableView::Style::plain);
    tableViewFiles_->setAutoresizingMask(UIView::flexibleWidth | UIView::flexibleHeight);
    tableViewFiles_->setRowHeight(kRowHeight);
    // In UIKit an empty footer stops a plain table from drawing separator lines below the last
    // row.
    tableViewFiles_->setTableFooterView(std::make_shared<UIView>(Rect{}));
    tableViewFiles_->setDataSource(source_);
    tableViewFiles_->setTableDelegate(look_);
    tableViewFiles_->setDelegate(std::static_pointer_cast<UIScrollViewDelegate>(self()));
    view()->addSubview(tableViewFiles_);

    tipsView_ = std::make_shared<HVUINoDataTipView>(tableViewFiles_->bounds());
    tipsView_->setTipText("下拉刷新数据\n暂无数据");
    tableViewFiles_->addSubview(tipsView_);
    // Placed a full height above the content: in a view 480 high it spans y -480 to 0 and comes
    // into sight when the list is pulled down.
    refreshHeaderView_ = PLRRefreshTableHeaderView::create(Rect{0, -size.height, size.width, size.height}, "松开即可获取更多...");
    refreshHeaderView_->setDelegate(std::static_pointer_cast<PLRRefreshTableHeaderDelegate>(self()));
    tableViewFiles_->addSubview(refreshHeaderView_);
    refreshHeaderView_->refreshLastUpdatedDate();
    refreshFooterView_ = HVUIRefreshFooterView::create(Rect{0, size.height, size.width, size.height});
    refreshFooterView_->setNormalText("上拉获取最新");
    refreshFooterView_->setPullingText("上拉获取最新");
    refreshFooterView_->setLoadingText("载入中...");
    refreshFooterView_->setDelegate(std::static_pointer_cast<HVUIRefreshFooterViewDelegate>(self()));
    tableViewFiles_->addSubview(refreshFooterView_);

    // The pager and the notification centre get weak references, so a callback that comes after
    // the screen has gone does nothing.
    std::weak_ptr<HVUIFileController> weak = self();
    const auto alive = [weak] { return weak.lock(); };
    GroupMediaPager::Listener listener;
    // The answer carries no items to this screen; the rows are read from the library again.
    listener.answered = [alive](Direction) {
        if (const auto screen = alive()) screen->refreshMedia();
    };
    listener.finished = [alive](Direction direction) {
        const auto screen = alive();
        if (!screen) return;
        // Older documents are loaded by the footer and newer ones by the header, so the direction
        // tells which indicator has to end.
        if (direction == Direction::older)
            screen->refreshFooterView_->refreshScrollViewDataSourceDidFinishedLoading(*screen->tableViewFiles_);
        else
            screen->refreshHeaderView_->plrRefreshScrollViewDataSourceDidFinishedLoading(*screen->tableViewFiles_);
        screen->changeButtonPosition();
    };
    listener.failed = [](Direction, HVRequest& request) {
        ToastPresenter::show(request.stateDesc(), kToastSeconds, ToastPresenter::kPositionCenter);
    };
    // The group is dereferenced here, so it must not be null. Its id is fixed in the pager from
    // now on, with 0 standing in for a missing one.
    pager_ = std::make_unique<GroupMediaPager>(msgGroup_->msgGroupID.value_or(0), kDocType, std::move(listener));
    deleteRequest_ = std::make_shared<HVDeleteQunMessagesRequest>();
    deleteRequest_->setDelegate(deleteListener_);

    const double panel = 120;
    waitingView_ = std::make_shared<HVWaitingView>(Rect{(size.width - panel) / 2, (size.height - panel) / 2, panel, panel});
    waitingView_->setProgressHidden(true);
    view()->addSubview(waitingView_);
    HVNotificationCenter::addObserver(
        this,
        [weak](const Notification& notification) {
            if (const auto screen = weak.lock()) screen->deleteDocumentRespond(notification);
        },
        HVMediaLibraryBuzManager::kDocumentDelete);

    // Local rows come first. getMoreDocs needs the pager and the footer, so it has to stay below
    // their creation.
    refreshMedia();
    if (arrFiles_.empty()) getMoreDocs();
}

// Needs the loaded table; editItem_ is null for a member without the edit right, who has no title
// to change.
void HVUIFileController::setEditing(bool editing) {
    tableViewFiles_->setEditing(editing, true);
    if (editItem_) editItem_->setTitle(editing ? "完成" : "编辑");
}

// Replaces the whole list, so row numbers taken earlier no longer hold. The reload follows at
// once, because the table's callbacks index arrFiles_ directly.
void HVUIFileController::refreshMedia() {
    arrFiles_ = HVMediaLibraryBuzManager::getInstance().getMediaListWithGroupId(msgGroup_->msgGroupID, kDocType);
    tableViewFiles_->reloadData();
    tipsView_->setHidden(!arrFiles_.empty());
    changeButtonPosition();
}

// The footer turns to loading if the pager accepts the request; when load returns false its state
// is left alone.
void HVUIFileController::getMoreDocs() {
    if (pager_->load(Direction::older)) refreshFooterView_->setState(RefreshState::loading);
}

void HVUIFileController::plrRefreshTableHeaderDidTriggerRefresh(PLRRefreshTableHeaderView&) {
    pager_->load(Direction::newer);
}

bool HVUIFileController::plrRefreshTableHeaderDataSourceIsLoading(PLRRefreshTableHeaderView&) {
    return pager_->isLoading(Direction::newer);
}

void HVUIFileController::refreshTableFooterDidTriggerRefresh(HVUIRefreshFooterView&) { getMoreDocs(); }

bool HVUIFileController::refreshTableFooterDataSourceIsLoading(HVUIRefreshFooterView&) {
    return pager_->isLoading(Direction::older);
}

double HVUIFileController::tableViewFrameHeight() { return tableViewFiles_->bounds().size.height; }

// The sign of the offset picks the receiver: at -30 the list is pulled below its top and the
// header follows, at 0 or more the footer does. scrollViewDidEndDragging splits the same way, so
// the view that followed the drag also handles its release.
void HVUIFileController::scrollViewDidScroll(UIScrollView& scrollView) {
    if (scrollView.contentOffset().y < 0)
        refreshHeaderView_->plrRefreshScrollViewDidScroll(scrollView);
    else
        refreshFooterView_->refreshScrollViewDidScroll(scrollView);
}

void HVUIFileController::scrollViewDidEndDragging(UIScrollView& scrollView, bool) {
    if (scrollView.contentOffset().y < 0)
        refreshHeaderView_->plrRefreshScrollViewDidEndDragging(scrollView);
    else
        refreshFooterView_->refreshScrollViewDidEndDragging(scrollView);
}

// Puts the footer below the content, but never above the lower edge of the table. In a table 480
// high, 3 rows of 62 make 186 and the footer sits at 480; 10 rows make 620 and it sits at 620.
void HVUIFileController::changeButtonPosition() {
    const Size size = tableViewFiles_->bounds().size;
    refreshFooterView_->setFrame(Rect{0, std::max(tableViewFiles_->contentSize().height, size.height), size.width, size.height});
}

// Builds a new cell at each call, without reuse. The labels are laid out for a box 320 wide; at()
// throws for a row outside the list.
std::shared_ptr<UITableViewCell> HVUIFileController::cellFor(int row) {
    const auto& message = *arrFiles_.at(static_cast<size_t>(row));
    // A name field without a size part shows neither.
    const auto attachment = AttachmentName::parse(message.attachmentName.value_or(""));
    const std::string name = attachment.sizeText ? attachment.fileName : std::string();
    const std::string size = attachment.sizeText.value_or("");
    auto cell = std::make_shared<UITableViewCell>(UITableViewCell::Style::subtitle, "");
    auto box = std::make_shared<UIView>(Rect{0, 0, 320, kRowHeight});
    auto icon = std::make_shared<UIImageView>(UIImage::imageNamed(iconOf(message.mimeType.value_or(""))));
    icon->setFrame(Rect{10, 15, 26, 33});
    box->addSubview(icon);
    box->addSubview(groupLabel(Rect{40, 11, 230, 18}, name, UIFont::systemFontOfSize(16), Palette::rgb(49, 49, 49)));
    auto date = groupLabel(Rect{225, 38, 65, 12},
                           CoreUtils::getMonthDayStringWithDateEx(CoreUtils::getDateFormatWithLong(message.date.value_or(0))),
                           UIFont::systemFontOfSize(11), Palette::rgb(178, 178, 178));
    date->setTextAlignment(UITextAlignment::right);
    box->addSubview(date);
    const std::string address = message.address.value_or("");
    std::string sender;
    // The user's own documents show "我" and the size. For others the member's name is used, or the
    // address if the member is unknown or has no name.
    if (address == HVSettings::getInstance()->loginMobileNumber()) {
        sender = "我 " + size;
    } else {
        const auto member = HVMessageGroupBuzManager().getMemberByMobile(address, msgGroup_->msgGroupID);
        sender = (member ? member->name().value_or(address) : address) + " " + size;
    }
    box->addSubview(groupLabel(Rect{40, 36, 200, 15}, sender, UIFont::systemFontOfSize(13), Palette::rgb(128, 128, 128)));
    cell->contentView()->addSubview(box);
    auto arrow = std::make_shared<UIImageView>(UIImage::imageNamed("arrow_in"));
    arrow->setFrame(Rect{300, 25, 10, 14});
    cell->addSubview(arrow);
    return cell;
}

// Checks the row itself, then hands the viewer the resource id, name and type. Unlike cellFor, it
// uses the file name even when no size part was found.
void HVUIFileController::openDocument(int row) {
    if (row < 0 || row >= static_cast<int>(arrFiles_.size())) return;
    const auto& message = *arrFiles_[static_cast<size_t>(row)];
    // The download stores the file under the name it was sent with.
    const std::string name = AttachmentName::parse(message.attachmentName.value_or("")).fileName;
    HVResourceInfo info;
    info.setResID(message.attachResID);
    info.setResName(name);
    info.setResMimeType(message.mimeType);
    auto viewer = ScreenNavigation::current().documentViewer(info, name);
    if (!viewer) return;
    viewer->setHidesBottomBarWhenPushed(true);
    if (const auto navigation = navigationController()) navigation->pushViewController(viewer, true);
}

// Repeats the check of the edit right because the method is public. The outcome reaches
// deleteListener_, which stops the waiting view on success and on error alike.
void HVUIFileController::deleteDocument(int64_t serverId) {
    if (!canEdit_) return;
    // Without a session the request fails at once, which ends the wait.
    waitingView_->start();
    deleteRequest_->deleteQunDocuments({serverId});
}

void HVUIFileController::deleteDocumentRespond(const Notification& notification) {
    const auto found = notification.userInfo().find("msgIdList");
    if (found == notification.userInfo().end()) return;
    // The pointer form of any_cast yields null for another type instead of throwing, so such a
    // notification is ignored.
    const auto* ids = std::any_cast<std::vector<int64_t>>(&found->second);
    if (!ids) return;
    for (const int64_t id : *ids) {
        // Ids that are not in this list are skipped, and a message without a server id matches
        // none.
        const auto row = std::find_if(arrFiles_.begin(), arrFiles_.end(),
                                      [id](const Message& message) { return message->serverID == id; });
        if (row == arrFiles_.end()) continue;
        // The index is taken before erase, which invalidates the iterator, and the list shrinks
        // before the table is told, since the table counts rows from it. With server ids 5, 7, 9
        // and a deletion of 7 and 9, both go at index 1, because 9 has moved up by then.
        const int index = static_cast<int>(row - arrFiles_.begin());
        arrFiles_.erase(row);
        tableViewFiles_->deleteRowsAtIndexPaths({{0, index}}, UITableView::RowAnimation::fade);
    }
}

}  // namespace quenta
