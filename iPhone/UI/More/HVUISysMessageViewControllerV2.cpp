/*
 * Shows stored messages in a grouped table, one section with a single row for each, so that every
 * message has its own header. The store is the only source: reInitData reads it into sysMsgList_
 * and builds the parallel lists the table callbacks index by section. Answers from the service,
 * notifications and deletions do not touch those lists directly but go through refreshSysMsg,
 * which rereads the store on the main loop. Store writes are queued on ScreenWrites and report
 * back to the main thread. loadView has to come before viewDidLoad, whose query starts from the
 * newest ID already loaded.
 */
#include "iPhone/UI/More/HVUISysMessageViewControllerV2.h"

#include <chrono>

#include <nlohmann/json.hpp>

#include "Core/Business/HVSystemMessageRequest.h"
#include "Core/Model/HVModelMessage.h"
#include "Core/Model/HVModelSysMessage.h"
#include "Core/Network/Session/MessageDispatcher.h"
#include "Core/Utils/CoreUtils.h"
#include "Core/Utils/HVNotificationCenter.h"
#include "Platform/Foundation/DispatchQueue.h"
#include "Platform/Foundation/RunLoop.h"
#include "Platform/Foundation/ScreenWrites.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UINavigationController.h"
#include "iPhone/UI/CustomUIkit/BackButtonItem.h"
#include "iPhone/UI/CustomUIkit/HVUINoDataTipView.h"
#include "iPhone/UI/CustomUIkit/PLRRefreshTableHeaderView.h"
#include "iPhone/UI/More/HVChatCellViewForSys.h"
#include "iPhone/UI/Shared/HVChatCellViewelegate.h"
#include "iPhone/UI/Shared/HVChatData.h"
#include "iPhone/UI/Shared/HVChatTableViewCell.h"
#include "iPhone/UI/Shared/ScreenNavigation.h"

