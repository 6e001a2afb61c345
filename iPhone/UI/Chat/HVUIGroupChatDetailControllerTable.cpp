// The message table of the group conversation screen: rows, day lines, bubbles, sender names,
// receiving, history pages and the pull-down.
#include "iPhone/UI/Chat/HVUIGroupChatDetailController.h"

#include "iPhone/UI/Chat/HVFaceRichTextEditView.h"

#include <algorithm>

#include "Core/Business/HVMessageGroupBuzManager.h"
#include "Core/Business/HVMyselfCardDataManager.h"
#include "Core/Business/HVUserMessageBuzManager.h"
#include "Core/Business/Request/HVQueryQunMemberRequest.h"
#include "Core/Model/ReceivedName.h"
#include "Core/Utils/CoreUtils.h"
#include "Core/Utils/HVSettings.h"
#include "Platform/Foundation/DispatchQueue.h"
#include "Platform/Foundation/RunLoop.h"
#include "Platform/UIKit/SecondsDuration.h"
#include "Platform/UIKit/UILabel.h"
#include "iPhone/UI/CustomUIkit/AutoHideKeyboardTableViewDelegate.h"
#include "iPhone/UI/CustomUIkit/AutoHideKeyboardTableViewOffset.h"
#include "iPhone/UI/CustomUIkit/PLRRefreshTableHeaderView.h"
#include "iPhone/UI/Base/Palette.h"
#include "iPhone/UI/Shared/HVChatCellView.h"
#include "iPhone/UI/Shared/HVChatCellViewelegate.h"
#include "iPhone/UI/Shared/HVChatData.h"
#include "iPhone/UI/Shared/HVChatTableViewCell.h"
#include "iPhone/UI/Shared/HVUIGroupMemberListTableView.h"

