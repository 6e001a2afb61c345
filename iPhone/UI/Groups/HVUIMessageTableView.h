#pragma once

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "Platform/Foundation/TimerQueue.h"
#include "Platform/UIKit/UIScrollViewDelegate.h"
#include "Platform/UIKit/UITableView.h"
#include "iPhone/UI/CustomUIkit/HVUIRefreshFooterViewDelegate.h"

namespace quenta {

class HVModelMessage;
class HVQueryPreQunMessageByLoginNameRequest;
class HVUIImageControl;
class HVUINoDataTipView;
class HVUIRefreshFooterView;
class HVWaitingView;
class UIViewController;
struct HVQueryPreQunMessageByLoginNameDelegate;
struct HVUIMessageViewDelegate;

// The messages one member wrote in a group, newest first, fetched from the service page by page:
// the first page on getNewQunMessage(), older pages when the footer is pulled up, added at the end.
// The footer stays loading for at least kMinimumLoadingTime and until the page has come. A new page
// request replaces the running one, whose late answer is then dropped. The service decides the
// page size; an empty page changes nothing. Main thread only.
class HVUIMessageTableView : public UITableView,
                             public UIScrollViewDelegate,
                             public HVUIRefreshFooterViewDelegate {
public:
    static constexpr std::chrono::seconds kMinimumLoadingTime{1};
    static constexpr double kTableFooterHeight = 4;

    // A list that hears its own scrolling and footer.
    static std::shared_ptr<HVUIMessageTableView> create(Rect frame);
    explicit HVUIMessageTableView(Rect frame);
    ~HVUIMessageTableView() override;

    // Set before the first page is asked for; the owner presents the picture viewer and opens the
    // screens a message leads to.
    void setOwnerController(std::weak_ptr<UIViewController> owner) { ownerController_ = std::move(owner); }
    void setDialogID(std::string dialogID) { dialogID_ = std::move(dialogID); }
    void setLoginName(std::string loginName) { loginName_ = std::move(loginName); }
    const std::vector<std::shared_ptr<HVModelMessage>>& qunMessageArray() const { return qunMessageArray_; }
    void setQunMessageArray(std::vector<std::shared_ptr<HVModelMessage>> messages);

    void getNewQunMessage();
    void getMoreQunMessage();
    // Reloads the rows, places the footer and shows the empty-list picture when there are none.
    void refreshQunMessage();

    const std::shared_ptr<HVUIRefreshFooterView>& footer() const { return footer_; }
    const std::shared_ptr<HVUINoDataTipView>& tipsView() const { return tipsView_; }
    const std::shared_ptr<HVWaitingView>& loadingView() const { return loadingView_; }
    bool historyReloading() const { return historyReloading_; }

    void setContentSize(Size size) override;
    void scrollViewDidScroll(UIScrollView& scrollView) override;
    void scrollViewDidEndDragging(UIScrollView& scrollView, bool willDecelerate) override;
    void refreshTableFooterDidTriggerRefresh(HVUIRefreshFooterView& footer) override;
    bool refreshTableFooterDataSourceIsLoading(HVUIRefreshFooterView& footer) override;
    double tableViewFrameHeight() override;

private:
    // Asks for the page before the message of `cursor` (0: the newest).
    void ask(int64_t cursor);
    void pageArrived(const std::vector<std::shared_ptr<HVModelMessage>>* messages);
    void delayEnded();
    void imageClick(HVUIImageControl& picture);

    std::weak_ptr<UIViewController> ownerController_;
    std::string dialogID_;
    std::string loginName_;
    std::vector<std::shared_ptr<HVModelMessage>> qunMessageArray_;
    std::shared_ptr<HVQueryPreQunMessageByLoginNameRequest> request_;
    std::shared_ptr<HVQueryPreQunMessageByLoginNameDelegate> requestDelegate_;
    std::shared_ptr<HVUIMessageViewDelegate> messageDelegate_;
    std::shared_ptr<HVUIRefreshFooterView> footer_;
    std::shared_ptr<HVWaitingView> loadingView_;
    std::shared_ptr<HVUINoDataTipView> tipsView_;
    std::shared_ptr<UITableViewDataSource> source_;
    std::shared_ptr<UITableViewDelegate> look_;
    bool historyReloading_ = false;
    bool historyDelayReloading_ = false;
    TimerId delayTimer_ = 0;
};

}  // namespace quenta
