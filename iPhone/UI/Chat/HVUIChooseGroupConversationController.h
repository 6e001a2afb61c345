#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Core/Utils/HVResourceInfo.h"
#include "Platform/UIKit/UIAlertViewDelegate.h"
#include "Platform/UIKit/UITableView.h"
#include "Platform/UIKit/UIViewController.h"
#include "iPhone/UI/Shared/ContacterChooseDelegate.h"
#include "iPhone/UI/Shared/ConversationGroupCreateDelegate.h"
#include "iPhone/UI/Chat/HVMessageListAdapter.h"

namespace quenta {

class HVChatData;
class HVModelMessageGroup;
class HVProgressView;
class UIAlertView;
struct Outcome;

// "选择": where a message or a file goes. The first row starts a new conversation with contacts
// chosen on the spot (one contact: the one-to-one conversation with them; more: a new group made
// with them), or, for a file passed in by another application, saves the file to the user's
// documents. Below, under "选择会话", every one-to-one conversation and then every group (newest
// message first) opens in its conversation screen, which is handed the file or message; a
// microblog group cannot be chosen and the system messages are not offered. The creator sets what
// goes before pushing the screen. Main thread only.
class HVUIChooseGroupConversationController : public UIViewController,
                                              public ContacterChooseDelegate,
                                              public ConversationGroupCreateDelegate,
                                              public UIAlertViewDelegate {
public:
    static constexpr int kSectionConversation = 1;
    static constexpr double kRowHeight = 62;
    static constexpr const char* kSaveDoneText = "操作成功！";

    HVUIChooseGroupConversationController();
    ~HVUIChooseGroupConversationController() override;

    const HVResourceInfo& resInfo() const { return resInfo_; }
    void setResInfo(const HVResourceInfo& resInfo) { resInfo_ = resInfo; }
    bool showSaveToMyDocument() const { return showSaveToMyDocument_; }
    void setShowSaveToMyDocument(bool show) { showSaveToMyDocument_ = show; }
    const std::shared_ptr<HVChatData>& chatData() const { return chatData_; }
    void setChatData(std::shared_ptr<HVChatData> chatData) { chatData_ = std::move(chatData); }

    void viewDidLoad() override;
    // Reads the conversations again.
    void loadData();

    void contacterSelectDone(const std::vector<std::shared_ptr<HVModelUniversalContacter>>& contacts,
                             UIViewController& chooser, RequestType request) override;
    void onConversationGroupCreateFinish(const std::shared_ptr<HVModelMessageGroup>& group) override;
    void alertView(UIAlertView& alertView, int32_t clickedButtonAtIndex) override;

    const std::shared_ptr<UITableView>& tableView() const { return tableView_; }
    const HVMessageListAdapter::Rows& groupMuArray() const { return groupMuArray_; }
    const std::shared_ptr<HVProgressView>& waitingView() const { return waitingView_; }

private:
    std::shared_ptr<UITableViewCell> cellForRow(NSIndexPath indexPath);
    void didSelectRow(UITableView& table, NSIndexPath indexPath);
    void chooseConversation(const HVMessageListAdapter& row);
    void startNewConversation();
    void saveToMyDocument();
    void documentCreated(const Outcome& outcome);
    // The tab's stack returns to its root and the conversation screen is pushed, hiding the bottom bar.
    static void openConversation(const std::shared_ptr<UIViewController>& screen);

    HVResourceInfo resInfo_;
    bool showSaveToMyDocument_ = false;
    std::shared_ptr<HVChatData> chatData_;
    HVMessageListAdapter::Rows groupMuArray_;
    std::shared_ptr<UITableView> tableView_;
    std::shared_ptr<HVProgressView> waitingView_;
    std::shared_ptr<UIAlertView> alertView_;
    bool savingDocument_ = false;
    std::shared_ptr<UITableViewDataSource> dataSource_ = std::make_shared<UITableViewDataSource>();
    std::shared_ptr<UITableViewDelegate> tableDelegate_ = std::make_shared<UITableViewDelegate>();
};

}  // namespace quenta
