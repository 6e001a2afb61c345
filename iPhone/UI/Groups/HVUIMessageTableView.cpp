/*
 * Shows a member's group messages in a table and pages back through history as the footer is
 * pulled. A pull reaches getMoreQunMessage through the scroll and footer delegates; ask sends the
 * request, and success or failure both end in pageArrived, which appends rows and refreshes the
 * layout. Two flags hold the footer open, one for the answer and one for the minimum time, and
 * whichever clears last closes it. The owner, dialog id and login name must be set before a page
 * is requested.
 */
#include "iPhone/UI/Groups/HVUIMessageTableView.h"

#include <algorithm>

#include "Core/Business/HVFavoriteRequest.h"
#include "Core/Business/Request/HVQueryPreQunMessageByLoginNameRequest.h"
#include "Core/Model/HVModelMessage.h"
#include "Platform/Foundation/RunLoop.h"
#include "Platform/UIKit/UITableViewDataSource.h"
#include "iPhone/UI/CustomUIkit/HVUIImageControl.h"
#include "iPhone/UI/CustomUIkit/HVUINoDataTipView.h"
#include "iPhone/UI/CustomUIkit/HVUIRefreshFooterView.h"
#include "iPhone/UI/CustomUIkit/HVWaitingView.h"
#include "iPhone/UI/Groups/HVUIMessageView.h"

