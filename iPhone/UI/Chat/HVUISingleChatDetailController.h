#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "Core/Business/Request/HVRequestDelegate.h"
#include "Core/Model/HVModelMessage.h"
#include "Core/Model/HVModelPersonalMsgGroup.h"
#include "Core/Utils/ConversationScreen.h"
#include "Core/Utils/HVResourceInfo.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UIScrollViewDelegate.h"
#include "Platform/UIKit/UIViewController.h"
#include "iPhone/UI/CustomUIkit/AutoHideKeyboardTableViewDelegate.h"
#include "iPhone/UI/CustomUIkit/PLRRefreshTableHeaderDelegate.h"
#include "iPhone/UI/Shared/ContacterChooseDelegate.h"
#include "iPhone/UI/Shared/HVChatCellViewelegate.h"
#include "iPhone/UI/Shared/HVRichTextEditDelegate.h"
#include "iPhone/UI/Shared/MapViewControllerDelegate.h"

namespace quenta {

class AutoHideKeyboardTableViewOffset;
class HVChatCellView;
class HVChatData;
class HVDeleteQunMessagesRequest;
class HVFacePanel;
class HVUIImageControl;
class ChatMediaPicker;
class HVFaceRichTextEditView;
class HVUITopPopMenu;
class HVOrganizationRequest;
class HVWaitingView;
class OrgRequestHandlers;
class PLRRefreshTableHeaderView;

// The screen of one one-to-one conversation: the messages with one peer (named by the mobile of
// `msgList`, which is also the dialog id) as bubbles in a table above the input bar, oldest first,
// one section per message under its date. It reads the messages from the open-dialog cache and
// rebuilds the table when its dialog's messages are announced. A mobile-number peer also gets a
// menu with the peer's member card and a group started with the peer; any other peer is an
// organisation account, whose card is its administrator information, looked up on the service. Sending stores the message
// first and hands it to the sending manager; resending and forwarding send a new copy; a swipe
// deletes a message on the service (one not yet on the service only here). Leaving an
// empty conversation removes it from the list. Main thread only.
class HVUISingleChatDetailController : public UIViewController,
                                       public ConversationScreen,
                                       public ContacterChooseDelegate,
                                       public PLRRefreshTableHeaderDelegate,
                                       public UIScrollViewDelegate,
                                       public HVRichTextEditDelegate,
                                       public MapViewControllerDelegate {
public:
    static constexpr double kInputBarHeight = 45;
    static constexpr int kTableTag = 1003;
    static constexpr int32_t kMenuFlags = 15;
    static constexpr double kToastSeconds = 1.0;
    static constexpr double kOrganisationToastSeconds = 2.0;
    static constexpr const char* kOfflineAlert = "您已经离线，请登陆后继续操作。";
    static constexpr const char* kLeftOrganisationAlert = "TA已经不在组织中，看不了TA的信息";
    static constexpr const char* kForwardQuestion = "确定转发到当前对话";

    // What the user sends: read from the input bar on the main thread before the record is built.
    struct Outgoing {
        std::string text{};
        std::optional<std::string> fileResourceId{};  // a file wins over a picture
        std::string fileName{};
        std::string fileMimeType{};
        std::optional<Bytes> picture{};
    };

    HVUISingleChatDetailController();
    ~HVUISingleChatDetailController() override;

    const std::shared_ptr<HVModelPersonalMsgGroup>& msgList() const { return msgList_; }
    void setMsgList(std::shared_ptr<HVModelPersonalMsgGroup> conversation) { msgList_ = std::move(conversation); }
    void setResInfo(std::optional<HVResourceInfo> info) { resInfo_ = std::move(info); }
    void setChatData(std::shared_ptr<HVChatData> data) { chatData_ = std::move(data); }
    const std::shared_ptr<HVChatData>& chatData() const { return chatData_; }

    // An 11-character mobile beginning with "1" or a 14-character one beginning with "+861".
    static bool isMobileNumberPeer(const std::string& mobile);
    // The peer's mobile: the dialog id of the conversation.
    std::string peerMobile() const;

    void loadView() override;
    void viewDidLoad() override;
    // While the screen is the topmost conversation of the selected tab's stack, the peer's
    // arrivals are stored read.
    std::optional<std::string> conversationDialogId() const override;

    // Rebuilds the table from the dialog's messages: p < 0 scrolls to the last message, p > 0 to
    // section p, p = 0 keeps the first message shown before in view. Arrivals whose display models
    // are still being made are left out: a rebuild with the same p shows them once they are made.
    void refreshTableView(int position);
    void getHistoryMessage();
    void backToRootViewController();
    void showTopMenu();
    // The peer's card: the member card of a mobile-number peer, or the administrator information of
    // an organisation account once the service has named it (one look-up at a time).
    void showContactDetail();
    void createGroup();
    void contacterSelectDone(const std::vector<std::shared_ptr<HVModelUniversalContacter>>& contacts,
                             UIViewController& chooser, RequestType request) override;

    // Sending ----------------------------------------------------------------------------------
    // The input bar's send button: what the bar holds is sent, and the bar emptied once it is.
    void sendMsg() override;
    // Refused with the offline alert unless signed in; otherwise the message is built, stored and
    // sent; `sent` runs on the main thread before the send.
    void sendOutgoing(const Outgoing& outgoing, std::function<void()> sent);
    void resendMsg(const std::shared_ptr<HVChatData>& data);
    void dispatchMsg(const std::shared_ptr<HVChatData>& data);
    // The text a reply to the message begins with.
    std::string replyText(const HVChatData& data) const;
    // The reply's text into the input bar, the cursor at its start.
    void replyMsg(const std::shared_ptr<HVChatData>& data);

    // Input bar, keyboard and face panel ---------------------------------------------------------
    // Reading: the input bar at the bottom, the table down to it. Writing: the input bar on the
    // keyboard or on the face panel, the table down to it. The input mode is set whenever the
    // keyboard or the face panel comes up and cleared by closeKeyboard; while it is set the
    // keyboard's going away moves nothing.
    static constexpr double kPanelSeconds = 0.3;
    // The table ends where the input bar, at its new height, begins.
    void richTextViewHeightChanged(HVRichTextEditView& bar, double height) override;
    // Closes everything, as a touch on the table does.
    void resignResponder() override;
    // The face button: the panel comes up in the keyboard's place, or the keyboard in the panel's.
    void pushFaceView() override;
    void keyboardWillShow(const Notification& notification);
    void keyboardWillHide(const Notification& notification);
    // The keyboard or the face panel goes down and the input bar to the bottom.
    void closeKeyboard();
    // Before a bubble's menu: the face panel and the input bar down at once.
    void hiddenAllInput();
    // Inserts the face's text at the cursor and brings the keyboard back.
    void clickFaceBtn(UIButton& face);
    // A place picked on the map goes into the input bar at the cursor.
    void insertMsgText(const std::string& text) override;
    // The attachment buttons of the face panel, by their tags (HVFacePanel).
    void gotoSelectImgWithType(UIButton& source);
    void viewWillAppear(bool animated) override;
    // Leaving stops a voice message that is playing.
    void viewWillDisappear(bool animated) override;
    const std::shared_ptr<HVFaceRichTextEditView>& msgTextField() const { return msgTextField_; }
    const std::shared_ptr<HVFacePanel>& faceView() const { return faceView_; }
    bool inputMode() const { return inputMode_; }

    // Actions ----------------------------------------------------------------------------------
    void showContacterDetail(int section);
    // A tap on a picture: the full-screen viewer of its resource.
    void showMsgImage(HVUIImageControl& picture);
    void showActivity(int64_t refId, int32_t category);
    void deleteMessageAt(int section);

    // The pull-down above the first message: the table's scrolling and the end of a drag go to its
    // header, which loads the older page once pulled far enough.
    void plrRefreshTableHeaderDidTriggerRefresh(PLRRefreshTableHeaderView& header) override;
    bool plrRefreshTableHeaderDataSourceIsLoading(PLRRefreshTableHeaderView& header) override;
    void scrollViewDidScroll(UIScrollView& scrollView) override;
    void scrollViewDidEndDragging(UIScrollView& scrollView, bool willDecelerate) override;

    const std::vector<std::shared_ptr<HVModelMessage>>& chatMsgArray() const { return chatMsgArray_; }
    const std::vector<std::string>& chatSectionArray() const { return chatSectionArray_; }
    const std::shared_ptr<AutoHideKeyboardTableViewOffset>& detailTableView() const { return detailTableView_; }
    const std::shared_ptr<UILabel>& titleNameLabel() const { return titleNameLabel_; }
    const std::shared_ptr<UIButton>& menuButton() const { return menuButton_; }
    const std::shared_ptr<HVUITopPopMenu>& topMenuView() const { return topMenuView_; }
    const std::shared_ptr<UIView>& loadingView() const { return loadingView_; }
    const std::shared_ptr<PLRRefreshTableHeaderView>& refreshHeaderView() const { return refreshHeaderView_; }
    const std::shared_ptr<HVWaitingView>& waitingView() const { return waitingView_; }
    // The bubble shown for a section; null when its row is out of view.
    std::shared_ptr<HVChatCellView> bubbleAt(int section) const;

private:
    std::shared_ptr<HVModelMessage> newOwnMessage() const;
    // Stores the message without waiting and shows it as being sent, then runs `sent`; the
    // message goes to the sending manager once stored.
    void sendHVMessageToSever(const std::shared_ptr<HVModelMessage>& message, std::function<void()> sent);
    void appendMessageToArray(const std::shared_ptr<HVModelMessage>& message);
    void autoLocalizePosition();
    void gotoPosition(int section);
    void stopLoading();
    void updateTitleView();
    void autoSendMessage();
    void createPushFace();
    void hiddenKeyBoard();
    // The face panel down at the bottom of the view, or up in the keyboard's place.
    void placeFacePanel(bool up);
    bool isFacePanelUp();
    void pushHidingTabBar(const std::shared_ptr<UIViewController>& controller);
    void pickPicture(bool fromLibrary);
    void buildTableCallbacks();
    std::shared_ptr<UITableViewCell> cellForSection(UITableView& table, int section);
    std::shared_ptr<HVChatCellView> createChatCellView(int section);
    void refreshMessages(const Notification& notification, int position);
    void deleteMessageResponds(const Notification& notification);
    void lookUpOrganisationAccount(const std::string& loginName);
    void organisationAccountFound(const nlohmann::json& result);
    bool isOwnDialog(const Notification& notification, const char* key) const;

    std::shared_ptr<HVModelPersonalMsgGroup> msgList_;
    std::optional<HVResourceInfo> resInfo_;
    std::shared_ptr<HVChatData> chatData_;

    std::vector<std::shared_ptr<HVModelMessage>> chatMsgArray_;
    std::vector<std::string> chatSectionArray_;
    std::string todayStr_;
    std::string yestodayStr_;
    bool reloading_ = false;
    // Where the last rebuild asked to scroll, while messages it left out wait for their models.
    std::optional<int> waitingPosition_;
    bool inputMode_ = false;
    bool appeared_ = false;

    std::shared_ptr<AutoHideKeyboardTableViewOffset> detailTableView_;
    std::shared_ptr<HVFaceRichTextEditView> msgTextField_;
    std::shared_ptr<HVFacePanel> faceView_;
    std::unique_ptr<ChatMediaPicker> mediaPicker_;  // made on first use
    std::shared_ptr<UILabel> titleNameLabel_;
    std::shared_ptr<UIButton> menuButton_;
    std::shared_ptr<HVUITopPopMenu> topMenuView_;
    std::shared_ptr<PLRRefreshTableHeaderView> refreshHeaderView_;
    std::shared_ptr<UIView> loadingView_;
    std::shared_ptr<HVWaitingView> waitingView_;
    std::shared_ptr<HVDeleteQunMessagesRequest> deleteMessageRequest_;
    std::shared_ptr<OrgRequestHandlers> organisationAnswers_;
    std::shared_ptr<HVOrganizationRequest> accountLookup_;  // the look-up under way, if any

    std::shared_ptr<UITableViewDataSource> dataSource_ = std::make_shared<UITableViewDataSource>();
    std::shared_ptr<AutoHideKeyboardTableViewDelegate> tableDelegate_ = std::make_shared<AutoHideKeyboardTableViewDelegate>();
    std::shared_ptr<HVChatCellViewelegate> cellDelegate_ = std::make_shared<HVChatCellViewelegate>();
    std::shared_ptr<HVRequestDelegate> requestDelegate_ = std::make_shared<HVRequestDelegate>();
};

}  // namespace quenta
