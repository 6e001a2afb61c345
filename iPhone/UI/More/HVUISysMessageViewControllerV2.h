#pragma once

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "Core/Business/HVSysMessageDataManager.h"
#include "Platform/UIKit/UIScrollViewDelegate.h"
#include "Platform/UIKit/UITableView.h"
#include "Platform/UIKit/UIViewController.h"
#include "iPhone/UI/CustomUIkit/PLRRefreshTableHeaderDelegate.h"
#include "iPhone/UI/Shared/ChatDataAtWidth.h"

namespace quenta {

class HVChatCellViewForSys;
class HVChatData;
class HVModelMessage;
class HVSystemMessageRequest;
class HVUINoDataTipView;
class PLRRefreshTableHeaderView;
struct HVChatCellViewelegate;
struct HVSystemMessageRequestDelegate;

// The service's messages to the user as the system itself, oldest at the top: each a bubble on the
// left under a header with its day ("今天", "昨天" or the date) and time. Showing them marks every
// stored one read (the conversation list and the badge hear it once); a swipe deletes one from the
// store; the bubble's menu copies or forwards the text; pulling the list down asks the service for
// the page before the oldest, and newer ones are asked for once when the view loads. The list
// follows "HVNOTIFY_SYSTEM_MESSAGE_REFRESH" while the screen exists. The screen never writes the
// records it shows: their display models are kept beside them. Main thread only.
class HVUISysMessageViewControllerV2 : public UIViewController,
                                       public PLRRefreshTableHeaderDelegate,
                                       public UIScrollViewDelegate {
public:
    static constexpr int64_t kPageCount = 10;
    static constexpr double kBubbleMaxWidth = 240;
    static constexpr double kHeaderHeight = 20;
    // The pull-down's loading state lasts this long whatever the answer.
    static constexpr int kRefreshSeconds = 2;
    static constexpr const char* kReuseIdentifier = "UITableViewCell";

    HVUISysMessageViewControllerV2();
    ~HVUISysMessageViewControllerV2() override;

    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    // Reads the store again, queues marking everything read and rebuilds the records.
    void reInitData();
    // Shows a dated record as it stands, after the others.
    void appendMessageToArray(const std::shared_ptr<HVModelMessage>& message);
    // Queued on the main loop: rebuilds the records and the table.
    void refreshSysMsg();
    // The bubble's forward entry: the chooser of a conversation, given the message.
    void dispatchMsg(const std::shared_ptr<HVChatData>& data);
    void backViewController();

    // The header's text of a record: its day ("今天", "昨天" or its date), a space and its time.
    std::string headerText(const HVModelMessage& message) const;

    void plrRefreshTableHeaderDidTriggerRefresh(PLRRefreshTableHeaderView& header) override;
    bool plrRefreshTableHeaderDataSourceIsLoading(PLRRefreshTableHeaderView& header) override;
    void scrollViewDidScroll(UIScrollView& scrollView) override;
    void scrollViewDidEndDragging(UIScrollView& scrollView, bool willDecelerate) override;

    const std::shared_ptr<UITableView>& sysMessageTableView() const { return sysMessageTableView_; }
    const HVSysMessageDataManager::Messages& sysMsgList() const { return sysMsgList_; }
    const std::vector<std::shared_ptr<HVModelMessage>>& chatMsgArray() const { return chatMsgArray_; }
    const std::shared_ptr<HVUINoDataTipView>& noSysMsgView() const { return noSysMsgView_; }
    const std::shared_ptr<PLRRefreshTableHeaderView>& refreshHeaderView() const { return refreshHeaderView_; }

private:
    // Queues marking the messages shown read (ScreenWrites); the counts' notifications follow the write.
    static void markRead(const HVSysMessageDataManager::Messages& shown);
    void initUI();
    void reloadTableViewDataSource();
    void doneLoadingTableViewData();
    void showTipWhenEmpty();
    std::shared_ptr<UITableViewCell> cellForSection(UITableView& table, int section);
    std::shared_ptr<HVChatCellViewForSys> createChatCellView(int section);
    std::shared_ptr<UIView> headerView(int section);
    // The display model of a section's record.
    const std::shared_ptr<HVChatData>& modelOf(int section);
    double footerHeight(const UITableView& table, int section) const;
    void deleteSection(int section);

    std::shared_ptr<UITableView> sysMessageTableView_;
    HVSysMessageDataManager::Messages sysMsgList_;
    // Messages deleted on a swipe whose delete has not been written yet: hidden from every read.
    std::set<int64_t> unwrittenDeletes_;
    // The system message of each section (a message with an empty text has none).
    HVSysMessageDataManager::Messages shownSysMsgs_;
    std::vector<std::shared_ptr<HVModelMessage>> chatMsgArray_;
    ChatDataAtWidth models_{kBubbleMaxWidth};
    std::string todayStr_;
    std::string yestodayStr_;
    std::shared_ptr<HVSystemMessageRequest> requestNewest_;
    std::shared_ptr<HVSystemMessageRequest> request_;
    std::shared_ptr<HVSystemMessageRequestDelegate> requestDelegate_;
    std::shared_ptr<PLRRefreshTableHeaderView> refreshHeaderView_;
    std::shared_ptr<HVUINoDataTipView> noSysMsgView_;
    std::shared_ptr<HVChatCellViewelegate> bubbleDelegate_;
    std::shared_ptr<UITableViewDataSource> dataSource_ = std::make_shared<UITableViewDataSource>();
    std::shared_ptr<UITableViewDelegate> tableDelegate_ = std::make_shared<UITableViewDelegate>();
    bool reloading_ = false;
};

}  // namespace quenta