namespace quenta {

namespace {
// The same colour goes on the table and on the background view behind its rows in
// buildMessageTable, so the two have to change together.
constexpr UIColor kTableBackground = Palette::rgb(255, 255, 250);
constexpr UIColor kDayColour = Palette::rgb(102, 102, 102);
// fillBubble finds the day label of a reused cell by this tag, so no other view inside the cell's
// content view may carry it. With a clash the cast to UILabel would hit the wrong view.
constexpr int kDayLineTag = 7001;
constexpr double kGotoMargin = 24;

}  // namespace

// Builds the table in three steps: the view itself, the two objects that answer its questions
// (tableSource_ for content, tableLook_ for heights and headers), and the delegate shared by the
// bubbles. The table's answers come from rows_, so code that changes rows_ must tell the table, as
// refreshTableView does through applyRowChange.
void HVUIGroupChatDetailController::buildMessageTable() {
    const Size size = view()->bounds().size;
    detailTableView_ = std::make_shared<AutoHideKeyboardTableViewOffset>(
        Rect{0, 0, size.width, size.height - kInputBarHeight}, UITableView::Style::grouped);
    detailTableView_->setSeparatorStyle(UITableView::SeparatorStyle::none);
    // Rows scrolled past the edges are not drawn under the tab strip and the input bar, and a
    // scroll marks only the table for drawing again.
    detailTableView_->setClipsToBounds(true);
    detailTableView_->setBackgroundColor(kTableBackground);
    // A grouped table brings a background view of its own that would hide the colour set above, so
    // a plain view in that colour replaces it.
    auto background = std::make_shared<UIView>(detailTableView_->bounds());
    background->setBackgroundColor(kTableBackground);
    detailTableView_->setBackgroundView(background);
    detailTableView_->setAutoresizingMask(UIView::flexibleWidth | UIView::flexibleHeight);
    detailTableView_->setTag(kTableTag);
    detailTableView_->allowsSelectionDuringEditing = true;

    // The table's look and the bubble delegate are owned by this screen. Their callbacks hold the
    // screen weakly, because a strong pointer there would form a cycle and keep both alive for
    // ever; a callback that comes after the screen is gone does nothing.
    std::weak_ptr<HVUIGroupChatDetailController> weak = self();
    tableSource_ = std::make_shared<UITableViewDataSource>();
    tableSource_->numberOfSectionsInTableView = [](UITableView&) { return 1; };
    tableSource_->numberOfRowsInSection = [this](UITableView&, int) { return rows_.size(); };
    tableSource_->cellForRowAtIndexPath = [this](UITableView&, NSIndexPath path) { return cellForRow(path.row); };
    tableSource_->canEditRowAtIndexPath = [](UITableView&, NSIndexPath) { return true; };
    // Any row may be edited, but only the remove style leads to a deletion; other styles are
    // ignored.
    tableSource_->commitEditingStyle = [this](UITableView&, UITableViewCell::EditingStyle style, NSIndexPath path) {
        if (style == UITableViewCell::EditingStyle::remove) commitDeletion(path.row);
    };
    tableLook_ = std::make_shared<AutoHideKeyboardTableViewDelegate>();
    tableLook_->heightForRowAtIndexPath = [this](UITableView&, NSIndexPath path) { return rowHeight(path.row); };
    // The first message's day line stands in the row; an empty table keeps one empty day line.
    tableLook_->heightForHeaderInSection = [this](UITableView&, int) { return rows_.empty() ? kDayLineHeight : 0.0; };
    tableLook_->viewForHeaderInSection = [this](UITableView&, int) {
        auto blank = std::make_shared<UIView>(Rect{0, 0, view()->bounds().size.width, kDayLineHeight});
        blank->setBackgroundColor(std::nullopt);
        return blank;
    };
    tableLook_->heightForFooterInSection = [](UITableView&, int) { return 0.0; };
    tableLook_->titleForDeleteConfirmationButtonForRowAtIndexPath = [](UITableView&, NSIndexPath) {
        return std::string("删除");
    };
    tableLook_->closeKeyboard = [weak] {
        if (auto screen = weak.lock()) screen->closeKeyboard();
    };
    // Source and look are set before reloadData, which needs both for its row count and heights.
    // Scroll events go to the screen itself, which passes them on to the pull-down header in
    // scrollViewDidScroll and scrollViewDidEndDragging.
    detailTableView_->setDataSource(tableSource_);
    detailTableView_->setTableDelegate(tableLook_);
    detailTableView_->setDelegate(std::static_pointer_cast<UIScrollViewDelegate>(self()));
    view()->addSubview(detailTableView_);
    detailTableView_->reloadData();

    // One delegate serves the bubbles of all rows: fillBubble sets it on each bubble it makes. It
    // holds no row of its own, so the callbacks learn from their arguments which message, picture
    // or head was meant.
    bubbleDelegate_ = std::make_shared<HVChatCellViewelegate>();
    bubbleDelegate_->openScreen = pushingOn(weak);
    bubbleDelegate_->showMsgImage = [weak](HVUIImageControl& picture) {
        if (auto screen = weak.lock()) screen->showMsgImage(picture);
    };
    bubbleDelegate_->showActivity = [weak](int64_t refId, int32_t category) {
        if (auto screen = weak.lock()) screen->showActivity(refId, category);
    };
    bubbleDelegate_->showContacterDetail = [weak](HVUIImageControl& head) {
        if (auto screen = weak.lock()) screen->showContacterDetail(head);
    };
    bubbleDelegate_->atContacter = [weak](HVUIImageControl& head) {
        if (auto screen = weak.lock()) screen->atContacter(head);
    };
    bubbleDelegate_->resendMsg = [weak](const HVChatCellViewelegate::Model& data) {
        if (auto screen = weak.lock()) screen->resendMsg(data);
    };
    bubbleDelegate_->dispatchMsg = [weak](const HVChatCellViewelegate::Model& data) {
        if (auto screen = weak.lock()) screen->dispatchMsg(data);
    };
    bubbleDelegate_->replyMsg = [weak](const HVChatCellViewelegate::Model& data) {
        if (auto screen = weak.lock()) screen->replyMsg(data);
    };
    bubbleDelegate_->favMsg = [weak](int64_t serverID) {
        if (auto screen = weak.lock()) screen->favMsg(serverID);
    };
    bubbleDelegate_->querySMSSendStatus = [weak](int64_t serverID) {
        if (auto screen = weak.lock()) screen->querySMSSendStatus(serverID);
    };
    bubbleDelegate_->addWelcomeMsg = [weak](int64_t serverID) {
        if (auto screen = weak.lock()) screen->addWelcomeMsg(serverID);
    };
    bubbleDelegate_->hiddenAllInput = [weak] {
        if (auto screen = weak.lock()) screen->closeKeyboard();
    };
}

// Rows ------------------------------------------------------------------------------------------

double HVUIGroupChatDetailController::rowHeight(int row) const {
    // The height is the space above the bubble plus the bubble itself. fillBubble subtracts the
    // bubble's height from this result to place the bubble and the day line, so a change to the
    // spacing here moves them too. A row outside the list measures 0 instead of reaching rows_.at.
    if (row < 0 || row >= rows_.size()) return 0;
    const auto& shown = rows_.at(row);
    double height = 0;
    if (row > 0) {
        // The spacing the message before leaves under itself.
        const bool before = ChatMessageRows::hasSender(*rows_.at(row - 1).message);
        // The condition reads as (before || not editing): the larger gap, kDayLineHeight, is used
        // only while the table is being edited and the message before has no sender.
        height += before || !detailTableView_->isEditing() ? kNoSpacing : kDayLineHeight;
    }
    // The first row reserves room for a day line even if its dayText is empty. Later rows do so
    // only when they carry a day text; without one, a message that has no sender gets kNoSpacing
    // instead.
    if (row == 0 || !shown.dayText.empty())
        height += kDayLineHeight;
    else if (!ChatMessageRows::hasSender(*shown.message))
        height += kNoSpacing;
    // A message whose model is missing adds no bubble height, and fillBubble shows none for it.
    if (shown.message->chatData) height += shown.message->chatData->currSize().height;
    return height;
}

std::shared_ptr<UITableViewCell> HVUIGroupChatDetailController::cellForRow(int row) {
    const auto& shown = rows_.at(row);
    // A message without a model is treated as a system line.
    const auto& data = shown.message->chatData;
    const int32_t type = data ? data->type : HVChatData::kSystemLine;
    // Own, received and system rows are reused from separate pools, so a dequeued cell still
    // holding a bubble holds one made for the same kind of message.
    const char* identifier = type == HVChatData::kOwn        ? "CellIdentifierMine"
                             : type == HVChatData::kReceived ? "CellIdentifierOthers"
                                                             : "CellIdentifierSys";
    auto cell =
        std::dynamic_pointer_cast<HVChatTableViewCell>(detailTableView_->dequeueReusableCellWithIdentifier(identifier));
    if (!cell) {
        cell = std::make_shared<HVChatTableViewCell>(UITableViewCell::Style::defaultStyle, identifier);
        cell->setSelectionStyle(UITableViewCell::SelectionStyle::none);
    }
    fillBubble(*cell, row);
    return cell;
}

// Fills a new or reused cell alike, so everything that depends on the message is set again on each
// call; whatever is left out would still show the message the cell held before.
void HVUIGroupChatDetailController::fillBubble(UITableViewCell& tableCell, int row) {
    auto& cell = static_cast<HVChatTableViewCell&>(tableCell);
    const auto& shown = rows_.at(row);
    HVModelMessage& message = *shown.message;
    const auto& data = message.chatData;
    // The bubble stands at the bottom of its row, and top is what remains above it. In a row 90
    // high with a bubble of 60, top is 30 and the day label's y becomes 30 - kDayLineHeight + 5.
    const double top = rowHeight(row) - (data ? data->currSize().height : 0);

    // The day line above the bubble.
    auto dayLine = cell.contentView()->viewWithTag(kDayLineTag);
    if (!dayLine) {
        auto label = std::make_shared<UILabel>(Rect{100, 5, 120, 15});
        label->setTag(kDayLineTag);
        label->setFont(UIFont::systemFontOfSize(12));
        label->setTextColor(kDayColour);
        label->setTextAlignment(UITextAlignment::center);
        label->setBackgroundColor(std::nullopt);
        cell.contentView()->addSubview(label);
        dayLine = label;
    }
    const std::string& day = shown.dayText;
    // Rows keep the plain day text; today and yesterday are replaced only when drawn, so the words
    // follow todayStr_ and yestodayStr_ at that moment.
    const std::string shownDay = day == todayStr_ ? kToday : day == yestodayStr_ ? kYesterday : day;
    static_cast<UILabel&>(*dayLine).setText(shownDay);
    Rect lineFrame = dayLine->frame();
    lineFrame.origin.y = top - kDayLineHeight + 5;
    dayLine->setFrame(lineFrame);
    // A reused cell may still show the day of another message, so the label is hidden when this
    // row has no day text.
    dayLine->setHidden(day.empty());
    // Without a model the cell must give up its old bubble, or it would show another message's
    // content.
    if (!data) {
        cell.setChatCell(nullptr);
        return;
    }

    // State, day, time, title and picture are written into the model before the bubble is laid out
    // below, because the bubble draws from the model. A message without a state leaves the model's
    // sendState as it is.
    if (message.state) data->sendState = message.sendState();
    data->createDate = shown.day;
    data->setCreateTime(shown.time);
    setTitleAndImage(message);
    // A reused row keeps its bubble and shows the new model in it (laid out again when it is
    // the same model: its state or texts may have changed).
    auto bubble = std::dynamic_pointer_cast<HVChatCellView>(cell.chatCell());
    if (bubble && bubble->data() == data) {
        bubble->resetViewsRect();
    } else if (bubble) {
        bubble->setData(data);
    } else {
        // The height of 0 is just a start: after the branches only the y position is set here, and
        // the frame read back from the bubble supplies the rest.
        bubble = HVChatCellView::initWithFrameChatData(Rect{0, 0, detailTableView_->frame().size.width, 0}, data);
        bubble->setDelegate(bubbleDelegate_);
        cell.setChatCell(bubble);
    }
    // Set on every fill, because the flags depend on the message shown and on the user's role in
    // the group, and either may have changed since the bubble was made.
    bubble->setContextMenuFlag(contextMenuFlagFor(*data));
    bubble->setMyTag(row);
    Rect frame = bubble->frame();
    frame.origin.y = top;
    bubble->setFrame(frame);
}

// Writes the sender's name and picture into the model. The user's own address is tested first and
// takes its picture from the user's card, or none if there is no card. A message without an
// address ends up as kStranger, since getContacterByMobile finds nobody for it.
void HVUIGroupChatDetailController::setTitleAndImage(HVModelMessage& message) {
    const auto& data = message.chatData;
    if (!data) return;
    const std::string self = HVSettings::getInstance()->loginMobileNumber();
    if (message.address && *message.address == self) {
        data->title = kMe;
        const auto card = HVMyselfCardDataManager().findMySelfCard();
        data->headerImage = card ? card->headerPhotoResID.value_or("") : "";
        return;
    }
    if (const auto member = getContacterByMobile(message.address)) {
        const std::string name = member->name().value_or("");
        // A member without a name is shown by login name, passed through shownIdentifier.
        data->title = name.empty() ? ReceivedName::shownIdentifier(member->loginName().value_or("")) : name;
        data->headerImage = member->headerResID().value_or("");
    } else {
        data->title = kStranger;
        data->headerImage = "";
    }
}

// Looks in the loaded member list first. If the mobile is not there, a query is started and
// nullptr is returned at once, so the caller shows a stranger for now; the answer can take effect
// only when the row is filled again.
std::shared_ptr<HVModelMessageGroupMember> HVUIGroupChatDetailController::getContacterByMobile(
    const std::optional<std::string>& mobile) {
    if (!mobile || mobile->empty()) return nullptr;
    if (memberTableView_) {
        for (const auto& member : memberTableView_->arrOrgMember())
            if (member->loginName() == mobile) return member;
    }
    // Asked once per mobile for the screen's life: a rebuild must not ask again for each row.
    if (msgGroup_ && msgGroup_->msgGroupID && queriedMobiles_.insert(*mobile).second) {
        // The mobile is noted as asked only after the group and its ID were found present, so a
        // call made without them does not use up the one query.
        auto query = std::make_shared<HVQueryQunMemberRequest>(std::vector<std::string>{*mobile},
                                                               *msgGroup_->msgGroupID, nullptr);
        query->startAsyn();
    }
    return nullptr;
}

// 31 is 15 plus 16, so the bit of value 16 is the one that depends on canQuerySMSSendStatus. The
// welcome entry is added on top for a manager of the group.
int32_t HVUIGroupChatDetailController::contextMenuFlagFor(const HVChatData& data) const {
    int32_t flags = canQuerySMSSendStatus(data) ? 31 : 15;
    if (msgGroup_ && msgGroup_->selfIsManager) flags |= HVChatCellView::kMenuWelcome;
    return flags;
}

// All conditions must hold: the user manages the group or sent the message, the group's mode is 1
// or 2 or the message's category is 1, it is no system line, and it has a server ID to ask with. A
// missing mode counts as 0, so category 1 still passes there.
bool HVUIGroupChatDetailController::canQuerySMSSendStatus(const HVChatData& data) const {
    if (!msgGroup_) return false;
    const bool mayAsk = msgGroup_->selfIsManager || data.type == HVChatData::kOwn;
    const int64_t mode = msgGroup_->mode.value_or(0);
    const bool smsGroup = mode == 1 || mode == 2 || data.category == 1;
    return mayAsk && smsGroup && data.type != HVChatData::kSystemLine && data.serverID != 0;
}

void HVUIGroupChatDetailController::updateTitleView() {
    if (!msgGroup_) return;
    std::string title = msgGroup_->converGroupName();
    // A group without a name is titled with its members, each followed by a comma, the last one
    // too: "Ann,Bob,".
    if (title.empty() && memberTableView_) {
        for (const auto& member : memberTableView_->membersMuArray()) {
            const std::string name = member->name().value_or("");
            title += (name.empty() ? ReceivedName::shownIdentifier(member->loginName().value_or("")) : name) + ",";
        }
    }
    titleNameLabel_->setText(title);
}

// Receiving -------------------------------------------------------------------------------------

void HVUIGroupChatDetailController::refreshTableView(int position, RowsToLayOut rowsToLayOut) {
    // Rebuilds the rows from the stored dialog and then places the table. A negative position goes
    // to the newest message, a positive one to that row, and 0 keeps the reader's place when older
    // messages have come in above.
    const auto dialogId = dialog();
    if (!dialogId || !detailTableView_) return;
    updateTitleView();
    // Row numbers may shift in this rebuild, so an index chosen before it could point at another
    // message.
    selectMsgIndex_ = -1;
    // Counted before rows_.take replaces the rows; the difference is needed at the end for
    // position 0.
    const int before = rows_.size();
    const auto list = HVUserMessageBuzManager().getMessageList(*dialogId);
    // Arrivals whose models are still being made come in a later rebuild, placed as this one asks.
    const auto shown = HVChatData::shownOfOpenConversation(list ? *list : std::vector<ChatMessageRows::Message>{},
                                                          detailTableView_->frame().size.height);
    // Remembered so that modelsLaidOut can repeat this rebuild with the same placement; cleared
    // once nothing is waiting, which makes further announcements do nothing.
    waitingPosition_ = shown.waiting ? std::optional(position) : std::nullopt;
    // rows_ holds the new list before the table hears of the change, because the table's source
    // counts and fills from rows_. Scrolling comes last, as it needs the new rows measured.
    auto change = rows_.take(shown.messages);
    change.whole |= rowsToLayOut == RowsToLayOut::all;
    applyRowChange(change);
    // A message ends the first load; so does the history answer (historyMessageResp), even an
    // empty one. Other announcements of the dialog may come from synchronisations that brought it
    // nothing and leave the strip.
    if (!rows_.empty()) stopLoading();
    if (position < 0) {
        autoLocalizePosition();
    } else if (position > 0) {
        gotoPosition(position);
    } else if (rows_.size() > before) {
        // With 20 rows before and 30 now, this goes to row 10, which was the first row before ten
        // older messages were put above it.
        gotoPosition(rows_.size() - before);
    }
}

// Tells the table just the rows that changed, or reloads it whole where single rows are not
// enough. rows_ must already be in its new state.
void HVUIGroupChatDetailController::applyRowChange(const ChatMessageRows::Change& change) {
    const auto paths = [](const std::vector<int>& rows) {
        std::vector<NSIndexPath> indexPaths;
        for (int row : rows) indexPaths.push_back(NSIndexPath::indexPathForRow(row, 0));
        return indexPaths;
    };
    if (change.whole) {
        detailTableView_->reloadData();
        return;
    }
    // The first row and the empty table differ in their section header: both need a new measure.
    if (!change.inserted.empty() && rows_.size() == static_cast<int>(change.inserted.size())) {
        detailTableView_->reloadData();
        return;
    }
    if (!change.deleted.empty()) {
        if (rows_.empty()) {
            detailTableView_->reloadData();
            return;
        }
        detailTableView_->deleteRowsAtIndexPaths(paths(change.deleted), UITableView::RowAnimation::none);
    }
    if (!change.inserted.empty())
        detailTableView_->insertRowsAtIndexPaths(paths(change.inserted), UITableView::RowAnimation::none);
    if (!change.reloaded.empty())
        detailTableView_->reloadRowsAtIndexPaths(paths(change.reloaded), UITableView::RowAnimation::none);
}

void HVUIGroupChatDetailController::autoLocalizePosition() {
    // An empty table has no last row; the index below would be -1.
    if (rows_.empty()) return;
    detailTableView_->scrollToRowAtIndexPath(NSIndexPath::indexPathForRow(rows_.size() - 1, 0),
                                             UITableView::ScrollPosition::bottom, false);
}

void HVUIGroupChatDetailController::gotoPosition(int row) {
    // A row equal to the row count is allowed and means the end of the list.
    if (row < 0 || row > rows_.size()) return;
    if (row == rows_.size()) {
        autoLocalizePosition();
        return;
    }
    // The row ends up kGotoMargin below the table's top edge when the table scrolls down to it.
    const Rect rect = detailTableView_->rectForRowAtIndexPath(NSIndexPath::indexPathForRow(row, 0));
    const double height = detailTableView_->bounds().size.height;
    // The target stays between 0 and the furthest possible offset. With content 900 high in a
    // table of 400 the limit is 500: a row at y 510 gives 486, a row at 600 gives 576 and is cut
    // to 500. Content shorter than the table gives 0.
    const double maxOffset = std::max(0.0, detailTableView_->contentSize().height - height);
    const double target = std::clamp(rect.origin.y - kGotoMargin, 0.0, maxOffset);
    // Scrolls down only; a table already past the target stays where it is.
    if (detailTableView_->contentOffset().y < target) detailTableView_->setContentOffset({0, target}, false);
}

void HVUIGroupChatDetailController::refreshMessages(const Notification&) { refreshTableView(-1); }

void HVUIGroupChatDetailController::modelsLaidOut(const Notification&) {
    if (waitingPosition_) refreshTableView(*waitingPosition_);
}

// Older messages arrive above, so position 0 keeps the reader's place. If rows exist, the rebuild
// has already stopped the loading; the second line matters for an empty answer. While models are
// still being made the strip stays for the rebuild that modelsLaidOut starts.
void HVUIGroupChatDetailController::historyMessageResp(const Notification&) {
    refreshTableView(0);
    if (!waitingPosition_) stopLoading();
}

void HVUIGroupChatDetailController::refreshGroupResp(const Notification& notification) {
    if (!isOwnGroup(notification)) return;
    // The group is read again from the store and replaces the old object; if it is not found, the
    // old one stays. All rows are laid out anew because sender names and menu flags can depend on
    // the group.
    if (const auto group = HVMessageGroupBuzManager().findMsgGroupWithMsgGroupID(msgGroup_->msgGroupID)) {
        msgGroup_ = group;
        refreshTableView(-1, RowsToLayOut::all);
    }
}

// History ---------------------------------------------------------------------------------------

void HVUIGroupChatDetailController::getHistoryMessage() {
    const auto dialogId = dialog();
    if (!dialogId) return;
    // The fetch runs off the main thread and captures only the dialog ID, so it does not need the
    // screen to live on.
    Dispatch::globalQueue().async([dialogId] { HVUserMessageBuzManager().getMoreHistoryMessage(*dialogId); });
}

// Starts a history fetch and closes the header after a fixed time, whether or not the answer has
// come; the messages themselves arrive through historyMessageResp. The weak pointer lets the
// screen go away before the timer fires.
void HVUIGroupChatDetailController::plrRefreshTableHeaderDidTriggerRefresh(PLRRefreshTableHeaderView&) {
    if (!isChatTab()) return;
    reloadTableViewDataSource();
    std::weak_ptr<UIViewController> weak = weak_from_this();
    RunLoop::main().postAfter(secondsDuration(kHistoryCloseSeconds), [weak] {
        if (auto screen = std::static_pointer_cast<HVUIGroupChatDetailController>(weak.lock()))
            screen->doneLoadingTableViewData();
    });
}

bool HVUIGroupChatDetailController::plrRefreshTableHeaderDataSourceIsLoading(PLRRefreshTableHeaderView&) {
    // True from the pull until doneLoadingTableViewData, not until the history arrives.
    return reloading_;
}

void HVUIGroupChatDetailController::reloadTableViewDataSource() {
    reloading_ = true;
    getHistoryMessage();
}

void HVUIGroupChatDetailController::doneLoadingTableViewData() {
    // Cleared before the header is told, so that a question from the header while it closes is
    // answered with false.
    reloading_ = false;
    refreshHeaderView_->plrRefreshScrollViewDataSourceDidFinishedLoading(*detailTableView_);
}

void HVUIGroupChatDetailController::scrollViewDidScroll(UIScrollView& scrollView) {
    // The table reports scrolling from the moment buildMessageTable sets the delegate, which does
    // not create the header, hence the null test. On other tabs the pull-down stays out of play.
    if (refreshHeaderView_ && isChatTab()) refreshHeaderView_->plrRefreshScrollViewDidScroll(scrollView);
}

void HVUIGroupChatDetailController::scrollViewDidEndDragging(UIScrollView& scrollView, bool) {
    if (refreshHeaderView_ && isChatTab()) refreshHeaderView_->plrRefreshScrollViewDidEndDragging(scrollView);
}

}  // namespace quenta
