/*
 * Runs a group's conversation screen, whose four tabs (messages, files, board, members) are views
 * stacked in one parent and shown or hidden by segmentedChange. viewDidLoad creates them in an
 * order that also decides which view covers which, and it reads msgGroup_, so the group must be
 * set before the view loads. Most notifications are registered in the constructor and pass through
 * observe, which moves the work to the main thread and drops it when the screen is gone. The
 * keyboard and the answers to created notices are observed only between viewWillAppear and
 * viewWillDisappear.
 */
#include "iPhone/UI/Chat/HVUIGroupChatDetailController.h"

#include <algorithm>

#include "Core/Business/HVActivityRequest.h"
#include "Core/Business/HVMessageGroupBuzManager.h"
#include "Core/Business/Request/HVAudioConferenceRequest.h"
#include "Core/Business/HVUserMessageBuzManager.h"
#include "Core/Utils/CoreUtils.h"
#include "Core/Utils/HVNotificationCenter.h"
#include "Core/Utils/HVSettings.h"
#include "Core/Utils/ScreenUtils.h"
#include "Platform/UIKit/UIBarButtonItem.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UINavigationController.h"
#include "Platform/UIKit/UISegmentedControl.h"
#include "Platform/UIKit/UIActivityIndicatorView.h"
#include "iPhone/UI/Chat/ChatLoadingStrip.h"
#include "iPhone/UI/Chat/ChatMediaPicker.h"
#include "iPhone/UI/Chat/GroupListViewController.h"
#include "iPhone/UI/CustomUIkit/AutoHideKeyboardTableViewDelegate.h"
#include "iPhone/UI/CustomUIkit/AutoHideKeyboardTableViewOffset.h"
#include "iPhone/UI/CustomUIkit/HVUITopPopMenu.h"
#include "iPhone/UI/CustomUIkit/HVWaitingView.h"
#include "iPhone/UI/CustomUIkit/PLRRefreshTableHeaderView.h"
#include "iPhone/UI/CustomUIkit/UIBadgeView.h"
#include "iPhone/UI/Base/Palette.h"
#include "iPhone/UI/Shared/AudioPlayer.h"
#include "iPhone/UI/Shared/HVChatCellViewelegate.h"
#include "iPhone/UI/Shared/HVChatData.h"
#include "iPhone/UI/Chat/HVFaceRichTextEditView.h"
#include "iPhone/UI/Chat/HVUIBroadboardView.h"
#include "iPhone/UI/Shared/HVUIGroupFileListTableView.h"
#include "iPhone/UI/Shared/HVUIGroupMemberListTableView.h"
#include "iPhone/UI/Shared/NotificationFields.h"

