#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "Core/Model/DialogId.h"
#include "Core/Model/HVModelMessage.h"
#include "Core/Model/HVModelMessageGroup.h"
#include "Core/Utils/ConversationScreen.h"
#include "Core/Utils/HVResourceInfo.h"
#include "Platform/UIKit/UIActionSheetDelegate.h"
#include "Platform/UIKit/UIScrollViewDelegate.h"
#include "Platform/UIKit/UIViewController.h"
#include "iPhone/UI/Chat/ChatMessageRows.h"
#include "iPhone/UI/CustomUIkit/PLRRefreshTableHeaderDelegate.h"
#include "iPhone/UI/Shared/GroupMemberManagement.h"
#include "iPhone/UI/Shared/HVRichTextEditDelegate.h"
#include "iPhone/UI/Shared/HVUIGroupMemberListDelegate.h"
#include "iPhone/UI/Shared/MapViewControllerDelegate.h"
#include "iPhone/UI/Shared/ScreenKinds.h"

namespace quenta {

class AutoHideKeyboardTableViewOffset;
class HVAudioConferenceRequest;
class HVChatData;
class HVDeleteQunMessagesRequest;
class HVFaceRichTextEditView;
class HVQueryQunMemberRequest;
class HVRequest;
class HVUIBroadboardView;
class HVUIGroupFileListTableView;
class HVUIGroupMemberListTableView;
class HVUIImageControl;
class HVUITopPopMenu;
class HVWaitingView;
class Notification;
class PLRRefreshTableHeaderView;
class UIBadgeView;
class UIButton;
class UILabel;
class UISegmentedControl;
class UITableViewCell;
struct AutoHideKeyboardTableViewDelegate;
struct HVChatCellViewelegate;
struct HVRequestDelegate;
class ChatMediaPicker;
struct UITableViewDataSource;

// The screen of one group ("qun") conversation: under the navigation bar a strip of four tabs, the
// conversation ("对话": the messages as chat bubbles above the input bar), the group's files, its
// board of notices and activities, and its members. Messages come from the open-dialog cache of
// the user-message business manager; each notification of this group's dialog changes only the
// rows it concerns (new messages are row insertions, never a reload of the whole table). Each
// message is one row of one section, carrying the day line above it (blank when it is the day of
// the message before). Main thread only.
class HVUIGroupChatDetailController : public UIViewController,
                                      public ConversationScreen,
                                      public PLRRefreshTableHeaderDelegate,
                                      public UIScrollViewDelegate,
                                      public HVUIGroupMemberListDelegate,
                                      public UIActionSheetDelegate,
                                      public HVRichTextEditDelegate,
                                      public MapViewControllerDelegate {
public:
    enum Tab { kTabChat = 0, kTabFiles = 1, kTabBoard = 2, kTabMembers = 3 };
    static constexpr double kToolbarHeight = 44;
    static constexpr double kInputBarHeight = 45;
    static constexpr double kMemberBarHeight = 40;
    static constexpr double kPanelHeight = 216;
    static constexpr double kDayLineHeight = 20;
    static constexpr double kNoSpacing = 0.2;
    static constexpr double kHistoryCloseSeconds = 2.0;
    static constexpr double kPanelSeconds = 0.25;
    static constexpr double kForwardDelaySeconds = 0.2;
    static constexpr int kTableTag = 1003;
    static constexpr int kMemberListTag = 3003;
    static constexpr int kDeleteSheetTag = 101;
    static constexpr const char* kToday = "今天";
    static constexpr const char* kYesterday = "昨天";
    static constexpr const char* kMe = "我";
    static constexpr const char* kStranger = "陌生人";
    static constexpr const char* kOfflineSend = "您已经离线，请登陆后继续操作。";
    static constexpr const char* kOfflineAction = "您已离线,请登录后再做操作！";
    static constexpr const char* kComposerManagersOnly = "此功能将会产生短信费用，请联系管理员申请权限";
    static constexpr const char* kForwardQuestion = "确定转发到当前对话";

    HVUIGroupChatDetailController();
    ~HVUIGroupChatDetailController() override;

    std::optional<std::string> conversationDialogId() const override;

    std::shared_ptr<HVModelMessageGroup> msgGroup() const override { return msgGroup_; }
    void setMsgGroup(std::shared_ptr<HVModelMessageGroup> group) { msgGroup_ = std::move(group); }
    void setResInfo(std::optional<HVResourceInfo> info) { resInfo_ = std::move(info); }
    void setChatData(std::shared_ptr<HVChatData> data) { chatData_ = std::move(data); }
    const std::shared_ptr<HVChatData>& chatData() const { return chatData_; }

    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    // Pops to the conversation list when it is on the stack, else to the root.
    void backToRootViewController();
    void segmentedChange();

    // Message table (rows, receiving, history) ------------------------------------------------
    // Which rows a rebuild lays out: those that came or went, or every row (the group or its members
    // changed, so the names and head pictures of the rows already shown may have too).
    enum class RowsToLayOut { changed, all };
    // Takes the dialog's list again: -1 scrolls to the last message, 0 keeps the first message seen
    // in place, n > 0 scrolls to row n. Arrivals whose display models are still being made are left
    // out: a rebuild with the same position shows them once they are made.
    void refreshTableView(int position, RowsToLayOut rowsToLayOut = RowsToLayOut::changed);
    void autoLocalizePosition();
    void gotoPosition(int row);
    void getHistoryMessage();
    void stopLoading();
    void updateTitleView();
    // The row's height: the spacing after the message before, the day line and the bubble.
    double rowHeight(int row) const;
    // The member of the open group with the mobile; none: a member query for it is started (once
    // per mobile for the screen's life).
    std::shared_ptr<HVModelMessageGroupMember> getContacterByMobile(const std::optional<std::string>& mobile);
    // Bubble menu entries: 31 with the SMS state, else 15, plus 0x20 for a manager.
    int32_t contextMenuFlagFor(const HVChatData& data) const;
    bool canQuerySMSSendStatus(const HVChatData& data) const;

    // PLRRefreshTableHeaderDelegate.
    void plrRefreshTableHeaderDidTriggerRefresh(PLRRefreshTableHeaderView& header) override;
    bool plrRefreshTableHeaderDataSourceIsLoading(PLRRefreshTableHeaderView& header) override;
    void scrollViewDidScroll(UIScrollView& scrollView) override;
    void scrollViewDidEndDragging(UIScrollView& scrollView, bool willDecelerate) override;

    // Sending -----------------------------------------------------------------------------------
    // The record of an outgoing message of this group (text, and the attachment when any).
    std::shared_ptr<HVModelMessage> outgoingMessage(const std::string& text) const;
    // Sends what the input bar holds (the send button of the bar).
    void sendmessage();
    // HVRichTextEditDelegate.
    void richTextViewHeightChanged(HVRichTextEditView& bar, double height) override;
    void sendMsg() override;
    void resignResponder() override;
    // Hands a copy of a stored message to the sending manager; the stored record stays the table's.
    void sendHVMessageToSever(const std::shared_ptr<HVModelMessage>& message);
    // Sends a new copy of the message; a copy with neither text nor attachment is not made.
    void resendMsg(const std::shared_ptr<HVChatData>& data);
    // Opens the conversation chooser (on the conversation tab) to forward the message.
    void dispatchMsg(const std::shared_ptr<HVChatData>& data);
    void autoSendMessage();

    // Actions on a message ----------------------------------------------------------------------
    void favMsg(int64_t serverID);
    // The SMS delivery state of a sent message, over the group's members.
    void querySMSSendStatus(int64_t serverID);
    void replyMsg(const std::shared_ptr<HVChatData>& data);
    void addWelcomeMsg(int64_t serverID);
    void showMsgImage(HVUIImageControl& picture);
    void showContacterDetail(HVUIImageControl& head);
    void atContacter(HVUIImageControl& head);
    void showLocationView(const std::string& name, double latitude, double longtitude);
    void showActivity(int64_t refId, int32_t category);
    // Swipe deletion of the row's message: a manager chooses local or service deletion for a
    // message the service knows.
    void commitDeletion(int row);
    void deleteMessage(int row, bool onServer);
    // The deletion choice of a manager.
    void clickedButtonAtIndex(UIActionSheet& sheet, int32_t index) override;
    // The quotation a reply starts with.
    std::string replyQuote(const HVChatData& data) const;

    // Panels and layout ---------------------------------------------------------------------------
    void closeKeyboard();
    void showToolbarView(bool show);
    // The message table from below the tab strip (and the conference tip strip while that shows,
    // which lies at the tab strip's bottom, else slides under it) to `tableBottom`.
    void layOutBelowTabStrip(double tableBottom);
    void adjuctToEditMode(double top, double duration);
    void adjuctToViewModeWithDuration(double duration);
    void pushFaceView() override;
    void showMenu(UIButton& noticeButton) override;
    void clickFaceBtn(UIButton& face);
    // The input bar's height becomes `height`: the table ends where the bar will begin.
    void richTextViewHeightChanged(double height);
    // Attaching: 96 a document, 97 a place, 98 a picture of the library, 99 the camera.
    void gotoSelectImgWithType(UIButton& source);
    bool inputMode() const { return inputMode_; }

    // Notices, activities and conferences -------------------------------------------------------
    void gotoNoticeController();
    void gotoQuestionController();
    void gotoActivityController();
    void gotoSurveyController();
    void refreshAudioConference();
    void viewConferencesInProgess();
    void createAudioConference();

    // Navigation bar, top menu, members and group events ----------------------------------------
    void selectTopMenuBottom();
    void showTopMenu(bool show);
    void muteGroup(UIButton& item);
    void groupManagement();
    // The member tab's bars and the group's events.
    const std::shared_ptr<GroupMemberManagement>& memberManagement() const { return memberManagement_; }

    // HVUIGroupMemberListDelegate.
    void startWaiting() override;
    void stopWaiting() override;
    bool isMultipleSelectMode() const override;
    void selectGroupMember(UIButton& button) override;
    void enterSearchMode() override;
    void exitSearchMode() override;

    // Views, for the tests and the gallery.
    const std::shared_ptr<AutoHideKeyboardTableViewOffset>& detailTableView() const { return detailTableView_; }
    const std::shared_ptr<HVFaceRichTextEditView>& msgTextField() const { return msgTextField_; }
    const std::shared_ptr<UIView>& toolbar() const { return toolbar_; }
    const std::shared_ptr<UISegmentedControl>& groupSegment() const { return groupSegment_; }
    const std::shared_ptr<UIBadgeView>& broadBadgeView() const { return broadBadgeView_; }
    const std::shared_ptr<UIView>& loadingView() const { return loadingView_; }
    const std::shared_ptr<UILabel>& titleNameLabel() const { return titleNameLabel_; }
    const std::shared_ptr<UIButton>& btnShowMenu() const { return btnShowMenu_; }
    const std::shared_ptr<HVUITopPopMenu>& topMenuView() const { return topMenuView_; }
    const std::shared_ptr<UIView>& faceView() const { return faceView_; }
    const std::shared_ptr<UIView>& menuView() const { return menuView_; }
    const std::shared_ptr<HVUIGroupMemberListTableView>& memberTableView() const { return memberTableView_; }
    const std::shared_ptr<UIView>& memberToolbarView() const { return memberToolbarView_; }
    const std::shared_ptr<UIView>& memberToolbar() const { return memberManagement_->memberBar(); }
    const std::shared_ptr<UIView>& createGroupToolbar() const { return memberManagement_->selectionBar(); }
    const std::shared_ptr<HVUIGroupFileListTableView>& fileListTableView() const { return fileListTableView_; }
    const std::shared_ptr<HVUIBroadboardView>& broadBoadView() const { return broadBoadView_; }
    const std::shared_ptr<UILabel>& conferenceTips() const { return conferenceTips_; }
    const std::shared_ptr<HVWaitingView>& waitingView() const { return waitingView_; }
    const std::shared_ptr<PLRRefreshTableHeaderView>& refreshHeaderView() const { return refreshHeaderView_; }
    const ChatMessageRows& rows() const { return rows_; }
    int memberQueries() const { return static_cast<int>(queriedMobiles_.size()); }

private:
    using NotificationHandler = void (HVUIGroupChatDetailController::*)(const Notification&);
    void observe(const char* name, NotificationHandler handler, bool onlyOwnDialog);
    void observeNotifications();
    void observeKeyboard();
    void stopObservingKeyboard();
    void keyboardWillShow(const Notification& notification);
    void keyboardWillHide(const Notification& notification);
    // The input bar's part in the panels' moves.
    void resignInput();
    void becomeInput();
    void insertIntoInput(const std::string& text);
    // A place picked on the map goes into the input bar at the cursor.
    void insertMsgText(const std::string& text) override { insertIntoInput(text); }
    void setNoticeSwitchSelected(bool selected);
    // Replaces the input bar's text, the cursor at its start (a reply), then scrolls the bar to
    // its top.
    void setInputText(const std::string& text);
    std::string inputText() const;
    std::optional<HVResourceInfo> inputFile() const;
    std::optional<Bytes> inputPicture() const;
    void clearInput();
    void setBroadcastMode(bool on);
    void setSendEnabled(bool enabled);
    void attachDocument(const HVResourceInfo& info);
    std::shared_ptr<HVModelMessage> messageAtTag(int tag) const;
    void conferenceFound(HVAudioConferenceRequest& request);
    // This screen, as the shared pointer its delegates hold weakly.
    std::shared_ptr<HVUIGroupChatDetailController> self();
    // The group's dialog; none without a group.
    std::optional<DialogId> dialog() const;
    bool isOwnDialog(const Notification& notification) const;
    bool isOwnGroup(const Notification& notification) const;
    void refreshMessages(const Notification& notification);
    // Rebuilds as the last rebuild asked when it left out arrivals whose models were being made.
    void modelsLaidOut(const Notification& notification);
    void historyMessageResp(const Notification& notification);
    void refreshGroupResp(const Notification& notification);
    void deleteMessageResponds(const Notification& notification);
    void queryNoJoinActivityResp(const Notification& notification);

    void buildNavigationBar();
    void buildTabStrip();
    void buildMessageTable();
    void buildInputBar();
    void buildMemberList();
    void buildFacePanel();
    void buildFunctionPanel();
    void buildMemberBars();
    void buildLoadingView();
    void buildConferenceTips();
    void applyRowChange(const ChatMessageRows::Change& change);
    std::shared_ptr<UITableViewCell> cellForRow(int row);
    void fillBubble(UITableViewCell& cell, int row);
    void setTitleAndImage(HVModelMessage& message);
    void reloadTableViewDataSource();
    void doneLoadingTableViewData();
    void createTopMenu();
    void onRequestResponse(HVRequest& request);
    void onRequestError(HVRequest& request);
    void createNoticeResponds(const Notification& notification);
    void refreshConference(const Notification& notification);
    void refreshConferenceList(const Notification& notification);
    void dealWithConferenceEvent(const Notification& notification);
    void showConferenceTips(size_t conferences);
    void hideConferenceTips();
    void queryNoJoinActivity();
    // The composers are a manager's: others are told so.
    bool mayStartActivity();
    void openActivityComposer(ActivityType type);
    bool isSignedIn() const;
    // Keyboard, panels, pull-down and bubble menus act only on the conversation tab.
    bool isChatTab() const;
    void pushHidingTabBar(const std::shared_ptr<UIViewController>& controller);

    std::shared_ptr<HVModelMessageGroup> msgGroup_;
    std::optional<HVResourceInfo> resInfo_;
    std::shared_ptr<HVChatData> chatData_;

    ChatMessageRows rows_;
    // Where the last rebuild asked to scroll, while messages it left out wait for their models.
    std::optional<int> waitingPosition_;
    std::string todayStr_;
    std::string yestodayStr_;
    int selectMsgIndex_ = -1;
    bool inputMode_ = false;
    bool conferenceTipsShown_ = false;
    bool reloading_ = false;
    bool appeared_ = false;
    std::set<std::string> queriedMobiles_;

    std::shared_ptr<AutoHideKeyboardTableViewOffset> detailTableView_;
    std::shared_ptr<HVFaceRichTextEditView> msgTextField_;
    std::unique_ptr<ChatMediaPicker> mediaPicker_;  // made on first use
    std::shared_ptr<UIView> faceView_;
    std::shared_ptr<UIView> menuView_;
    int keyboardObserver_ = 0;
    std::shared_ptr<UIView> toolbar_;
    std::shared_ptr<UISegmentedControl> groupSegment_;
    std::shared_ptr<UIBadgeView> broadBadgeView_;
    std::shared_ptr<HVUIGroupMemberListTableView> memberTableView_;
    std::shared_ptr<UIView> memberToolbarView_;
    std::shared_ptr<HVUIGroupFileListTableView> fileListTableView_;
    std::shared_ptr<HVUIBroadboardView> broadBoadView_;
    std::shared_ptr<UIButton> backButton_;
    std::shared_ptr<UIButton> btnShowMenu_;
    std::shared_ptr<UILabel> titleNameLabel_;
    std::shared_ptr<HVUITopPopMenu> topMenuView_;
    std::shared_ptr<PLRRefreshTableHeaderView> refreshHeaderView_;
    std::shared_ptr<UIView> loadingView_;
    std::shared_ptr<HVWaitingView> waitingView_;
    std::shared_ptr<UILabel> conferenceTips_;
    std::shared_ptr<HVAudioConferenceRequest> conferenceRequest_;
    std::shared_ptr<HVDeleteQunMessagesRequest> deleteQunMessagesRequest_;
    std::shared_ptr<GroupMemberManagement> memberManagement_;

    std::shared_ptr<UITableViewDataSource> tableSource_;
    std::shared_ptr<AutoHideKeyboardTableViewDelegate> tableLook_;
    std::shared_ptr<HVChatCellViewelegate> bubbleDelegate_;
    std::shared_ptr<HVRequestDelegate> requestDelegate_;
};

}  // namespace quenta