namespace quenta {

namespace {
constexpr int64_t kFavoriteOfMessage = 0;
constexpr uint32_t kAllMessageKinds = 0;
constexpr uint32_t kServicePageSize = 0;
constexpr double kMessageWaitingSide = 120;
constexpr double kTipsInset = 44;
}  // namespace

// The list is its own scroll delegate and the footer's delegate. Both hooks take a shared pointer
// to the list, which does not exist while the constructor runs, so they are set here. A list built
// directly with the constructor would not react to pulls.
std::shared_ptr<HVUIMessageTableView> HVUIMessageTableView::create(Rect frame) {
    auto list = std::make_shared<HVUIMessageTableView>(frame);
    list->setDelegate(std::static_pointer_cast<UIScrollViewDelegate>(list));
    list->footer_->setDelegate(std::static_pointer_cast<HVUIRefreshFooterViewDelegate>(list));
    return list;
}

HVUIMessageTableView::HVUIMessageTableView(Rect frame) : UITableView(frame, Style::plain) {
    source_ = std::make_shared<UITableViewDataSource>();
    source_->numberOfRowsInSection = [this](UITableView&, int) { return static_cast<int>(qunMessageArray_.size()); };
    source_->cellForRowAtIndexPath = [this](UITableView&, NSIndexPath path) {
        const auto& message = qunMessageArray_.at(static_cast<size_t>(path.row));
        auto cell = std::make_shared<UITableViewCell>(UITableViewCell::Style::defaultStyle, "");
        cell->setSelectionStyle(UITableViewCell::SelectionStyle::none);
        // messageDelegate_ is read when a cell is built, not when this lambda is made. It is
        // assigned further down in the constructor, which works because the list has no rows until
        // then.
        auto view = std::make_shared<HVUIMessageView>(Rect{0, 0, 320, HVUIMessageView::getViewHeight(message)}, message,
                                                      messageDelegate_);
        cell->contentView()->addSubview(view);
        return cell;
    };
    look_ = std::make_shared<UITableViewDelegate>();
    // This uses the same height function as the cell's view, so row and content agree. The
    // measuring also leaves the display model on the message, ready for the view to reuse.
    look_->heightForRowAtIndexPath = [this](UITableView&, NSIndexPath path) {
        return HVUIMessageView::getViewHeight(qunMessageArray_.at(static_cast<size_t>(path.row)));
    };
    setDataSource(source_);
    setTableDelegate(look_);
    setSeparatorStyle(SeparatorStyle::singleLine);
    setTableFooterView(std::make_shared<UIView>(Rect{0, 0, frame.size.width, kTableFooterHeight}));
    setAlwaysBounceVertical(true);
    allowsSelection = false;
    auto background = std::make_shared<UIView>(bounds());
    background->setBackgroundColor(UIColor::white(1));
    setBackgroundView(background);

    messageDelegate_ = std::make_shared<HVUIMessageViewDelegate>();
    messageDelegate_->favMsg = [](int64_t serverID) {
        HVFavoriteRequest::getInstance().createFavorite(serverID, kFavoriteOfMessage);
    };
    messageDelegate_->imageClick = [this](HVUIImageControl& picture) { imageClick(picture); };
    // ownerController_ is looked up when a screen is opened, so the owner may be set after
    // construction.
    messageDelegate_->openScreen = [this](std::shared_ptr<UIViewController> screen) { pushingOn(ownerController_)(std::move(screen)); };

    // The footer starts one full height down, just outside the visible area. refreshQunMessage
    // moves it once there are rows.
    footer_ = HVUIRefreshFooterView::create({0, frame.size.height, frame.size.width, frame.size.height});
    footer_->setNormalText("上拉获取历史");
    footer_->setPullingText("松开获取历史");
    footer_->setLoadingText("更多消息载入中…");
    addSubview(footer_);
    tipsView_ = std::make_shared<HVUINoDataTipView>(Rect{0, 0, 320, frame.size.height - kTipsInset});
    // A picture only: the list under it is still pulled.
    tipsView_->setUserInteractionEnabled(false);
    addSubview(tipsView_);
    loadingView_ = std::make_shared<HVWaitingView>(Rect{(frame.size.width - kMessageWaitingSide) / 2,
                                                        (frame.size.height - kMessageWaitingSide) / 2, kMessageWaitingSide,
                                                        kMessageWaitingSide});
    loadingView_->setProgressHidden(true);
    addSubview(loadingView_);
}

HVUIMessageTableView::~HVUIMessageTableView() {
    // The timer's callback captures a bare this, so it must not fire after destruction.
    if (delayTimer_) RunLoop::main().cancel(delayTimer_);
    // The request keeps only a weak hold on its delegate: a late answer reaches nothing.
    requestDelegate_.reset();
    footer_->setDelegate({});
}

void HVUIMessageTableView::setQunMessageArray(std::vector<std::shared_ptr<HVModelMessage>> messages) {
    qunMessageArray_ = std::move(messages);
    refreshQunMessage();
}

// A negative cursor is raised to 0 before the unsigned cast; otherwise -1 would turn into
// 18446744073709551615. The new delegate replaces the old one before the request is built, so at
// most one answer can reach pageArrived.
void HVUIMessageTableView::ask(int64_t cursor) {
    // A fresh delegate for each request, so that the answer of a replaced one is not applied.
    requestDelegate_ = std::make_shared<HVQueryPreQunMessageByLoginNameDelegate>();
    requestDelegate_->onQueryQunPreQunMessageByLoginNameResponse =
        [this](const std::vector<std::shared_ptr<HVModelMessage>>& messages) { pageArrived(&messages); };
    requestDelegate_->onQueryQunPreQunMessageByLoginNameError = [this](const std::string&) { pageArrived(nullptr); };
    request_ = std::make_shared<HVQueryPreQunMessageByLoginNameRequest>(
        dialogID_, loginName_, kAllMessageKinds, static_cast<uint64_t>(std::max<int64_t>(cursor, 0)), kServicePageSize,
        requestDelegate_);
    request_->queryMessage();
}

// Existing rows are not cleared, and pageArrived appends, so this is for a list that is still
// empty. It shows the central waiting view instead of the footer's loading state.
void HVUIMessageTableView::getNewQunMessage() {
    loadingView_->start();
    ask(0);
}

// Both flags are set before the request goes out, so even an immediate answer finds the minimum
// time still running. The cursor is the server id of the last, oldest row; an empty list, or a
// last row without an id, asks with 0.
void HVUIMessageTableView::getMoreQunMessage() {
    historyReloading_ = true;
    historyDelayReloading_ = true;
    footer_->setState(RefreshState::loading);
    ask(qunMessageArray_.empty() ? 0 : qunMessageArray_.back()->serverID.value_or(0));
    // A timer left from an earlier pull would end this pull's minimum time too soon.
    if (delayTimer_) RunLoop::main().cancel(delayTimer_);
    delayTimer_ = RunLoop::main().postAfter(kMinimumLoadingTime, [this] { delayEnded(); });
}

// If the page comes after 0.4 seconds, pageArrived leaves the footer open and this closes it at 1
// second. If the page takes 3 seconds, this only clears its flag and pageArrived closes the
// footer.
void HVUIMessageTableView::delayEnded() {
    delayTimer_ = 0;
    historyDelayReloading_ = false;
    if (!historyReloading_) footer_->refreshScrollViewDataSourceDidFinishedLoading(*this);
}

// A null pointer means the request failed: the rows stay as they are, but the waiting signs still
// end and the layout is refreshed. The first page comes through here as well.
void HVUIMessageTableView::pageArrived(const std::vector<std::shared_ptr<HVModelMessage>>* messages) {
    loadingView_->stop();
    historyReloading_ = false;
    if (!historyDelayReloading_) footer_->refreshScrollViewDataSourceDidFinishedLoading(*this);
    if (messages) qunMessageArray_.insert(qunMessageArray_.end(), messages->begin(), messages->end());
    refreshQunMessage();
}

void HVUIMessageTableView::refreshQunMessage() {
    reloadData();
    const double visible = bounds().size.height;
    const double bottom = tableFooterView() ? tableFooterView()->frame().maxY() : 0;
    // The pull-up footer sits below the last row, or below the visible area when the rows do not
    // fill it. With 400 points visible, rows ending at 250 put it at 400, and rows ending at 900
    // put it at 900.
    footer_->setFrame({0, std::max(bottom, visible), bounds().size.width, visible});
    tipsView_->setHidden(!qunMessageArray_.empty());
}

void HVUIMessageTableView::setContentSize(Size size) {
    // Never shorter than the list, so that the footer can be pulled with few rows.
    if (size.height < bounds().size.height) size = bounds().size;
    UITableView::setContentSize(size);
}

void HVUIMessageTableView::scrollViewDidScroll(UIScrollView& scrollView) {
    // A negative offset means the list is being pulled down at its top, which must not count as a
    // pull on the footer.
    if (scrollView.contentOffset().y >= 0) footer_->refreshScrollViewDidScroll(scrollView);
}

void HVUIMessageTableView::scrollViewDidEndDragging(UIScrollView& scrollView, bool) {
    if (scrollView.contentOffset().y >= 0) footer_->refreshScrollViewDidEndDragging(scrollView);
}

void HVUIMessageTableView::refreshTableFooterDidTriggerRefresh(HVUIRefreshFooterView&) { getMoreQunMessage(); }

bool HVUIMessageTableView::refreshTableFooterDataSourceIsLoading(HVUIRefreshFooterView&) {
    // This stays true until the page has come and the minimum time is over, the same two
    // conditions that close the footer.
    return historyReloading_ || historyDelayReloading_;
}

double HVUIMessageTableView::tableViewFrameHeight() { return bounds().size.height; }

void HVUIMessageTableView::imageClick(HVUIImageControl& picture) {
    if (const auto owner = ownerController_.lock()) showPictureViewer(*owner, picture);
}

}  // namespace quenta