namespace quenta {

namespace {
constexpr UIColor kBackground = Palette::rgb(255, 255, 250);
constexpr int64_t kSecondsPerDay = 86'400;
}  // namespace

// Observing starts before the view is loaded, so a handler may run while the table and the tabs
// are still null.
HVUIGroupChatDetailController::HVUIGroupChatDetailController() { observeNotifications(); }

// The member list is registered under its own address, not under this, so it needs a removal of
// its own. It is null when the view was never loaded.
HVUIGroupChatDetailController::~HVUIGroupChatDetailController() {
    HVNotificationCenter::removeObserver(this);
    if (memberTableView_) HVNotificationCenter::removeObserver(memberTableView_.get());
}

// Needs a shared_ptr that already owns the screen, so it cannot be used in the constructor or the
// destructor; the build methods call it from viewDidLoad on.
std::shared_ptr<HVUIGroupChatDetailController> HVUIGroupChatDetailController::self() {
    return std::static_pointer_cast<HVUIGroupChatDetailController>(shared_from_this());
}

// The base class has to create the view before it can be coloured.
void HVUIGroupChatDetailController::loadView() {
    UIViewController::loadView();
    view()->setBackgroundColor(kBackground);
}

// The order matters: the build methods add subviews one after another, later ones cover earlier
// ones, and the steps at the end use the table, the file list and the board made before them.
void HVUIGroupChatDetailController::viewDidLoad() {
    HVChatData::makeModelsAsMessagesArrive();
    HVMessageGroupBuzManager().setCurrentMsgGroup(msgGroup_);
    const Date now = CoreUtils::getDateFormatWithLong(CoreUtils::getLongFormatWithNowDate());
    todayStr_ = CoreUtils::getMonthDayStringWithDateEx(now);
    // One day is taken off as 86,400 seconds, so 10:00 on 3 March gives 10:00 on 2 March, of which
    // only the month and day are used.
    yestodayStr_ = CoreUtils::getMonthDayStringWithDateEx(now - std::chrono::seconds(kSecondsPerDay));

    buildNavigationBar();
    buildTabStrip();
    buildMessageTable();
    buildInputBar();
    buildMemberList();
    buildFacePanel();
    buildFunctionPanel();
    const Size size = view()->bounds().size;
    // A missing group or a group without an id gives the board the id 0.
    const int64_t groupId = msgGroup_ ? msgGroup_->msgGroupID.value_or(0) : 0;
    fileListTableView_ = std::make_shared<HVUIGroupFileListTableView>(
        Rect{0, kToolbarHeight, size.width, size.height - kToolbarHeight}, msgGroup_);
    fileListTableView_->setRowHeight(62);
    // The list receives only a weak reference to the screen, so the two do not keep each other
    // alive.
    fileListTableView_->setOpenScreen(pushingOn(weak_from_this()));
    fileListTableView_->setAutoresizingMask(UIView::flexibleWidth | UIView::flexibleHeight);
    // The files, the board and the members start hidden, because the strip opens on the
    // conversation tab.
    fileListTableView_->setHidden(true);
    view()->addSubview(fileListTableView_);
    broadBoadView_ = std::make_shared<HVUIBroadboardView>(
        Rect{0, kToolbarHeight, size.width, size.height - kToolbarHeight}, UITableView::Style::plain);
    broadBoadView_->setSeparatorStyle(UITableView::SeparatorStyle::none);
    broadBoadView_->setGroupID(groupId);
    broadBoadView_->setOwnerController(weak_from_this());
    broadBoadView_->setAutoresizingMask(UIView::flexibleWidth | UIView::flexibleHeight);
    broadBoadView_->setHidden(true);
    view()->addSubview(broadBoadView_);
    buildMemberBars();
    queryNoJoinActivity();

    const Rect table = detailTableView_->frame();
    // As high as the table and placed right above its first row, from -height to 0, so it comes
    // into sight only when the table is pulled down past its top.
    refreshHeaderView_ = PLRRefreshTableHeaderView::create(Rect{0, -table.size.height, size.width, table.size.height},
                                                           "松开即可获取更多...");
    refreshHeaderView_->setDelegate(std::static_pointer_cast<PLRRefreshTableHeaderDelegate>(self()));
    detailTableView_->addSubview(refreshHeaderView_);
    refreshHeaderView_->refreshLastUpdatedDate();

    // The strip was added early and the lists after it; it is brought forward so that none of them
    // covers the tabs.
    view()->bringSubviewToFront(toolbar_);
    // The table gets the space between the tab strip and the input bar.
    detailTableView_->setFrame(Rect{0, kToolbarHeight, size.width, size.height - kToolbarHeight - kInputBarHeight});

    // A square of 120 around the centre: with a width of 320 it runs from 100 to 220. It is not
    // added to the screen here; startWaiting does that on first use.
    waitingView_ = std::make_shared<HVWaitingView>(Rect{size.width / 2 - 60, size.height / 2 - 60, 120, 120});
    waitingView_->setAutoresizingMask(UIView::flexibleLeftMargin | UIView::flexibleRightMargin |
                                      UIView::flexibleTopMargin | UIView::flexibleBottomMargin);
    waitingView_->setProgressHidden(true);

    // When no rows result from this, the loading strip is shown and the history is requested.
    refreshTableView(-1);
    if (rows_.empty()) {
        buildLoadingView();
        getHistoryMessage();
    }
    // Without this function conferenceTips_ is not built here, which is why segmentedChange checks
    // it for null.
    if (HVSettings::isVersionFunctionEnable(HVSettings::kFunctionAudioConference)) {
        buildConferenceTips();
        refreshAudioConference();
    }
    fileListTableView_->queryCountConverGroupMedia(0);
    // Comes last, when the message table, the input bar and the waiting view all exist.
    autoSendMessage();
}

// The button handlers hold the screen weakly. The screen owns its buttons, so a strong reference
// in a handler would form a cycle and the screen would never be released.
void HVUIGroupChatDetailController::buildNavigationBar() {
    std::weak_ptr<HVUIGroupChatDetailController> weak = self();
    backButton_ = std::make_shared<UIButton>(Rect{0, 0, 51, 32});
    backButton_->setTitle("   返回", UIControl::normal);
    backButton_->titleLabel()->setFont(UIFont::boldSystemFontOfSize(12));
    // Without the image the button keeps its title and simply has no background.
    if (const auto image = UIImage::imageNamed("btn_qnReturn_Bg"))
        backButton_->setBackgroundImage(image->stretchableImageWithLeftCapWidth(18, 15), UIControl::normal);
    backButton_->addTarget(
        this,
        [weak](UIControl&) {
            if (auto screen = weak.lock()) screen->backToRootViewController();
        },
        UIControl::touchUpInside);
    navigationItem().setLeftBarButtonItem(std::make_shared<UIBarButtonItem>(backButton_));

    auto titleView = std::make_shared<UIView>(Rect{0, 0, 200, 44});
    titleNameLabel_ = std::make_shared<UILabel>(Rect{0, 12, 200, 19});
    titleNameLabel_->setTextColor(UIColor::white(1));
    titleNameLabel_->setFont(UIFont::boldSystemFontOfSize(18));
    titleNameLabel_->setTextAlignment(UITextAlignment::center);
    titleNameLabel_->setBackgroundColor(std::nullopt);
    titleView->addSubview(titleNameLabel_);
    navigationItem().setTitleView(titleView);

    btnShowMenu_ = std::make_shared<UIButton>(Rect{0, 0, 44, 32});
    btnShowMenu_->setImage(UIImage::imageNamed("btn_qnArrowDown.png"), UIControl::normal);
    // The up arrow is shown for as long as the button is in the selected state.
    btnShowMenu_->setImage(UIImage::imageNamed("btn_qnArrowUp.png"), UIControl::selected);
    btnShowMenu_->addTarget(
        this,
        [weak](UIControl&) {
            if (auto screen = weak.lock()) screen->selectTopMenuBottom();
        },
        UIControl::touchUpInside);
    navigationItem().setRightBarButtonItem(std::make_shared<UIBarButtonItem>(btnShowMenu_));
}

void HVUIGroupChatDetailController::buildTabStrip() {
    std::weak_ptr<HVUIGroupChatDetailController> weak = self();
    toolbar_ = std::make_shared<UIView>(Rect{0, 0, 320, kToolbarHeight});
    auto background = std::make_shared<UIImageView>(Rect{0, 0, 320, kToolbarHeight});
    background->setImage(UIImage::imageNamed("top_tab_bg"));
    toolbar_->addSubview(background);
    // The titles stand in the order of the kTab constants, because the selected index is compared
    // with them directly. Moving a title means changing its constant too.
    groupSegment_ = std::make_shared<UISegmentedControl>(std::vector<std::string>{"对话", "文件", "公告", "成员"},
                                                         Rect{7, 7, 306, 30});
    groupSegment_->setSelectedSegmentIndex(kTabChat);
    groupSegment_->addTarget(
        this,
        [weak](UIControl&) {
            if (auto screen = weak.lock()) screen->segmentedChange();
        },
        UIControl::valueChanged);
    toolbar_->addSubview(groupSegment_);
    // The badge belongs to the third tab: four segments share 306 points, 76.5 each, so the third
    // runs from 160 to 236.5 and the badge sits near its right end. It is added after the segments
    // so that it lies over them.
    broadBadgeView_ = UIBadgeView::create(Rect{220, 16, 0, 0});
    broadBadgeView_->textlbl()->setFont(UIFont::boldSystemFontOfSize(9));
    toolbar_->addSubview(broadBadgeView_);
    view()->addSubview(toolbar_);
}

// The list ends above the member bar, so its height leaves out both that bar and the tab strip. It
// must be called only once per screen, since it also registers observers.
void HVUIGroupChatDetailController::buildMemberList() {
    const Size size = view()->bounds().size;
    memberTableView_ = std::make_shared<HVUIGroupMemberListTableView>(
        Rect{0, kToolbarHeight, size.width, size.height - kMemberBarHeight - kToolbarHeight},
        std::static_pointer_cast<HVUIGroupMemberListDelegate>(self()));
    memberTableView_->setSearchModeOffset(-kToolbarHeight);
    memberTableView_->setSeparatorStyle(UITableView::SeparatorStyle::singleLine);
    memberTableView_->setBackgroundColor(UIColor::white(1));
    memberTableView_->setTag(kMemberListTag);
    memberTableView_->setAutoresizingMask(UIView::flexibleWidth | UIView::flexibleHeight);
    memberTableView_->setHidden(true);
    view()->addSubview(memberTableView_);
    // Held weakly, so the notification centre does not keep the list alive.
    std::weak_ptr<HVUIGroupMemberListTableView> list = memberTableView_;
    // The list's own address is the key, which lets the destructor remove this observer separately
    // from those of the screen.
    HVNotificationCenter::addObserver(
        memberTableView_.get(),
        [list](const Notification& notification) {
            if (auto members = list.lock()) members->refreshMember(notification);
        },
        HVMessageGroupBuzManager::kMsgGroupMember);
    // Observers are told in the order they came: the rows take the members' names and head
    // pictures from the list, so they are laid out again after the list has read the change.
    observe(HVMessageGroupBuzManager::kMsgGroupMember, &HVUIGroupChatDetailController::refreshGroupResp, false);
}

// Needs the message table to be among the view's subviews already, as its position there decides
// where the strip goes.
void HVUIGroupChatDetailController::buildLoadingView() {
    loadingView_ = ChatLoadingStrip::make(kToolbarHeight);
    // Just over the message table: the other tabs' views, added after it, cover the strip.
    const auto& shown = view()->subviews();
    const auto table = std::find(shown.begin(), shown.end(), detailTableView_);
    // One place after the table: with the table at index 1, the strip is inserted at index 2 and
    // whatever stood there moves up.
    view()->insertSubviewAtIndex(loadingView_, static_cast<size_t>(table - shown.begin()) + 1);
}

// Does nothing when no strip was built, as when stored messages were found at loading, or when it
// is already hidden, so repeated calls do not start another animation.
void HVUIGroupChatDetailController::stopLoading() {
    if (!loadingView_ || loadingView_->isHidden()) return;
    UIView::beginAnimations("hidden");
    UIView::setAnimationDuration(1.0);
    loadingView_->setHidden(true);
    UIView::commitAnimations();
}

// Each appearance registers the keyboard and the notice observer again, and viewWillDisappear
// takes them away, so the two methods have to stay in step.
void HVUIGroupChatDetailController::viewWillAppear(bool animated) {
    UIViewController::viewWillAppear(animated);
    // The view takes its place on screen after it was loaded: the table, shorter there, keeps the
    // offset of the first scroll to the last message, which then lies under the input bar.
    if (!appeared_) {
        appeared_ = true;
        autoLocalizePosition();
    }
    observeKeyboard();
    std::weak_ptr<UIViewController> weak = weak_from_this();
    // The address of keyboardObserver_ serves as a separate key; removing it leaves the observers
    // registered under this in place.
    HVNotificationCenter::addObserver(
        &keyboardObserver_,
        [weak](const Notification& notification) {
            // The block runs later on the main thread, so it takes a copy that does not depend on
            // the posted notification still existing.
            const auto copy = notification.clone();
            HVNotificationCenter::performBlockOnMainThead([weak, copy] {
                if (auto screen = std::static_pointer_cast<HVUIGroupChatDetailController>(weak.lock()))
                    screen->createNoticeResponds(*copy);
            });
        },
        HVActivityRequest::kCreate);
    // The board's flag asks for a new query of the unanswered activities, for instance after a
    // survey page has been closed.
    if (broadBoadView_ && broadBoadView_->needRefreshWhenAppear()) queryNoJoinActivity();
    ScreenUtils::publishShownConversation();
}

// Ends what belongs to the visible screen, including a recording that is still playing. The
// observers registered in the constructor stay, so messages are still handled while another screen
// lies on top.
void HVUIGroupChatDetailController::viewWillDisappear(bool animated) {
    UIViewController::viewWillDisappear(animated);
    ScreenUtils::publishShownConversation();
    stopObservingKeyboard();
    HVNotificationCenter::removeObserver(&keyboardObserver_);
    AudioPlayer::getInstance()->stopPlay();
}

// Returns to the group list when popBackTo reports success, otherwise to the root of the stack.
// Without a navigation controller nothing happens.
void HVUIGroupChatDetailController::backToRootViewController() {
    const auto navigation = navigationController();
    if (navigation && !GroupListViewController::popBackTo(*navigation)) navigation->popToRootViewControllerAnimated(true);
}

// Every view is switched from the one selected index, so no combination of two tabs can remain.
// Selecting the board, for example, shows broadBoadView_ and hides the table, the input field, the
// files, the members and the member bar.
void HVUIGroupChatDetailController::segmentedChange() {
    // Closed first, because the input field is hidden on the other tabs.
    closeKeyboard();
    const int tab = groupSegment_->selectedSegmentIndex();
    detailTableView_->setHidden(tab != kTabChat);
    msgTextField_->setHidden(tab != kTabChat);
    fileListTableView_->setHidden(tab != kTabFiles);
    broadBoadView_->setHidden(tab != kTabBoard);
    memberTableView_->setHidden(tab != kTabMembers);
    memberToolbarView_->setHidden(tab != kTabMembers);
    // The tip strip belongs to the conversation: on the other tabs it would cover their tops.
    if (conferenceTips_) conferenceTips_->setHidden(tab != kTabChat || !conferenceTipsShown_);
    // The board is brought up to date each time its tab is selected, not when the screen is built.
    if (tab == kTabBoard) broadBoadView_->refreshContent();
    // Pictures and documents may have come since the counts were asked.
    if (tab == kTabFiles) fileListTableView_->queryCountConverGroupMedia(0);
}

// False until the tab strip has been built, so it can be asked before the view is loaded.
bool HVUIGroupChatDetailController::isChatTab() const {
    return groupSegment_ && groupSegment_->selectedSegmentIndex() == kTabChat;
}

// The view is added on the first wait, and so above everything added until then; later waits reuse
// it where it is.
void HVUIGroupChatDetailController::startWaiting() {
    if (!waitingView_->superview()) view()->addSubview(waitingView_);
    waitingView_->start();
}

void HVUIGroupChatDetailController::stopWaiting() { waitingView_->stop(); }

// Notifications ---------------------------------------------------------------------------------

std::optional<DialogId> HVUIGroupChatDetailController::dialog() const {
    // No id means no dialog. isOwnDialog then matches nothing, and conversationDialogId is empty
    // as well.
    if (!msgGroup_ || !msgGroup_->msgGroupID) return std::nullopt;
    return DialogId::group(*msgGroup_->msgGroupID);
}

std::optional<std::string> HVUIGroupChatDetailController::conversationDialogId() const {
    const auto shown = dialog();
    return shown ? std::optional(shown->text()) : std::nullopt;
}

// Both sides must be present: a notification without a dialog id is not taken for this
// conversation, nor is any notification while the group has no id.
bool HVUIGroupChatDetailController::isOwnDialog(const Notification& notification) const {
    const auto posted = notificationField<std::string>(notification, "dialogid");
    const auto own = dialog();
    return posted && own && *posted == own->text();
}

// Compares the bare group id, not the dialog text: with group 7 shown, a posted 7 matches, while 8
// or a missing field does not.
bool HVUIGroupChatDetailController::isOwnGroup(const Notification& notification) const {
    const auto group = notificationField<int64_t>(notification, "groupid");
    return group && msgGroup_ && msgGroup_->msgGroupID && *group == *msgGroup_->msgGroupID;
}

// Registers under this, so the destructor's single removal covers every handler added here. With
// onlyOwnDialog false the handler gets the notifications of all groups and has to tell them apart
// itself.
void HVUIGroupChatDetailController::observe(const char* name, NotificationHandler handler, bool onlyOwnDialog) {
    // The dialog is compared where the notification is posted; the work runs on the main thread,
    // and only while the screen is still there.
    HVNotificationCenter::addObserver(
        this,
        [this, handler, onlyOwnDialog](const Notification& notification) {
            if (onlyOwnDialog && !isOwnDialog(notification)) return;
            // Taken when the notification is posted, not at registration: observe is first called
            // from the constructor, where weak_from_this is still empty and the handler would
            // never be reached.
            std::weak_ptr<UIViewController> weak = weak_from_this();
            // The original may be gone by the time the block runs, so the handler receives a copy.
            const auto copy = notification.clone();
            HVNotificationCenter::performBlockOnMainThead([weak, handler, copy] {
                if (auto screen = std::static_pointer_cast<HVUIGroupChatDetailController>(weak.lock()))
                    ((*screen).*handler)(*copy);
            });
        },
        name);
}

// The first three are limited to this conversation's dialog; the others are passed on whichever
// group they concern.
void HVUIGroupChatDetailController::observeNotifications() {
    observe(HVUserMessageBuzManager::kCurrentMessage, &HVUIGroupChatDetailController::refreshMessages, true);
    observe(HVUserMessageBuzManager::kHistoryMessage, &HVUIGroupChatDetailController::historyMessageResp, true);
    observe(SingleDialogCache::kModelsLaidOut, &HVUIGroupChatDetailController::modelsLaidOut, true);
    observe(HVMessageGroupBuzManager::kMsgGroupUpdate, &HVUIGroupChatDetailController::refreshGroupResp, false);
    // The members' notification is observed once the member list observes it (buildMemberList).
    observe(HVUserMessageBuzManager::kMessageDelete, &HVUIGroupChatDetailController::deleteMessageResponds, false);
    observe(HVActivityRequest::kQueryUnjoined, &HVUIGroupChatDetailController::queryNoJoinActivityResp, false);
    // The same condition as in viewDidLoad, so the conference handlers are registered only when
    // the tip strip is built as well.
    if (HVSettings::isVersionFunctionEnable(HVSettings::kFunctionAudioConference)) {
        observe(HVAudioConferenceRequest::kUpdate, &HVUIGroupChatDetailController::refreshConference, false);
        observe(HVAudioConferenceRequest::kListUpdate, &HVUIGroupChatDetailController::refreshConferenceList, false);
        observe(HVAudioConferenceRequest::kEvent, &HVUIGroupChatDetailController::dealWithConferenceEvent, false);
    }
}

}  // namespace quenta