namespace quenta {

namespace {
constexpr const char* kSenderTitle = "Quenta使";
constexpr int kHeadImageTypeSystem = 8;
// 24 * 60 * 60 * 1000 milliseconds.
constexpr int64_t kOneDayMillis = 86'400'000;
}  // namespace

// The table's callbacks are wired here, before there is a view. They capture this directly,
// because weak_from_this yields nothing while the constructor runs; dataSource_ and tableDelegate_
// are members of this object.
HVUISysMessageViewControllerV2::HVUISysMessageViewControllerV2() {
    dataSource_->numberOfSectionsInTableView = [this](UITableView&) { return static_cast<int>(chatMsgArray_.size()); };
    dataSource_->numberOfRowsInSection = [](UITableView&, int) { return 1; };
    dataSource_->cellForRowAtIndexPath = [this](UITableView& table, NSIndexPath path) {
        return cellForSection(table, path.section);
    };
    dataSource_->canEditRowAtIndexPath = [](UITableView&, NSIndexPath) { return true; };
    dataSource_->commitEditingStyle = [this](UITableView&, UITableViewCell::EditingStyle style, NSIndexPath path) {
        if (style == UITableViewCell::EditingStyle::remove) deleteSection(path.section);
    };
    // The row is as high as the bubble measured for its display model, so the model has to exist
    // before the cell does; modelOf provides it for both.
    tableDelegate_->heightForRowAtIndexPath = [this](UITableView&, NSIndexPath path) {
        return modelOf(path.section)->currSize().height;
    };
    tableDelegate_->heightForHeaderInSection = [](UITableView&, int) { return kHeaderHeight; };
    tableDelegate_->viewForHeaderInSection = [this](UITableView&, int section) { return headerView(section); };
    tableDelegate_->heightForFooterInSection = [this](UITableView& table, int section) {
        return footerHeight(table, section);
    };
    tableDelegate_->viewForFooterInSection = [](UITableView&, int) { return std::make_shared<UIView>(); };
    tableDelegate_->didSelectRowAtIndexPath = [](UITableView& table, NSIndexPath path) {
        table.deselectRowAtIndexPath(path, true);
    };
    tableDelegate_->titleForDeleteConfirmationButtonForRowAtIndexPath = [](UITableView&, NSIndexPath) {
        return std::string("删除");
    };
}

// The observer was registered under this pointer and is removed by it. Both requests lose their
// delegate, so one that outlives the screen has nobody to call. Either may be null: requestNewest_
// is made in viewDidLoad and request_ only at the first pull.
HVUISysMessageViewControllerV2::~HVUISysMessageViewControllerV2() {
    HVNotificationCenter::removeObserver(this, MessageDispatcher::kSystemMessageRefresh);
    if (requestNewest_) requestNewest_->setDelegate(nullptr);
    if (request_) request_->setDelegate(nullptr);
}

void HVUISysMessageViewControllerV2::loadView() {
    const Date now = dateNow();
    todayStr_ = CoreUtils::getMonthDayStringWithDateEx(now);
    yestodayStr_ = CoreUtils::getMonthDayStringWithDateEx(now - std::chrono::milliseconds(kOneDayMillis));
    // The records come before initUI, which already asks whether the list is empty to show or hide
    // the tip. The base loadView comes between them because initUI takes its sizes from the view.
    reInitData();
    UIViewController::loadView();
    initUI();
    setTitle(kSenderTitle);
    std::weak_ptr<UIViewController> weak = weak_from_this();
    navigationItem().setLeftBarButtonItem(makeBackButtonItem([weak] {
        if (auto self = std::static_pointer_cast<HVUISysMessageViewControllerV2>(weak.lock())) self->backViewController();
    }));
    sysMessageTableView_->allowsSelectionDuringEditing = true;
    sysMessageTableView_->setBackgroundColor(UIColor::rgba(255 / 255.0, 255 / 255.0, 250 / 255.0));
}

void HVUISysMessageViewControllerV2::initUI() {
    const Size size = view()->bounds().size;
    sysMessageTableView_ = std::make_shared<UITableView>(Rect{0, 0, size.width, size.height}, UITableView::Style::grouped);
    sysMessageTableView_->setAutoresizingMask(UIView::flexibleWidth | UIView::flexibleHeight);
    sysMessageTableView_->setDataSource(dataSource_);
    sysMessageTableView_->setTableDelegate(tableDelegate_);
    sysMessageTableView_->setSeparatorStyle(UITableView::SeparatorStyle::none);
    auto background = std::make_shared<UIView>();
    background->setBackgroundColor(UIColor::white(1));
    sysMessageTableView_->setBackgroundView(background);
    view()->addSubview(sysMessageTableView_);

    // The tip is a subview of the table rather than of the screen, so it moves with the content
    // when the empty list is pulled down.
    noSysMsgView_ = std::make_shared<HVUINoDataTipView>(sysMessageTableView_->bounds());
    noSysMsgView_->setTipText("下拉刷新数据\n暂无数据");
    sysMessageTableView_->addSubview(noSysMsgView_);
    showTipWhenEmpty();

    if (!refreshHeaderView_) {
        const double height = sysMessageTableView_->bounds().size.height;
        // Placed one full table height above the content, so it comes into sight only when the
        // list is pulled down. With a table 400 high it covers -400 to 0.
        refreshHeaderView_ = PLRRefreshTableHeaderView::create({0, -height, size.width, height}, "松开即可获取更多...");
        refreshHeaderView_->setDelegate(std::static_pointer_cast<HVUISysMessageViewControllerV2>(shared_from_this()));
        sysMessageTableView_->addSubview(refreshHeaderView_);
    }
    refreshHeaderView_->refreshLastUpdatedDate();
    // This is the scroll delegate, separate from the table delegate set above; through it the
    // scroll events reach refreshHeaderView_.
    sysMessageTableView_->setDelegate(std::static_pointer_cast<HVUISysMessageViewControllerV2>(shared_from_this()));

    std::weak_ptr<UIViewController> weak = weak_from_this();
    HVNotificationCenter::addObserver(
        this,
        [weak](const Notification&) {
            if (auto self = std::static_pointer_cast<HVUISysMessageViewControllerV2>(weak.lock())) self->refreshSysMsg();
        },
        MessageDispatcher::kSystemMessageRefresh);
}

void HVUISysMessageViewControllerV2::viewDidLoad() {
    std::weak_ptr<UIViewController> weak = weak_from_this();
    requestDelegate_ = std::make_shared<HVSystemMessageRequestDelegate>();
    // The answer only tells whether anything arrived: a missing, malformed or empty list changes
    // nothing, and otherwise refreshSysMsg rereads the store instead of using this JSON.
    requestDelegate_->onResponse = [weak](HVSystemMessageRequest&, const nlohmann::json& result) {
        auto self = std::static_pointer_cast<HVUISysMessageViewControllerV2>(weak.lock());
        const auto list = result.find("sysMessageList");
        if (self && list != result.end() && list->is_array() && !list->empty()) self->refreshSysMsg();
    };
    requestNewest_ = std::make_shared<HVSystemMessageRequest>();
    requestNewest_->setDelegate(requestDelegate_);
    // The list runs from oldest to newest, so its last entry marks where to continue. With IDs 11,
    // 12 and 15 stored the query starts from 15; with an empty list, or an entry without an ID, it
    // starts from 0. sysMsgList_ is used because it also holds the messages with an empty text,
    // which have no section.
    const Number newest = sysMsgList_.empty() ? Number{0} : sysMsgList_.back()->sysMsgID;
    requestNewest_->QueryNewSysMessages(newest.value_or(0), kPageCount);
}

void HVUISysMessageViewControllerV2::viewWillAppear(bool /*animated*/) {
    // Reloaded before scrolling, since the target section must already be known to the table. With
    // 12 messages the target is section 11, row 0, the newest one.
    sysMessageTableView_->reloadData();
    if (!chatMsgArray_.empty()) {
        sysMessageTableView_->scrollToRowAtIndexPath({static_cast<int>(chatMsgArray_.size()) - 1, 0},
                                                     UITableView::ScrollPosition::bottom, false);
    }
    showTipWhenEmpty();
    sysMessageTableView_->setEditing(false, true);
}

void HVUISysMessageViewControllerV2::showTipWhenEmpty() { noSysMsgView_->setHidden(!chatMsgArray_.empty()); }

void HVUISysMessageViewControllerV2::reInitData() {
    sysMsgList_ = HVSysMessageDataManager().getAllSysMessages();
    // A message swiped away stays in the store until its queued delete has run, so each read has
    // to drop it again or the row would come back in the meantime.
    std::erase_if(sysMsgList_, [&](const auto& message) {
        return message && message->sysMsgID && unwrittenDeletes_.contains(*message->sysMsgID);
    });
    // Called before the empty texts are skipped, so they are marked read too and do not remain
    // counted as unread without ever being visible.
    markRead(sysMsgList_);
    chatMsgArray_.clear();
    shownSysMsgs_.clear();
    // chatMsgArray_ and shownSysMsgs_ grow together, so one section number finds the record and
    // its stored message in both. Skipping a message must skip it in both lists, or deleteSection
    // would delete a neighbour.
    for (const auto& message : sysMsgList_) {
        auto record = HVModelMessage::msgWithContent(message->msg.value_or(""));
        if (!record) continue;  // an empty text shows nothing
        // A message without a creation time is dated now.
        record->date = message->createTime.value_or(CoreUtils::getLongFormatWithNowDate());
        appendMessageToArray(record);
        shownSysMsgs_.push_back(message);
    }
}

void HVUISysMessageViewControllerV2::markRead(const HVSysMessageDataManager::Messages& shown) {
    // Copies: the write marks its records read once stored, on its own thread.
    HVSysMessageDataManager::Messages read;
    for (const auto& message : shown) {
        if (message) read.push_back(std::make_shared<HVModelSysMessage>(*message));
    }
    // The screen shows them at once; the counts follow the write, which another writer (a
    // catch-up) may hold back for a while.
    ScreenWrites::queue([read] {
        // A false result must end here. The refresh posted below leads through refreshSysMsg and
        // reInitData back to this method, so the round stops only when this call returns false.
        if (!HVSysMessageDataManager().readAllSysMessages(read)) return;
        Dispatch::async_main([] {
            HVNotificationCenter::postNotificationName(MessageDispatcher::kSystemMessageRefresh);
            HVNotificationCenter::postNotificationName(MessageDispatcher::kMessageGroupList);
        });
    });
}

void HVUISysMessageViewControllerV2::appendMessageToArray(const std::shared_ptr<HVModelMessage>& message) {
    if (message) chatMsgArray_.push_back(message);
}

// Posting instead of rebuilding at once matters to deleteSection, which runs inside a table
// callback: the table is reloaded only after that callback has returned. The weak pointer lets the
// screen go away in between.
void HVUISysMessageViewControllerV2::refreshSysMsg() {
    std::weak_ptr<UIViewController> weak = weak_from_this();
    RunLoop::main().post([weak] {
        auto self = std::static_pointer_cast<HVUISysMessageViewControllerV2>(weak.lock());
        // Without a loaded view there is no tip or table to update; loadView reads the store
        // itself.
        if (!self || !self->isViewLoaded()) return;
        self->reInitData();
        self->showTipWhenEmpty();
        self->sysMessageTableView_->reloadData();
    });
}

std::shared_ptr<UITableViewCell> HVUISysMessageViewControllerV2::cellForSection(UITableView& table, int section) {
    auto cell = std::dynamic_pointer_cast<HVChatTableViewCell>(table.dequeueReusableCellWithIdentifier(kReuseIdentifier));
    if (!cell) {
        cell = std::make_shared<HVChatTableViewCell>(UITableViewCell::Style::defaultStyle, kReuseIdentifier);
        cell->setSelectionStyle(UITableViewCell::SelectionStyle::none);
    }
    const auto& record = chatMsgArray_[section];
    const auto& model = modelOf(section);
    // The send state is copied from the record to the model on each request for the cell, also
    // when the bubble itself is kept.
    if (record->state) model->sendState = record->sendState();
    const auto shown = std::dynamic_pointer_cast<HVChatCellView>(cell->chatCell());
    // Compares the pointers, not the contents: a reused cell that already shows this very model
    // keeps its bubble, and any other cell gets a new one.
    if (shown && shown->data() == model) return cell;
    // The cell places the bubble (x -10) whenever it lays out.
    cell->setChatCell(createChatCellView(section));
    return cell;
}

// Fills the display model as a received message from the system and builds a bubble on it. What is
// set here goes to the model, while the record is only read for its time.
std::shared_ptr<HVChatCellViewForSys> HVUISysMessageViewControllerV2::createChatCellView(int section) {
    const auto& data = modelOf(section);
    data->type = HVChatData::kReceived;
    data->title = kSenderTitle;
    data->headerImage = std::string();
    data->setCreateTime(chatMsgArray_[section]->timeStr());
    // One delegate serves all bubbles and is made with the first. Its weak capture avoids a cycle,
    // as this controller holds the delegate.
    if (!bubbleDelegate_) {
        bubbleDelegate_ = std::make_shared<HVChatCellViewelegate>();
        std::weak_ptr<UIViewController> weak = weak_from_this();
        bubbleDelegate_->dispatchMsg = [weak](const HVChatCellViewelegate::Model& model) {
            if (auto self = std::static_pointer_cast<HVUISysMessageViewControllerV2>(weak.lock())) self->dispatchMsg(model);
        };
    }
    auto bubble = HVChatCellViewForSys::initWithFrameChatData({10, 0, 300, 20}, data);
    bubble->setDelegate(bubbleDelegate_);
    bubble->setHeaderType(kHeadImageTypeSystem);
    bubble->setContextMenuFlag(HVChatCellView::kMenuCopy);
    bubble->setMyTag(section);
    return bubble;
}

// The section is not range-checked. Callers pass numbers the table got from the size of
// chatMsgArray_, so that list must not shrink without a reload.
const std::shared_ptr<HVChatData>& HVUISysMessageViewControllerV2::modelOf(int section) {
    return models_.of(chatMsgArray_[section]);
}

// Days are compared as text with the two strings made in loadView. A record whose day equals
// yestodayStr_ and whose time is "09:30" reads "昨天 09:30"; any other day is shown as the record
// gives it.
std::string HVUISysMessageViewControllerV2::headerText(const HVModelMessage& message) const {
    const std::string day = message.dateStr();
    const std::string shownDay = day == todayStr_ ? "今天" : day == yestodayStr_ ? "昨天" : day;
    return shownDay + " " + message.timeStr();
}

std::shared_ptr<UIView> HVUISysMessageViewControllerV2::headerView(int section) {
    auto header = std::make_shared<UIView>(Rect{0, 0, view()->bounds().size.width, kHeaderHeight});
    header->setBackgroundColor(std::nullopt);
    // Runs from 100 to 220, which centres it on a width of 320.
    auto label = std::make_shared<UILabel>(Rect{100, 5, 120, 15});
    label->setFont(UIFont::systemFontOfSize(12));
    label->setTextColor(UIColor::white(2.0 / 3.0));
    label->setBackgroundColor(std::nullopt);
    label->setTextAlignment(UITextAlignment::center);
    label->setText(headerText(*chatMsgArray_[section]));
    header->addSubview(label);
    return header;
}

double HVUISysMessageViewControllerV2::footerHeight(const UITableView& table, int section) const {
    if (section + 1 >= static_cast<int>(chatMsgArray_.size())) return 0;
    return table.isEditing() ? 20 : 2.2;
}

void HVUISysMessageViewControllerV2::deleteSection(int section) {
    // A record added through appendMessageToArray alone lies past the end of shownSysMsgs_ and has
    // nothing in the store to delete, so the swipe is ignored. The same holds for a message
    // without an ID.
    if (section < 0 || section >= static_cast<int>(shownSysMsgs_.size())) return;
    const Number id = shownSysMsgs_[section]->sysMsgID;
    if (!id) return;
    // The row goes at once; the delete is written behind any other writer (a catch-up). A delete
    // the store refuses (the store says so) shows the message again.
    unwrittenDeletes_.insert(*id);
    // The rebuild runs later on the main loop, when the ID is already in unwrittenDeletes_ and
    // reInitData leaves the message out.
    refreshSysMsg();
    std::weak_ptr<UIViewController> weak = weak_from_this();
    ScreenWrites::queue([weak, id] {
        HVSysMessageDataManager().deleteSysMessageWithID(id);
        Dispatch::async_main([weak, id] {
            // The controller is locked only here, on the main thread, so unwrittenDeletes_ is not
            // touched from the writing thread.
            auto self = std::static_pointer_cast<HVUISysMessageViewControllerV2>(weak.lock());
            if (!self) return;
            // Taken out whether or not the delete succeeded. From here the store decides: the
            // reread finds the message gone or brings it back.
            self->unwrittenDeletes_.erase(*id);
            self->refreshSysMsg();
        });
    });
}

void HVUISysMessageViewControllerV2::dispatchMsg(const std::shared_ptr<HVChatData>& data) {
    const auto navigation = navigationController();
    if (!navigation) return;
    auto chooser = ScreenNavigation::current().forwardingOfMessage(data);
    if (!chooser) return;
    // Has to be set before the push, which is when the bar's visibility is decided.
    chooser->setHidesBottomBarWhenPushed(true);
    navigation->pushViewController(chooser, true);
}

void HVUISysMessageViewControllerV2::backViewController() {
    if (const auto navigation = navigationController()) navigation->popViewControllerAnimated(true);
}

void HVUISysMessageViewControllerV2::plrRefreshTableHeaderDidTriggerRefresh(PLRRefreshTableHeaderView&) {
    reloadTableViewDataSource();
    std::weak_ptr<UIViewController> weak = weak_from_this();
    // The end of the loading state is timed and not tied to the answer, which updates the list on
    // its own through requestDelegate_.
    RunLoop::main().postAfter(std::chrono::seconds(kRefreshSeconds), [weak] {
        if (auto self = std::static_pointer_cast<HVUISysMessageViewControllerV2>(weak.lock())) self->doneLoadingTableViewData();
    });
}

bool HVUISysMessageViewControllerV2::plrRefreshTableHeaderDataSourceIsLoading(PLRRefreshTableHeaderView&) {
    return reloading_;
}

void HVUISysMessageViewControllerV2::scrollViewDidScroll(UIScrollView& scrollView) {
    refreshHeaderView_->plrRefreshScrollViewDidScroll(scrollView);
}

void HVUISysMessageViewControllerV2::scrollViewDidEndDragging(UIScrollView& scrollView, bool) {
    refreshHeaderView_->plrRefreshScrollViewDidEndDragging(scrollView);
}

void HVUISysMessageViewControllerV2::reloadTableViewDataSource() {
    reloading_ = true;
    // Made at the first pull and used again for later ones. It shares requestDelegate_ with the
    // newest query, so viewDidLoad must have run.
    if (!request_) {
        request_ = std::make_shared<HVSystemMessageRequest>();
        request_->setDelegate(requestDelegate_);
    }
    // The counterpart of the query in viewDidLoad: the first entry is the oldest. With IDs 41 to
    // 50 loaded it passes 41 and a page of 10; with nothing loaded it passes 0.
    const Number oldest = sysMsgList_.empty() ? Number{0} : sysMsgList_.front()->sysMsgID;
    request_->QueryPreSysMessages(oldest.value_or(0), kPageCount);
}

void HVUISysMessageViewControllerV2::doneLoadingTableViewData() {
    // Cleared before the header is told, so a header that asks whether loading is still going on
    // gets false.
    reloading_ = false;
    refreshHeaderView_->plrRefreshScrollViewDataSourceDidFinishedLoading(*sysMessageTableView_);
}

}  // namespace quenta
