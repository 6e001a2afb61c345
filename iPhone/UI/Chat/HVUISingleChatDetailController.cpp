/*
 * Runs the conversation with one peer: a table of messages, an input bar below it, a pull-down
 * header that asks for older messages, and a menu about the peer. Each message is a table section
 * with one row, and chatMsgArray_ and chatSectionArray_ are parallel arrays indexed by that
 * section number. refreshTableView rebuilds both from the message store; it runs when the screen
 * loads, when a message is sent and when the store announces new or older messages. Deletions take
 * another road: the request or the store job is started here, and the rows leave when the deletion
 * notification comes. loadView must have built the views before viewDidLoad connects them to this
 * controller.
 */
#include "iPhone/UI/Chat/HVUISingleChatDetailController.h"

#include <algorithm>
#include <set>

#include <nlohmann/json.hpp>

#include "Core/Business/HVFavoriteRequest.h"
#include "Core/Business/HVMyselfCardDataManager.h"
#include "Core/Business/HVOrganizationBuzManager.h"
#include "Core/Business/HVOrganizationRequest.h"
#include "Core/Business/HVUserMessageBuzManager.h"
#include "Core/Business/Request/HVDeleteQunMessagesRequest.h"
#include "Core/Business/UserMessageManager.h"
#include "Core/Model/HVModelContact.h"
#include "Core/Model/HVModelDocument.h"
#include "Core/Model/HVModelOrgAdmin.h"
#include "Core/Model/DialogId.h"
#include "Core/Model/HVModelUniversalContacter.h"
#include "Core/Model/MessageKinds.h"
#include "Core/Model/ReceivedName.h"
#include "Core/Utils/CoreUtils.h"
#include "Core/Utils/HVNotificationCenter.h"
#include "Core/Utils/HVSettings.h"
#include "Core/Utils/ModalAlert.h"
#include "Core/Utils/ToastPresenter.h"
#include "Core/Utils/UIBlockAlertView.h"
#include "Platform/Foundation/DispatchQueue.h"
#include "Platform/Foundation/ScreenWrites.h"
#include "Platform/UIKit/UIActivityIndicatorView.h"
#include "Platform/UIKit/UIBarButtonItem.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIKeyboard.h"
#include "Platform/UIKit/UINavigationController.h"
#include "iPhone/UI/Chat/ChatLoadingStrip.h"
#include "iPhone/UI/Chat/GroupListViewController.h"
#include "iPhone/UI/Chat/ChatMediaPicker.h"
#include "iPhone/UI/Chat/ConversationScreens.h"
#include "iPhone/UI/CustomUIkit/AutoHideKeyboardTableViewOffset.h"
#include "iPhone/UI/CustomUIkit/HVUIFileControl.h"
#include "iPhone/UI/CustomUIkit/HVUIImageControl.h"
#include "iPhone/UI/CustomUIkit/HVUITopPopMenu.h"
#include "iPhone/UI/CustomUIkit/HVWaitingView.h"
#include "iPhone/UI/CustomUIkit/PLRRefreshTableHeaderView.h"
#include "iPhone/UI/CustomUIkit/RQImageScrollViewController.h"
#include "iPhone/UI/Shared/HVChatCellView.h"
#include "iPhone/UI/Chat/ChatMessageRows.h"
#include "iPhone/UI/Shared/HVChatData.h"
#include "iPhone/UI/Shared/HVChatTableViewCell.h"
#include "iPhone/UI/Chat/HVFaceRichTextEditView.h"
#include "iPhone/UI/Shared/OrgRequestHandlers.h"
#include "iPhone/UI/Shared/ScreenNavigation.h"

