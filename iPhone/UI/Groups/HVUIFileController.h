/*
 * Declares a screen that is its own delegate for scrolling, the pull-down header and the pull-up
 * footer, while source_ and look_ answer the table through callbacks set in the constructor.
 * arrFiles_ is the state they share: a table row is an index into it. Call setMsgGroup and
 * setCanEdit first, then let the view load; until then the view accessors return null.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Platform/UIKit/UIScrollViewDelegate.h"
#include "Platform/UIKit/UITableView.h"
#include "Platform/UIKit/UIViewController.h"
#include "iPhone/UI/CustomUIkit/HVUIRefreshFooterViewDelegate.h"
#include "iPhone/UI/CustomUIkit/PLRRefreshTableHeaderDelegate.h"

namespace quenta {

// Forward declarations suffice for the smart pointers below, but a unique_ptr needs the full
// GroupMediaPager type to destroy it. The constructor and destructor are therefore defined in the
// .cpp.
class GroupMediaPager;
class HVDeleteQunMessagesRequest;
class HVModelMessage;
class HVModelMessageGroup;
class HVUIFileTableView;
class HVUINoDataTipView;
class HVUIRefreshFooterView;
class HVWaitingView;
class Notification;
class PLRRefreshTableHeaderView;
class UIBarButtonItem;
struct HVRequestDelegate;

// "文档": the documents shared in a group, newest first, read from the local media library and
// extended from the service by a pull-down (newer) or a pull-up (older); a tap opens one in the
// document viewer. A manager ("canEdit") deletes a document on the service ("云端删除"); only the
// service's consent removes it here. Main thread only.
class HVUIFileController : public UIViewController,
                           public PLRRefreshTableHeaderDelegate,
                           public HVUIRefreshFooterViewDelegate,
                           public UIScrollViewDelegate {
public:
    using Message = std::shared_ptr<HVModelMessage>;
    // Used both as the table's row height and as the height of the box in each cell, so the two
    // stay equal.
    static constexpr double kRowHeight = 62;
    static constexpr const char* kTitle = "文档";
    // Shown when the delete request succeeds, independently of the row's removal.
    static constexpr const char* kDeletedText = "云端删除成功";

    // The icon of a document by its MIME type.
    static std::string iconOf(const std::string& mimeType);

    HVUIFileController();
    ~HVUIFileController() override;

    const std::shared_ptr<HVModelMessageGroup>& msgGroup() const { return msgGroup_; }
    // Must come before the view loads. The pager keeps the id it was given at load, whereas
    // refreshMedia reads the group set at the time.
    void setMsgGroup(std::shared_ptr<HVModelMessageGroup> group) { msgGroup_ = std::move(group); }
    bool canEdit() const { return canEdit_; }
    // The Edit button depends on the value at load; the rows and deleteDocument check the current
    // one.
    void setCanEdit(bool canEdit) { canEdit_ = canEdit; }

    void viewDidLoad() override;
    // The Edit/Done button: deleting is offered only while editing.
    void setEditing(bool editing);

    void getMoreDocs();
    void refreshMedia();
    // Call it after the view has loaded, as it starts the waiting view. Without the edit right it
    // does nothing.
    void deleteDocument(int64_t serverId);

    void plrRefreshTableHeaderDidTriggerRefresh(PLRRefreshTableHeaderView& header) override;
    bool plrRefreshTableHeaderDataSourceIsLoading(PLRRefreshTableHeaderView& header) override;
    void refreshTableFooterDidTriggerRefresh(HVUIRefreshFooterView& footer) override;
    bool refreshTableFooterDataSourceIsLoading(HVUIRefreshFooterView& footer) override;
    double tableViewFrameHeight() override;
    void scrollViewDidScroll(UIScrollView& scrollView) override;
    void scrollViewDidEndDragging(UIScrollView& scrollView, bool willDecelerate) override;

    // refreshMedia replaces the list and a deletion shortens it, so keep no iterators or row
    // numbers across either.
    const std::vector<Message>& arrFiles() const { return arrFiles_; }
    const std::shared_ptr<HVUIFileTableView>& tableView() const { return tableViewFiles_; }
    const std::shared_ptr<HVUINoDataTipView>& tipsView() const { return tipsView_; }
    const std::shared_ptr<HVWaitingView>& waitingView() const { return waitingView_; }
    const std::shared_ptr<PLRRefreshTableHeaderView>& refreshHeaderView() const { return refreshHeaderView_; }
    const std::shared_ptr<HVUIRefreshFooterView>& refreshFooterView() const { return refreshFooterView_; }

private:
    std::shared_ptr<HVUIFileController> self();
    std::shared_ptr<UITableViewCell> cellFor(int row);
    void openDocument(int row);
    void deleteDocumentRespond(const Notification& notification);
    void changeButtonPosition();

    std::shared_ptr<HVModelMessageGroup> msgGroup_;
    bool canEdit_ = false;
    std::vector<Message> arrFiles_;
    std::shared_ptr<HVUIFileTableView> tableViewFiles_;
    std::shared_ptr<PLRRefreshTableHeaderView> refreshHeaderView_;
    std::shared_ptr<HVUIRefreshFooterView> refreshFooterView_;
    std::shared_ptr<HVUINoDataTipView> tipsView_;
    std::shared_ptr<HVWaitingView> waitingView_;
    std::unique_ptr<GroupMediaPager> pager_;
    std::shared_ptr<UIBarButtonItem> editItem_;
    // One request object serves all deletions; it is created in viewDidLoad and is null before
    // that.
    std::shared_ptr<HVDeleteQunMessagesRequest> deleteRequest_;
    std::shared_ptr<HVRequestDelegate> deleteListener_;
    std::shared_ptr<UITableViewDataSource> source_ = std::make_shared<UITableViewDataSource>();
    std::shared_ptr<UITableViewDelegate> look_ = std::make_shared<UITableViewDelegate>();
};

}  // namespace quenta