namespace quenta {

namespace {

constexpr int64_t kOwnMessageFlag = 1;
constexpr int kOwnHead = 3;
// Head style for a received message whose peer is not a mobile number; createChatCellView uses
// kOwnHead in the other cases.
constexpr int kOtherHead = 9;
// The category that replyText tags as "[调查]"; showActivity opens it through openSurvey instead of
// the activity detail screen.
constexpr int32_t kSurvey = 4;
// How long the pull-down header shows that it is loading. It is a fixed time, not tied to the
// arrival of the history.
constexpr Duration kPullDownLoad = std::chrono::seconds(2);
constexpr Duration kForwardDelay = std::chrono::milliseconds(200);
constexpr Duration kReplyScrollDelay = std::chrono::milliseconds(200);
constexpr int kNoNoticeSwitch = 0;
const UIColor kSingleChatBackground = UIColor::rgba(1, 1, 250.0 / 255);

// A message without a date gives an empty day, so appendMessageToArray puts no day heading over
// it. The next dated message then differs from "" and gets its heading, even if that day was
// already shown further up.
std::string dayText(const HVModelMessage& message) { return message.date ? message.dateStr() : std::string(); }

}  // namespace

// Wires the handlers that need nothing but this. Those that need a shared pointer to the
// controller are set in viewDidLoad, because shared_from_this has no owner yet during
// construction.
HVUISingleChatDetailController::HVUISingleChatDetailController() {
    buildTableCallbacks();
    // Success only stops the waiting view. The deleted rows go when deleteMessageResponds receives
    // kMessageDelete, so the table follows the store and not the request.
    requestDelegate_->onRequestResponse = [this](HVRequest&) { waitingView_->stop(); };
    requestDelegate_->onRequestError = [this](HVRequest& request) {
        waitingView_->stop();
        ToastPresenter::show(request.stateDesc(), kToastSeconds, ToastPresenter::kPositionCenter);
    };
    cellDelegate_->resendMsg = [this](const HVChatCellViewelegate::Model& data) { resendMsg(data); };
    cellDelegate_->dispatchMsg = [this](const HVChatCellViewelegate::Model& data) { dispatchMsg(data); };
    cellDelegate_->replyMsg = [this](const HVChatCellViewelegate::Model& data) { replyMsg(data); };
    cellDelegate_->hiddenAllInput = [this] { hiddenAllInput(); };
    cellDelegate_->favMsg = [](int64_t serverID) { HVFavoriteRequest::getInstance().createFavorite(serverID, 0); };
    // The head's tag is taken as the section number of its message, the same number that
    // createChatCellView hands to the bubble with setMyTag.
    cellDelegate_->showContacterDetail = [this](HVUIImageControl& head) { showContacterDetail(head.tag()); };
    cellDelegate_->showActivity = [this](int64_t refId, int32_t category) { showActivity(refId, category); };
    cellDelegate_->showMsgImage = [this](HVUIImageControl& picture) { showMsgImage(picture); };
}

HVUISingleChatDetailController::~HVUISingleChatDetailController() {
    HVNotificationCenter::removeObserver(this);
    // The handlers in requestDelegate_ capture this as a bare pointer, so a delete request still
    // under way must lose its delegate before the controller goes.
    if (deleteMessageRequest_) deleteMessageRequest_->setDelegate(nullptr);
    // waitingView_ is made in loadView, so it is null when the screen was never shown.
    if (waitingView_) waitingView_->removeFromSuperview();
}

bool HVUISingleChatDetailController::isMobileNumberPeer(const std::string& mobile) {
    return HVUserMessageBuzManager::isMobile(mobile);
}

// Gives an empty string when there is no conversation or it has no identifier. Despite the name,
// the value may be an organisation's login name: showContactDetail tests it with
// isMobileNumberPeer before choosing a road.
std::string HVUISingleChatDetailController::peerMobile() const {
    return msgList_ ? msgList_->currMobile.value_or("") : std::string();
}

// Unlike peerMobile, a missing identifier is reported as nullopt, so a caller can't take an empty
// identifier for a dialog.
std::optional<std::string> HVUISingleChatDetailController::conversationDialogId() const {
    if (!msgList_ || !msgList_->currMobile) return std::nullopt;
    return DialogId::personal(*msgList_->currMobile).text();
}

// Gives every message a section of its own, so that the section header can carry the day. The
// callbacks therefore look at indexPath.section and ignore the row, which is 0.
void HVUISingleChatDetailController::buildTableCallbacks() {
    dataSource_->numberOfSectionsInTableView = [this](UITableView&) { return static_cast<int>(chatMsgArray_.size()); };
    dataSource_->numberOfRowsInSection = [](UITableView&, int) { return 1; };
    dataSource_->cellForRowAtIndexPath = [this](UITableView& table, NSIndexPath indexPath) {
        return cellForSection(table, indexPath.section);
    };
    dataSource_->commitEditingStyle = [this](UITableView&, UITableViewCell::EditingStyle style, NSIndexPath indexPath) {
        if (style == UITableViewCell::EditingStyle::remove) deleteMessageAt(indexPath.section);
    };
    tableDelegate_->heightForRowAtIndexPath = [this](UITableView&, NSIndexPath indexPath) {
        const auto model = ChatMessageRows::modelOf(chatMsgArray_.at(indexPath.section));
        return model ? model->currSize().height : 0.0;
    };
    // Unlike heightForRow, this takes a model only if madeModelOf has one and otherwise estimates
    // from the message, so the table can size a long conversation before its rows are laid out.
    tableDelegate_->estimatedHeightForRowAtIndexPath = [this](UITableView&, NSIndexPath indexPath) {
        const auto& message = chatMsgArray_.at(indexPath.section);
        const auto model = ChatMessageRows::madeModelOf(message);
        return model ? model->currSize().height : HVChatData::estimatedHeight(*message);
    };
    // A section with a day heading, and the first one in any case, gets 20 points; the others get
    // next to nothing. Three messages with an address, two on one day and the third on the next,
    // give 20, 0 and 20.
    tableDelegate_->heightForHeaderInSection = [this](UITableView&, int section) {
        if (section == 0 || !chatSectionArray_.at(section).empty()) return 20.0;
        return chatMsgArray_.at(section)->address.value_or("").empty() ? 0.2 : 0.0;
    };
    tableDelegate_->viewForHeaderInSection = [this](UITableView&, int section) -> std::shared_ptr<UIView> {
        const std::string& date = chatSectionArray_.at(section);
        // The day is empty when it repeats the previous message's day, and a plain blank view
        // stands in for the heading.
        if (date.empty()) return std::make_shared<UIView>(Rect{0, 0, 320, 10});
        auto header = std::make_shared<UIView>(Rect{0, 0, view()->bounds().size.width, 20});
        auto label = std::make_shared<UILabel>(Rect{100, 5, 120, 15});
        label->setFont(UIFont::systemFontOfSize(12));
        label->setTextColor(UIColor::rgba(0.4, 0.4, 0.4));
        label->setTextAlignment(UITextAlignment::center);
        label->setBackgroundColor(std::nullopt);
        // The comparison works because dateStr and the two strings made in loadView are expected
        // in the same month-and-day form; if one format changes, the other must follow.
        label->setText(date == todayStr_ ? "今天" : date == yestodayStr_ ? "昨天" : date);
        header->addSubview(label);
        return header;
    };
    tableDelegate_->heightForFooterInSection = [this](UITableView& table, int section) {
        // The range check must stay first, because the lines below index chatMsgArray_ without a
        // check of their own.
        if (section >= static_cast<int>(chatMsgArray_.size())) return 0.2;
        if (section + 1 == static_cast<int>(chatMsgArray_.size())) return 0.0;
        if (!chatMsgArray_[section]->address.value_or("").empty()) return 0.2;
        // While the table is being edited, messages without an address are set 20 points apart;
        // the last section has already returned 0.
        return table.isEditing() ? 20.0 : 0.2;
    };
    tableDelegate_->titleForDeleteConfirmationButtonForRowAtIndexPath = [](UITableView&, NSIndexPath) {
        return std::string("删除");
    };
    tableDelegate_->closeKeyboard = [this] { closeKeyboard(); };
}

void HVUISingleChatDetailController::loadView() {
    UIViewController::loadView();
    const auto& root = view();
    const Size size = root->bounds().size;
    root->setBackgroundColor(kSingleChatBackground);
    const Date now = CoreUtils::getDateFormatWithLong(CoreUtils::getLongFormatWithNowDate());
    todayStr_ = CoreUtils::getMonthDayStringWithDateEx(now);
    // 86,400 seconds are 24 x 60 x 60, so this is the same time of day one day earlier.
    yestodayStr_ = CoreUtils::getMonthDayStringWithDateEx(now - std::chrono::seconds(86'400));

    // The table leaves kInputBarHeight free at the bottom, which is where the input bar is placed
    // below.
    detailTableView_ = std::make_shared<AutoHideKeyboardTableViewOffset>(
        Rect{0, 0, size.width, size.height - kInputBarHeight}, UITableView::Style::grouped);
    detailTableView_->setAutoresizingMask(UIView::flexibleWidth | UIView::flexibleHeight);
    detailTableView_->setSeparatorStyle(UITableView::SeparatorStyle::none);
    detailTableView_->setBackgroundColor(UIColor::white(1));
    auto background = std::make_shared<UIView>();
    background->setBackgroundColor(kSingleChatBackground);
    detailTableView_->setBackgroundView(background);
    detailTableView_->setTag(kTableTag);
    detailTableView_->allowsSelectionDuringEditing = true;
    detailTableView_->setDataSource(dataSource_);
    detailTableView_->setTableDelegate(tableDelegate_);
    root->addSubview(detailTableView_);

    msgTextField_ = HVFaceRichTextEditView::initWithFrame(Rect{0, size.height - kInputBarHeight, size.width, kInputBarHeight},
                                                          kNoNoticeSwitch);
    // The flexible top margin keeps the bar at the bottom edge when the view's height changes,
    // while the table above takes up the difference.
    msgTextField_->setAutoresizingMask(UIView::flexibleWidth | UIView::flexibleTopMargin);
    root->addSubview(msgTextField_);
    createPushFace();

    auto back = UIButton::buttonWithType(UIButton::ButtonType::custom);
    back->setFrame(Rect{0, 0, 51, 32});
    back->setTitle("   返回", UIControl::normal);
    back->titleLabel()->setFont(UIFont::boldSystemFontOfSize(12));
    back->setBackgroundImage(UIImage::imageNamed("btn_qnReturn_Bg")->stretchableImageWithLeftCapWidth(18, 15),
                             UIControl::normal);
    back->addTarget(this, [this](UIControl&) { backToRootViewController(); }, UIControl::touchUpInside);
    navigationItem().setLeftBarButtonItem(std::make_shared<UIBarButtonItem>(back));

    // The menu is offered only for a mobile number, so menuButton_ stays null for other peers.
    // showTopMenu, which hands that button to the menu, is reached from the button itself.
    if (isMobileNumberPeer(peerMobile())) {
        menuButton_ = UIButton::buttonWithType(UIButton::ButtonType::custom);
        menuButton_->setFrame(Rect{0, 0, 44, 44});
        menuButton_->setImage(UIImage::imageNamed("btn_qnArrowDown.png"), UIControl::normal);
        menuButton_->setImage(UIImage::imageNamed("btn_qnArrowUp.png"), UIControl::selected);
        menuButton_->addTarget(this, [this](UIControl&) { showTopMenu(); }, UIControl::touchUpInside);
        navigationItem().setRightBarButtonItem(std::make_shared<UIBarButtonItem>(menuButton_));
    }

    const double tableHeight = size.height - kInputBarHeight;
    // The header is as high as the table and sits directly above its content, at y = -tableHeight,
    // so it comes into view only when the user pulls the table down.
    refreshHeaderView_ = PLRRefreshTableHeaderView::create(Rect{0, -tableHeight, size.width, tableHeight},
                                                            "松开即可获取更多...");
    detailTableView_->addSubview(refreshHeaderView_);
    refreshHeaderView_->refreshLastUpdatedDate();

    auto title = std::make_shared<UIView>(Rect{100, 0, 200, 44});
    titleNameLabel_ = std::make_shared<UILabel>(Rect{0, 12, 200, 19});
    titleNameLabel_->setTextColor(UIColor::white(1));
    titleNameLabel_->setFont(UIFont::boldSystemFontOfSize(18));
    titleNameLabel_->setTextAlignment(UITextAlignment::center);
    titleNameLabel_->setBackgroundColor(std::nullopt);
    title->addSubview(titleNameLabel_);
    navigationItem().setTitleView(title);

    // Centred by halving what the 120-point square leaves free: in a view 320 points wide, x is
    // (320 - 120) / 2 = 100. The four flexible margins keep it centred when the view is resized.
    waitingView_ = std::make_shared<HVWaitingView>(Rect{(size.width - 120) / 2, (size.height - 120) / 2, 120, 120});
    waitingView_->setAutoresizingMask(UIView::flexibleLeftMargin | UIView::flexibleRightMargin |
                                      UIView::flexibleTopMargin | UIView::flexibleBottomMargin);
    waitingView_->setProgressHidden(true);
    root->addSubview(waitingView_);
}

void HVUISingleChatDetailController::viewDidLoad() {
    HVChatData::makeModelsAsMessagesArrive();
    // The delegates below are given shared pointers to this object, so the controller must already
    // be owned by a shared_ptr when the view loads.
    const auto self = std::dynamic_pointer_cast<HVUISingleChatDetailController>(shared_from_this());
    refreshHeaderView_->setDelegate(std::static_pointer_cast<PLRRefreshTableHeaderDelegate>(self));
    detailTableView_->setDelegate(std::static_pointer_cast<UIScrollViewDelegate>(self));
    msgTextField_->setDelegate(std::static_pointer_cast<HVRichTextEditDelegate>(self));
    cellDelegate_->openScreen = pushingOn(self);
    // New messages pass -1, which makes refreshTableView scroll to the newest one.
    HVNotificationCenter::addObserver(
        this, [this](const Notification& note) { refreshMessages(note, -1); }, HVUserMessageBuzManager::kCurrentMessage);
    // Older messages pass 0, which keeps the reader near the message that was at the top before
    // they were added.
    HVNotificationCenter::addObserver(
        this, [this](const Notification& note) { refreshMessages(note, 0); }, HVUserMessageBuzManager::kHistoryMessage);
    HVNotificationCenter::addObserver(
        this, [this](const Notification& note) { deleteMessageResponds(note); }, HVUserMessageBuzManager::kMessageDelete);
    HVNotificationCenter::addObserver(
        this,
        [this](const Notification& note) {
            if (isOwnDialog(note, "dialogid")) modelsLaidOut();
        },
        SingleDialogCache::kModelsLaidOut);

    // Shows what the store already holds. Only if that is nothing is the loading strip put up and
    // history requested; the next refreshTableView hides the strip again.
    refreshTableView(-1);
    if (chatMsgArray_.empty()) {
        loadingView_ = ChatLoadingStrip::make(0);
        view()->addSubview(loadingView_);
        getHistoryMessage();
    }
    // Comes last because it may scroll the table and fill the input bar, which must be connected
    // and filled by then.
    autoSendMessage();
}

// Table ------------------------------------------------------------------------------------------

void HVUISingleChatDetailController::refreshTableView(int position) {
    // updateTitleView uses msgList_ without a check, so this guard also protects the call below.
    if (!msgList_) return;
    updateTitleView();
    // Taken before the arrays are cleared, so that the growth can be measured after the refill.
    const size_t oldCount = chatMsgArray_.size();
    chatMsgArray_.clear();
    chatSectionArray_.clear();
    const auto messages = HVUserMessageBuzManager().getMessageList(DialogId::personal(peerMobile()));
    // The store may have no list for the dialog; the table then ends up empty, and the loading
    // strip is hidden all the same.
    if (messages)
        for (const auto& message : *messages) appendMessageToArray(message);
    stopLoading();
    detailTableView_->reloadData();
    // A negative position goes to the newest message and a positive one to that section. Zero
    // moves only if the list grew: with 20 messages shown and 15 older ones added in front, 35 -
    // 20 = 15 is the new section of the message that used to be first.
    if (position < 0) {
        autoLocalizePosition();
    } else if (position > 0) {
        gotoPosition(position);
    } else if (chatMsgArray_.size() > oldCount) {
        gotoPosition(static_cast<int>(chatMsgArray_.size() - oldCount));
    }
}

// Adds one entry to each of the two arrays, or to neither for a null message, so that they stay
// the same length. Messages must come in display order, because each is compared with the one
// before it: days A, A, B give the headings "A", "" and "B".
void HVUISingleChatDetailController::appendMessageToArray(const std::shared_ptr<HVModelMessage>& message) {
    if (!message) return;
    // The day is read from the previous message and not from chatSectionArray_, whose last entry
    // is empty when that message repeated a day.
    const std::string previous = chatMsgArray_.empty() ? std::string() : dayText(*chatMsgArray_.back());
    const std::string day = dayText(*message);
    chatSectionArray_.push_back(day == previous ? std::string() : day);
    chatMsgArray_.push_back(ChatMessageRows::prepare(message));
}

// Reloads the rows that were sized by estimate and whose model has been made since. Such a message
// has no chatData of its own yet, though madeModelOf already finds a model; the other rows are
// left alone, so the table doesn't flicker or lose its place.
void HVUISingleChatDetailController::modelsLaidOut() {
    std::vector<NSIndexPath> filled;
    for (size_t section = 0; section < chatMsgArray_.size(); ++section) {
        const auto& message = chatMsgArray_[section];
        if (!message->chatData && ChatMessageRows::madeModelOf(message)) filled.push_back({static_cast<int>(section), 0});
    }
    if (!filled.empty()) detailTableView_->reloadRowsAtIndexPaths(filled, UITableView::RowAnimation::none);
}

void HVUISingleChatDetailController::autoLocalizePosition() {
    if (chatMsgArray_.empty()) return;
    detailTableView_->scrollToRowAtIndexPath({static_cast<int>(chatMsgArray_.size()) - 1, 0},
                                             UITableView::ScrollPosition::bottom, false);
}

// Scrolls without animation so that the given section stands near the top of the table. One past
// the end is allowed and means the newest message; other values out of range are ignored.
void HVUISingleChatDetailController::gotoPosition(int section) {
    const int count = static_cast<int>(chatMsgArray_.size());
    if (section < 0 || section > count) return;
    // Happens when the first history fills an empty table: 15 messages minus 0 before gives 15,
    // which equals the count.
    if (section == count) return autoLocalizePosition();
    Rect row = detailTableView_->rectForRowAtIndexPath({section, 0});
    const double tableHeight = detailTableView_->frame().size.height;
    // scrollRectToVisible moves just far enough to show the rectangle, so the rectangle is shifted
    // down to bring the row to the top. With a table 416 high and a row 60 high at y 900, y
    // becomes 900 + 416 - 60 - 24 = 1232 and the bottom 1292; scrolling down to it gives an offset
    // of 1292 - 416 = 876, which puts the row 24 points below the top, with room for a 20-point
    // day heading.
    row.origin.y += tableHeight - row.size.height - 24;
    detailTableView_->scrollRectToVisible(row, false);
}

void HVUISingleChatDetailController::stopLoading() {
    // The strip exists only if the conversation was empty when the screen loaded.
    if (loadingView_) loadingView_->setHidden(true);
}

void HVUISingleChatDetailController::updateTitleView() {
    const auto contact = msgList_->getContact();
    const std::string name = contact ? contact->genName().value_or("") : std::string();
    titleNameLabel_->setText(name.empty() ? ReceivedName::shownIdentifier(peerMobile()) : name);
}

// Reuses a table cell but builds its bubble anew each time, so nothing of the message shown there
// before remains.
std::shared_ptr<UITableViewCell> HVUISingleChatDetailController::cellForSection(UITableView& table, int section) {
    auto cell = std::dynamic_pointer_cast<HVChatTableViewCell>(table.dequeueReusableCellWithIdentifier("UITableViewCell"));
    if (!cell) {
        cell = std::make_shared<HVChatTableViewCell>(UITableViewCell::Style::defaultStyle, "UITableViewCell");
        cell->setSelectionStyle(UITableViewCell::SelectionStyle::none);
    }
    const auto& message = chatMsgArray_.at(section);
    // The result isn't needed here, but the call must come before createChatCellView, which uses
    // message->chatData without a check.
    ChatMessageRows::modelOf(message);
    // The loop runs over a copy of the list, because removeFromSuperview changes the parent's own
    // list of subviews.
    const auto inside = cell->contentView()->subviews();
    for (const auto& subview : inside) subview->removeFromSuperview();
    auto bubble = createChatCellView(section);
    // Received bubbles are moved to the left edge; own ones keep the position they were created
    // with.
    if (message->chatData && message->chatData->type == HVChatData::kReceived) {
        Rect frame = bubble->frame();
        frame.origin.x = 0;
        bubble->setFrame(frame);
    }
    cell->setChatCell(bubble);
    return cell;
}

// Writes the sender's name and picture into the message's model and builds the bubble from it.
// This is done each time the row is made, so a changed name or photo appears when the row is next
// built. replyText later reads the title stored here.
std::shared_ptr<HVChatCellView> HVUISingleChatDetailController::createChatCellView(int section) {
    const auto& message = chatMsgArray_.at(section);
    const auto& data = message->chatData;
    const bool own = data->type == HVChatData::kOwn;
    if (own) {
        const auto card = HVMyselfCardDataManager().findMySelfCard();
        data->title = "我";
        data->headerImage = card && card->headerPhotoResID ? *card->headerPhotoResID : std::string();
    } else {
        const auto contact = msgList_->getContact();
        const std::string name = contact && contact->getName() ? *contact->getName() : std::string();
        // Without a contact name the peer's identifier becomes the title, so a received message is
        // not left nameless while an identifier exists.
        data->title = name.empty() ? peerMobile() : name;
        data->headerImage = contact ? contact->getPhotoResID().value_or("") : std::string();
    }
    data->setCreateTime(CoreUtils::getTimeStringWithDate(CoreUtils::getDateFormatWithLong(message->date.value_or(0))));
    auto bubble = HVChatCellView::initWithFrameChatData(Rect{0, 0, detailTableView_->frame().size.width, 0}, data);
    bubble->setContextMenuFlag(kMenuFlags);
    bubble->setDelegate(cellDelegate_);
    bubble->setHeaderType(own || isMobileNumberPeer(peerMobile()) ? kOwnHead : kOtherHead);
    // The section number goes stale when rows are added or removed, so such a change must be
    // followed by reloadData, which builds the bubbles again with new numbers.
    bubble->setMyTag(section);
    return bubble;
}

// Gives null for a row that is scrolled out of view, since the table has a cell only for visible
// rows; callers must check.
std::shared_ptr<HVChatCellView> HVUISingleChatDetailController::bubbleAt(int section) const {
    const auto cell = std::dynamic_pointer_cast<HVChatTableViewCell>(detailTableView_->cellForRowAtIndexPath({section, 0}));
    return cell ? std::dynamic_pointer_cast<HVChatCellView>(cell->chatCell()) : nullptr;
}

// Tells whether a notification concerns this conversation. The key is a parameter because
// deletions carry "dialogId" and the other notifications "dialogid".
bool HVUISingleChatDetailController::isOwnDialog(const Notification& notification, const char* key) const {
    const auto found = notification.userInfo().find(key);
    if (found == notification.userInfo().end()) return false;
    // The pointer form of any_cast gives null for a value of another type instead of throwing, so
    // the sender must store exactly a std::string; a const char* would not match.
    const auto* dialog = std::any_cast<std::string>(&found->second);
    return dialog && msgList_ && *dialog == peerMobile();
}

void HVUISingleChatDetailController::refreshMessages(const Notification& notification, int position) {
    if (!isOwnDialog(notification, "dialogid")) return;
    refreshTableView(position);
}

void HVUISingleChatDetailController::getHistoryMessage() {
    // The dialog is copied into the job and this is not captured, so the background work doesn't
    // depend on the screen still being open. The rows change later, when kHistoryMessage is
    // received.
    Dispatch::globalQueue().async(
        [dialog = DialogId::personal(peerMobile())] { HVUserMessageBuzManager().getMoreHistoryMessage(dialog); });
}

void HVUISingleChatDetailController::plrRefreshTableHeaderDidTriggerRefresh(PLRRefreshTableHeaderView&) {
    reloading_ = true;
    getHistoryMessage();
    // The screen may be closed within the two seconds, so the timer holds a weak pointer and does
    // nothing if the controller is gone.
    std::weak_ptr<UIViewController> weak = weak_from_this();
    RunLoop::main().postAfter(kPullDownLoad, [weak] {
        const auto self = std::static_pointer_cast<HVUISingleChatDetailController>(weak.lock());
        if (!self) return;
        // Must be cleared before the header is told that loading has finished, because the header
        // learns the state from plrRefreshTableHeaderDataSourceIsLoading.
        self->reloading_ = false;
        self->refreshHeaderView_->plrRefreshScrollViewDataSourceDidFinishedLoading(*self->detailTableView_);
    });
}

bool HVUISingleChatDetailController::plrRefreshTableHeaderDataSourceIsLoading(PLRRefreshTableHeaderView&) {
    return reloading_;
}

// The header gets no scroll events of its own; this controller is the table's delegate and passes
// them on, here and when dragging ends.
void HVUISingleChatDetailController::scrollViewDidScroll(UIScrollView& scrollView) {
    refreshHeaderView_->plrRefreshScrollViewDidScroll(scrollView);
}

void HVUISingleChatDetailController::scrollViewDidEndDragging(UIScrollView& scrollView, bool) {
    refreshHeaderView_->plrRefreshScrollViewDidEndDragging(scrollView);
}

// Peer menu and leaving ------------------------------------------------------------------------

void HVUISingleChatDetailController::showTopMenu() {
    // The menu is built at the first tap and kept, so later taps only open or close it.
    if (!topMenuView_) {
        topMenuView_ = std::make_shared<HVUITopPopMenu>(shared_from_this(), menuButton_);
        topMenuView_->addMenuItem("查看Quenta名片", nullptr, [this](UIControl&) { showContactDetail(); });
        topMenuView_->addMenuItem("发起群聊", nullptr, [this](UIControl&) { createGroup(); });
    }
    topMenuView_->toggleMenu();
}

// Chooses by the kind of peer: an identifier that is no mobile number is looked up at the service
// as an organisation account, while a number is searched among the organisation's members, with an
// alert if none has it.
void HVUISingleChatDetailController::showContactDetail() {
    const std::string mobile = peerMobile();
    if (!isMobileNumberPeer(mobile)) {
        lookUpOrganisationAccount(mobile);
        return;
    }
    const auto member = HVOrganizationBuzManager::getOrganizationMemberByMobile(mobile);
    if (!member) {
        ModalAlert::say(kLeftOrganisationAlert);
        return;
    }
    // A member without a value has no card to show, and the tap then does nothing.
    if (member->value().value_or("").empty() || !navigationController()) return;
    auto card = ScreenNavigation::current().memberCard(member);
    if (!card) return;
    // Has to be set before the push, because the navigation controller reads it when the screen is
    // pushed.
    card->setHidesBottomBarWhenPushed(true);
    navigationController()->pushViewController(card, true);
}

void HVUISingleChatDetailController::lookUpOrganisationAccount(const std::string& loginName) {
    // accountLookup_ is set while a lookup runs, so further taps are ignored until either handler
    // clears it.
    if (accountLookup_ || loginName.empty()) return;
    if (!organisationAnswers_) {
        organisationAnswers_ = std::make_shared<OrgRequestHandlers>(
            [this](HVOrganizationRequest&, const nlohmann::json& result) { organisationAccountFound(result); },
            [this](HVOrganizationRequest&, const std::string& text) {
                accountLookup_.reset();
                waitingView_->stop();
                ToastPresenter::show(text, kOrganisationToastSeconds, ToastPresenter::kPositionCenter);
            });
    }
    auto lookup = organisationAnswers_->makeRequest();
    if (!lookup->QueryOrgEntityByOrgLoginName(std::vector<std::string>{loginName})) {
        ModalAlert::say(kOfflineAlert);
        return;
    }
    // Stored only after the query has started. If it can't start, accountLookup_ stays empty and
    // the next tap may try again.
    accountLookup_ = std::move(lookup);
    waitingView_->start();
}

// The request has already stored the accounts it found; the first one is shown.
void HVUISingleChatDetailController::organisationAccountFound(const nlohmann::json& result) {
    // Cleared before the checks below, so that an answer without a usable account doesn't block
    // the next lookup.
    accountLookup_.reset();
    waitingView_->stop();
    const auto found = result.find("orgEntitys");
    // The order matters: front() may be called only on an array that is not empty, and find gives
    // end() when the answer is not a JSON object.
    if (found == result.end() || !found->is_array() || found->empty() || !navigationController()) return;
    auto account = std::make_shared<HVModelOrgAdmin>();
    account->parseJsonData(found->front());
    auto info = ScreenNavigation::current().organisationAccount(std::move(account));
    if (!info) return;
    info->setHidesBottomBarWhenPushed(true);
    navigationController()->pushViewController(info, true);
}

void HVUISingleChatDetailController::createGroup() {
    const auto navigation = navigationController();
    if (!navigation) return;
    // This controller is passed as the delegate, so the chosen contacts come back through
    // contacterSelectDone.
    ScreenNavigation::current().pushContactChooser(
        *navigation, std::dynamic_pointer_cast<ContacterChooseDelegate>(shared_from_this()),
        ContacterChooseDelegate::createGroup);
}

// Starts a group from the chosen contacts plus the peer of this conversation, who is added at the
// end. A peer outside the organisation is entered with the name in the title bar and the
// identifier.
void HVUISingleChatDetailController::contacterSelectDone(
    const std::vector<std::shared_ptr<HVModelUniversalContacter>>& contacts, UIViewController&, RequestType request) {
    const std::string mobile = peerMobile();
    const auto member = HVOrganizationBuzManager::getOrganizationMemberByMobile(mobile);
    auto members = contacts;
    members.push_back(member ? HVModelUniversalContacter::initWithOrganizationMember(member)
                             : HVModelUniversalContacter::initWithName(titleNameLabel_->text(), mobile));
    // Made before anything is popped, so if there is no such screen the chooser simply stays open.
    auto creation = ScreenNavigation::current().groupCreation(std::move(members), groupModeFor(request));
    if (!creation) return;
    creation->setHidesBottomBarWhenPushed(true);
    const auto navigation = navigationController();
    if (!navigation) return;
    // The pop is not animated, so the user sees a single transition to the new screen.
    navigation->popViewControllerAnimated(false);
    navigation->pushViewController(creation, true);
}

// Returns to the first conversation list in the navigation stack, skipping the screens between, or
// goes back one screen if the stack has none. A conversation without messages is removed on the
// way out.
void HVUISingleChatDetailController::backToRootViewController() {
    const auto navigation = navigationController();
    if (!navigation) return;
    std::shared_ptr<UIViewController> list;
    for (const auto& controller : navigation->viewControllers()) {
        if (std::dynamic_pointer_cast<GroupListViewController>(controller)) {
            list = controller;
            break;
        }
    }
    // The table may still wait for its first history answer: only a conversation that the store
    // knows no message of is removed.
    if (chatMsgArray_.empty() && msgList_) {
        const auto stored = HVUserMessageBuzManager().getPersonalMsgGroupByMobile(peerMobile());
        if (!stored || !stored->lastMessage) {
            // The number is copied into the job, since the controller may be gone by the time the
            // write runs.
            ScreenWrites::queue(
                [mobile = peerMobile()] { HVUserMessageBuzManager().deletePersonalMsgGroupByMobile(mobile); });
        }
    }
    if (list) {
        navigation->popToViewController(*list, true);
    } else {
        navigation->popViewControllerAnimated(true);
    }
}

// Sending --------------------------------------------------------------------------------------

std::shared_ptr<HVModelMessage> HVUISingleChatDetailController::newOwnMessage() const {
    // The fields that every outgoing message shares; the caller adds text and attachment. Each
    // call takes the current time as date, so a message that is sent again is placed at the end
    // and not at its old position.
    auto message = std::make_shared<HVModelMessage>();
    message->address = peerMobile();
    message->dialogId = peerMobile();
    message->selfMobile = HVSettings::getInstance()->loginMobileNumber();
    message->readed = 0;
    message->flags = kOwnMessageFlag;
    message->setSendState(SendState::sending);
    message->date = CoreUtils::getLongFormatWithNowDate();
    message->setKind(MessageKind::personal);
    message->category = 0;
    return message;
}

// Turns the content of the input bar into a message. When offline it returns before sent is
// called, so the bar keeps what the user wrote.
void HVUISingleChatDetailController::sendOutgoing(const Outgoing& outgoing, std::function<void()> sent) {
    if (HVSettings::getInstance()->sysStatus() != HVSettings::kStatusOnline) {
        ModalAlert::say(kOfflineAlert);
        return;
    }
    autoLocalizePosition();
    auto message = newOwnMessage();
    message->msgText = outgoing.text;
    message->contentType = 0;
    // A file takes precedence over a picture. Either one makes contentType 1, while text alone
    // keeps 0.
    if (outgoing.fileResourceId) {
        message->attachResID = outgoing.fileResourceId;
        message->attachmentName = outgoing.fileName;
        message->mimeType = outgoing.fileMimeType;
        message->contentType = 1;
    } else if (outgoing.picture) {
        // The picture is first written to local storage, and the message carries the id of that
        // copy instead of the image data.
        message->attachResID = CoreUtils::writeImageToLocalWithData(*outgoing.picture);
        message->mimeType = "image/jpeg";
        message->contentType = 1;
    }
    sendHVMessageToSever(message, std::move(sent));
}

void HVUISingleChatDetailController::sendHVMessageToSever(const std::shared_ptr<HVModelMessage>& message,
                                                         std::function<void()> sent) {
    // Shown at once as being sent; stored without waiting, and handed to the sending road once
    // stored, in the order the user sent. The record was made with its dialog, direction and
    // state, and keeps the date it is ordered by.
    HVUserMessageBuzManager().storeOwnMessage(message, ConversationScreens::sendStored);
    msgTextField_->setIsBroadcaseMode(false);
    // Rebuilds the table from the store and scrolls to the newest message, so the user sees the
    // one just sent.
    refreshTableView(-1);
    // Reports that the message was handed over, not that it was delivered. resendMsg passes an
    // empty function, which must not be called.
    if (sent) sent();
}

// Sends the content as a new message to this conversation's peer and leaves the original as it is.
// Because newOwnMessage sets the address, autoSendMessage can also use it to forward a message
// from another conversation.
void HVUISingleChatDetailController::resendMsg(const std::shared_ptr<HVChatData>& data) {
    if (!data) return;
    // A copy with nothing to send would stay "being sent" for ever: none is made.
    if (data->attachementResID.empty() && data->msgText.empty()) return;
    auto message = newOwnMessage();
    message->msgText = data->msgText;
    message->attachmentName = data->attachementResName;
    message->mimeType = data->mimeType;
    message->contentType = data->contentType;
    message->category = data->category;
    message->refId = data->refId;
    if (!data->attachementResID.empty()) message->attachResID = data->attachementResID;
    sendHVMessageToSever(message, {});
}

void HVUISingleChatDetailController::dispatchMsg(const std::shared_ptr<HVChatData>& data) {
    ConversationScreens::forwardOnConversationTab(data);
}

// Handles what the screen was opened with. A file is only placed in the input bar, where the user
// can add text and send it; a message to forward is sent after a confirmation. If both are set,
// the file wins.
void HVUISingleChatDetailController::autoSendMessage() {
    if (resInfo_ && !resInfo_->resID().value_or("").empty()) {
        autoLocalizePosition();
        HVModelDocument document;
        document.mimeType = resInfo_->resMimeType();
        document.documentName = resInfo_->resName();
        document.resourceId = resInfo_->resID();
        document.showSize = CoreUtils::getDocFileSizeNameWithResInfo(*resInfo_);
        msgTextField_->addFile(document);
        msgTextField_->becomeResponder();
        return;
    }
    if (!chatData_) return;
    // Both the question and the delay can outlast the screen, so a weak pointer is held through
    // both and checked just before sending.
    std::weak_ptr<UIViewController> weak = weak_from_this();
    UIBlockAlertView::confirmWithDeal(
        [weak](bool confirmed) {
            if (!confirmed) return;
            RunLoop::main().postAfter(kForwardDelay, [weak] {
                if (const auto self = std::static_pointer_cast<HVUISingleChatDetailController>(weak.lock()))
                    self->resendMsg(self->chatData_);
            });
        },
        kForwardQuestion);
}

// Builds the quotation for a reply. It starts with blank lines, which leave room for the answer
// above the quoted message.
std::string HVUISingleChatDetailController::replyText(const HVChatData& data) const {
    std::string name = data.title;
    // The title of an own message is "我", which would point to the wrong person when the peer
    // reads it, so the alias from the user's card is used instead.
    if (data.type == HVChatData::kOwn) {
        const auto card = HVMyselfCardDataManager().findMySelfCard();
        name = card ? card->alias.value_or("") : std::string();
    }
    std::string text = " \n\n【引文】\n" + name + "   " + data.createDate + " " + data.createTime().value_or("");
    static const std::map<int32_t, const char*> kTags = {{1, "[通知]"}, {2, "[活动]"}, {3, "[投票]"}, {4, "[调查]"}};
    const auto tag = kTags.find(data.category);
    if (tag != kTags.end()) {
        // The tag and the text share a line, while an untagged text gets its own: "abc" gives
        // "[通知]abc" for category 1 and "abc" for category 0.
        text += std::string("\n") + tag->second;
        if (!data.msgText.empty()) text += data.msgText;
    } else if (!data.msgText.empty()) {
        text += "\n" + data.msgText;
    }
    if (!data.attachementResID.empty()) {
        // An attachment without a MIME type is quoted as a picture; this test must come first, or
        // it would end up as a document.
        if (data.mimeType.empty() || CoreUtils::isImageWithMimeType(data.mimeType)) {
            text += "\n[图片]";
        } else if (CoreUtils::isVoiceWithMimeType(data.mimeType)) {
            text += "\n[语音]";
        } else {
            text += "\n[文档] " + data.attachFileName();
        }
    }
    return text;
}

// Collects text and attachment from the input bar. The picture is asked for only if there is no
// file with a resource id, so a message carries one attachment at most.
void HVUISingleChatDetailController::sendMsg() {
    Outgoing outgoing;
    outgoing.text = msgTextField_->getSendMsgText();
    if (const auto& file = msgTextField_->fileControl(); file && !file->resourceId().empty()) {
        outgoing.fileResourceId = file->resourceId();
        outgoing.fileName = file->attachmentName();
        outgoing.fileMimeType = file->mimeType();
    } else {
        outgoing.picture = msgTextField_->getSendMsgImgData();
    }
    if (outgoing.text.empty() && !outgoing.fileResourceId && !outgoing.picture) return;
    std::weak_ptr<HVFaceRichTextEditView> bar = msgTextField_;
    // The bar is cleared only once the message is handed over; the weak pointer covers the case
    // that the bar no longer exists by then.
    sendOutgoing(outgoing, [bar] {
        if (const auto shown = bar.lock()) shown->clearMsgData();
    });
}

void HVUISingleChatDetailController::replyMsg(const std::shared_ptr<HVChatData>& data) {
    if (!data) return;
    msgTextField_->setMsgText(replyText(*data), true);
    std::weak_ptr<HVFaceRichTextEditView> bar = msgTextField_;
    // The reply is typed above the quotation, so the bar is scrolled to its top a moment after the
    // text has been set.
    RunLoop::main().postAfter(kReplyScrollDelay, [bar] {
        if (const auto shown = bar.lock()) shown->scrollToTop();
    });
}

// Actions ----------------------------------------------------------------------------------------

void HVUISingleChatDetailController::showContacterDetail(int section) {
    // The section comes from a view's tag, so it is checked before it is used as an index. While
    // the table is being edited, a tap on a head opens nothing.
    if (section < 0 || section >= static_cast<int>(chatMsgArray_.size()) || detailTableView_->isEditing()) return;
    const auto& data = chatMsgArray_[section]->chatData;
    if (!data) return;
    if (data->type != HVChatData::kOwn) {
        showContactDetail();
        return;
    }
    auto card = ScreenNavigation::current().ownCardForm();
    if (!card) return;
    card->setHidesBottomBarWhenPushed(true);
    if (navigationController()) navigationController()->pushViewController(card, true);
}

void HVUISingleChatDetailController::showActivity(int64_t refId, int32_t category) {
    // An id of 0 or less refers to no activity, and the tap is ignored.
    if (refId <= 0 || !navigationController()) return;
    if (category == kSurvey) {
        ScreenNavigation::current().openSurvey(refId, *this);
        return;
    }
    auto detail = ScreenNavigation::current().activityDetail(refId);
    if (!detail) return;
    detail->setHidesBottomBarWhenPushed(true);
    navigationController()->pushViewController(detail, true);
}

void HVUISingleChatDetailController::showMsgImage(HVUIImageControl& picture) {
    RQImageScrollViewController::presentResource(*this, picture.resourceID());
}

void HVUISingleChatDetailController::deleteMessageAt(int section) {
    if (section < 0 || section >= static_cast<int>(chatMsgArray_.size())) return;
    // A copy of the shared pointer and not a reference into the array: the queued job below keeps
    // the message alive even if the table drops it meanwhile.
    const auto message = chatMsgArray_[section];
    // A message the service has no id for (being sent, or failed) exists only here.
    if (message->serverID.value_or(0) <= 0) {
        // No request is needed here, so this also works offline. The row is not removed at this
        // point.
        ScreenWrites::queue([message] { HVUserMessageBuzManager().removeMessage(message); });
        return;
    }
    if (HVSettings::getInstance()->sysStatus() != HVSettings::kStatusOnline) {
        // Leaves editing mode, so the row doesn't stay open with its delete button after the
        // refusal.
        detailTableView_->setEditing(false, true);
        ModalAlert::say(kOfflineAlert);
        return;
    }
    if (!deleteMessageRequest_) {
        deleteMessageRequest_ = std::make_shared<HVDeleteQunMessagesRequest>();
        deleteMessageRequest_->setDelegate(requestDelegate_);
    }
    // Reading serverID directly is allowed here, because a missing id counts as 0 above and has
    // already returned. The waiting view started next is stopped by requestDelegate_, on success
    // and on error.
    deleteMessageRequest_->deleteQunMessages({*message->serverID}, MessageKind::personal);
    waitingView_->start();
}

// Takes the deleted messages out of the table without reading the store again. The ids are matched
// with msgID, not with the serverID that the request is made with.
void HVUISingleChatDetailController::deleteMessageResponds(const Notification& notification) {
    if (!isOwnDialog(notification, "dialogId")) return;
    const auto found = notification.userInfo().find("msgIdList");
    if (found == notification.userInfo().end()) return;
    const auto* ids = std::any_cast<std::vector<int64_t>>(&found->second);
    if (!ids || ids->empty()) return;
    // A set makes each lookup quick and drops repeated ids. Found ids are erased from it, so the
    // loop can stop as soon as none is left.
    std::set<int64_t> remaining(ids->begin(), ids->end());
    for (size_t i = 0; i < chatMsgArray_.size() && !remaining.empty();) {
        const auto id = chatMsgArray_[i]->msgID;
        // erase returns 1 if the id was in the set and 0 if not, so it tests and removes in one
        // step.
        if (id && remaining.erase(*id)) {
            chatMsgArray_.erase(chatMsgArray_.begin() + static_cast<std::ptrdiff_t>(i));
            // Both arrays lose the same index so that they stay parallel. i is not advanced,
            // because the next message has moved into this place: after removing 1 from 0, 1, 2,
            // the old 2 is at 1 and is examined next.
            chatSectionArray_.erase(chatSectionArray_.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
            ++i;
        }
    }
    detailTableView_->reloadData();
}

}  // namespace quenta
