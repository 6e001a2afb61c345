/*
 * Shows a list of conferences of one of three kinds: those in progress in a group, those of a
 * group, or the user's own. The rows come from the local store first and then follow the
 * conference notifications, which replace or add single entries. The user's own list also asks for
 * pages of history, at the start and on a pull at the bottom; the pages arrive by notification,
 * while the request's answer just ends the loading state. The list and the table's rows have to
 * change together, on one thread.
 */
#include "iPhone/UI/Documents/HVUIAudioConferenceListTableView.h"

#include <algorithm>

#include "Core/Business/HVAudioConferenceBuzManager.h"
#include "Core/Business/Request/HVAudioConferenceRequest.h"
#include "Core/Model/HVModelAudioConference.h"
#include "Core/Utils/HVNotificationCenter.h"
#include "Core/Utils/ToastPresenter.h"
#include "Platform/Foundation/RunLoop.h"
#include "Platform/UIKit/SecondsDuration.h"
#include "Platform/UIKit/UINavigationController.h"
#include "Platform/UIKit/UIViewController.h"
#include "iPhone/UI/CustomUIkit/HVUINoDataTipView.h"
#include "iPhone/UI/CustomUIkit/HVUIRefreshFooterView.h"
#include "iPhone/UI/Documents/ConferenceLooks.h"
#include "iPhone/UI/Documents/HVUIAudioConferenceListTableViewCell.h"
#include "iPhone/UI/Documents/HVUIAudioConferenceRecordViewController.h"
#include "iPhone/UI/Shared/HVMoreTable.h"
#include "iPhone/UI/Shared/NotificationFields.h"

namespace quenta {

namespace {
using Request = HVAudioConferenceRequest;
using Buz = HVAudioConferenceBuzManager;
constexpr const char* kConferenceCellIdentifier = "AudioConference";
}  // namespace

// Making a table takes two steps because build needs shared_from_this, which does not work before
// a shared pointer owns the object.
std::shared_ptr<HVUIAudioConferenceListTableView> HVUIAudioConferenceListTableView::initWithFrame(
    Rect frame, int type, Number qunId, std::weak_ptr<UIViewController> ownController) {
    auto table = std::make_shared<HVUIAudioConferenceListTableView>(frame, type, qunId);
    table->build(std::move(ownController));
    return table;
}

// The user's own list drops the group number, and merge then takes conferences of any group.
HVUIAudioConferenceListTableView::HVUIAudioConferenceListTableView(Rect frame, int type, Number qunId)
    : HVUIMyDocumentTableView(frame), type_(type), qunId_(type == kOwn ? std::nullopt : qunId) {}

// The observers hold a plain pointer and must go first of all; the request and the footer may be
// missing if build did not run.
HVUIAudioConferenceListTableView::~HVUIAudioConferenceListTableView() {
    HVNotificationCenter::removeObserver(this);
    if (request_) request_->setDelegate(nullptr);
    if (refreshFooterView_) refreshFooterView_->setDelegate({});
}

void HVUIAudioConferenceListTableView::build(std::weak_ptr<UIViewController> ownController) {
    // Held weakly, so that a controller owning this table and the table do not keep each other
    // alive.
    ownController_ = std::move(ownController);
    const auto self = std::static_pointer_cast<HVUIAudioConferenceListTableView>(shared_from_this());
    // The handlers below are stored in objects the table itself owns, so they hold it weakly to
    // avoid a cycle.
    std::weak_ptr<HVUIAudioConferenceListTableView> weak = self;
    setRowHeight(kRowHeight);
    setTableFooterView(std::make_shared<UIView>(Rect{}));
    setTableHeaderView(HVMoreTable::overflowHeader(200));
    source_->numberOfRowsInSection = [weak](UITableView&, int) {
        const auto table = weak.lock();
        return table ? static_cast<int>(table->conferenceList_.size()) : 0;
    };
    source_->cellForRowAtIndexPath = [weak](UITableView& table, NSIndexPath path) -> std::shared_ptr<UITableViewCell> {
        const auto list = weak.lock();
        if (!list) return nullptr;
        auto cell = std::dynamic_pointer_cast<HVUIAudioConferenceListTableViewCell>(
            table.dequeueReusableCellWithIdentifier(kConferenceCellIdentifier));
        if (!cell) cell = std::make_shared<HVUIAudioConferenceListTableViewCell>(kConferenceCellIdentifier);
        // A reused cell still shows its former conference until this call. The at() throws if the
        // rows and the list have gone out of step.
        cell->setConference(list->conferenceList_.at(static_cast<size_t>(path.row)));
        return cell;
    };
    look_->didSelectRowAtIndexPath = [weak](UITableView&, NSIndexPath path) {
        if (const auto table = weak.lock()) table->select(path);
    };
    setDataSource(source_);
    setTableDelegate(look_);
    // The table is its own scroll delegate, which is how the footer gets to know of scrolling and
    // of the end of a drag.
    setDelegate(self);

    tipView_ = std::make_shared<HVUINoDataTipView>(bounds());
    addSubview(tipView_);
    conferenceList_ = getCurrentAudioConferenceList();

    request_ = std::make_shared<Request>();
    requestDelegate_ = std::make_shared<HVRequestDelegate>();
    // A good answer just ends the loading state; the conferences themselves come with the kPreList
    // notification.
    requestDelegate_->onRequestResponse = [weak](HVRequest&) {
        if (const auto table = weak.lock()) table->answered();
    };
    requestDelegate_->onRequestError = [weak](HVRequest& done) {
        const auto table = weak.lock();
        if (!table) return;
        // A failure must end the loading too, or the footer would stay in it and take no further
        // pull.
        table->answered();
        ToastPresenter::show(done.stateDesc(), ToastPresenter::kDefaultDuration, ToastPresenter::kPositionCenter);
    };
    request_->setDelegate(requestDelegate_);

    if (type_ == kOwn) {
        // The footer starts one table height down, just out of sight: in a table 400 high it
        // covers 400 to 800.
        refreshFooterView_ = HVUIRefreshFooterView::create({0, bounds().size.height, bounds().size.width, bounds().size.height});
        refreshFooterView_->setNormalText("上拉获取历史");
        refreshFooterView_->setPullingText("松开获取历史");
        refreshFooterView_->setLoadingText("载入中...");
        refreshFooterView_->setDelegate(self);
        addSubview(refreshFooterView_);
    }
    // The observers are in place before the first query goes out, so its page cannot come unheard.
    HVNotificationCenter::addObserver(this, [this](const Notification& n) { refreshConference(n); }, Request::kUpdate);
    HVNotificationCenter::addObserver(this, [this](const Notification& n) { dealWithConferenceEvent(n); }, Request::kEvent);
    HVNotificationCenter::addObserver(this, [this](const Notification& n) { addConferencePreList(n); }, Request::kPreList);
    reloadData();
    tipView_->setHidden(!conferenceList_.empty());
    // Asks the service for the same stretch as was just read from the store, so the stored rows
    // show at once and the answer brings them up to date.
    if (type_ == kOwn) request_->queryPreAudioConferenceListByLastConId(std::nullopt, kPageSize);
}

std::vector<HVUIAudioConferenceListTableView::Conference> HVUIAudioConferenceListTableView::getCurrentAudioConferenceList() const {
    switch (type_) {
    case kInProgressOfGroup:
        return Buz::getConferenceListInProgressByGroupId(qunId_);
    case kAllOfGroup:
        return Buz::getConferenceListByGroupId(qunId_);
    case kOwn:
        return Buz::getSelfConferenceListByLastConId(std::nullopt, kPageSize);
    // An unknown type gives an empty list, and the tip is shown.
    default:
        return {};
    }
}

// The row loses its selection even when nothing can be opened. A conference in progress opens the
// control panel, the other two kinds of list open the records.
void HVUIAudioConferenceListTableView::select(NSIndexPath path) {
    deselectRowAtIndexPath(path, true);
    const auto owner = ownController_.lock();
    const auto navigation = owner ? owner->navigationController() : nullptr;
    // The owner may be gone or outside a navigation stack, and the row is checked against the list
    // as it is now.
    if (!navigation || static_cast<size_t>(path.row) >= conferenceList_.size()) return;
    const auto& conference = conferenceList_[static_cast<size_t>(path.row)];
    if (type_ == kInProgressOfGroup) {
        ConferenceLooks::pushControlPanel(*navigation, conference);
    } else if (type_ == kAllOfGroup || type_ == kOwn) {
        auto records = std::make_shared<HVUIAudioConferenceRecordViewController>();
        records->setConference(conference);
        records->setHidesBottomBarWhenPushed(true);
        navigation->pushViewController(records, true);
    }
}

// Puts one conference into the list: an entry equal by isEqual is replaced in place, otherwise the
// conference goes to the end. A null one, or one of another group in a group's list, is dropped.
void HVUIAudioConferenceListTableView::merge(const Conference& conference) {
    if (!conference || (qunId_ && conference->qunId != qunId_)) return;
    const auto listed = std::find_if(conferenceList_.begin(), conferenceList_.end(),
                                     [&](const Conference& entry) { return entry->isEqual(*conference); });
    if (listed != conferenceList_.end()) {
        *listed = conference;
        reloadRowsAtIndexPaths({{0, static_cast<int>(listed - conferenceList_.begin())}}, RowAnimation::fade);
    } else {
        // The list grows before the table is told, because the table counts the rows again on an
        // insert. With three entries the new one becomes row 3 of four.
        conferenceList_.push_back(conference);
        insertRowsAtIndexPaths({{0, static_cast<int>(conferenceList_.size()) - 1}}, RowAnimation::top);
    }
    tipView_->setHidden(!conferenceList_.empty());
    changeButtonPosition();
}

void HVUIAudioConferenceListTableView::refreshConference(const Notification& notification) {
    const auto conference = notificationField<Conference>(notification, "conference");
    if (conference) merge(*conference);
}

void HVUIAudioConferenceListTableView::dealWithConferenceEvent(const Notification& notification) {
    const auto conId = notificationField<int64_t>(notification, "conId");
    // The event carries an id alone, so the conference is read from the store; merge drops a null
    // result.
    if (conId) merge(Buz::getConferenceById(*conId));
}

void HVUIAudioConferenceListTableView::addConferencePreList(const Notification& notification) {
    // Pages are of the user's own conferences: a group's list takes none of them.
    if (type_ != kOwn) return;
    const auto page = notificationField<std::vector<Conference>>(notification, "audioConList");
    // The first entry places the whole page, so a page without one cannot be used.
    if (!page || page->empty() || !page->front()) return;
    // The page is laid over the list from the entry equal to its first; if there is none, it goes
    // to the end.
    const auto first = std::find_if(conferenceList_.begin(), conferenceList_.end(),
                                    [&](const Conference& entry) { return entry->isEqual(*page->front()); });
    const auto at = static_cast<size_t>(first - conferenceList_.begin());
    // With 5 entries and a page of 3 that starts at index 3, min(3, 2) = 2 entries go and 3 come
    // in, which makes 6. If the first is not found, at is 5, nothing is removed and the list grows
    // to 8.
    const size_t replaced = std::min(page->size(), conferenceList_.size() - at);
    conferenceList_.erase(first, first + static_cast<std::ptrdiff_t>(replaced));
    // The place is counted from begin() again because erase makes the iterator first invalid.
    conferenceList_.insert(conferenceList_.begin() + static_cast<std::ptrdiff_t>(at), page->begin(), page->end());
    tipView_->setHidden(!conferenceList_.empty());
    reloadData();
    changeButtonPosition();
}

void HVUIAudioConferenceListTableView::refreshTableFooterDidTriggerRefresh(HVUIRefreshFooterView&) {
    // Set before the query goes out, so that an answer, however quick, clears it afterwards.
    historyReloading_ = true;
    // The last entry's id tells where the history goes on; an empty list asks without one, as
    // build does.
    request_->queryPreAudioConferenceListByLastConId(
        conferenceList_.empty() ? std::nullopt : conferenceList_.back()->conId, kPageSize);
    // The second flag keeps the loading state up for at least kLeastLoadingSeconds, so a quick
    // answer does not make it flicker.
    historyDelayReloading_ = true;
    std::weak_ptr<HVUIAudioConferenceListTableView> weak =
        std::static_pointer_cast<HVUIAudioConferenceListTableView>(shared_from_this());
    RunLoop::main().postAfter(secondsDuration(kLeastLoadingSeconds), [weak] {
        if (const auto table = weak.lock()) table->doneLoadingTableViewData();
    });
}

bool HVUIAudioConferenceListTableView::refreshTableFooterDataSourceIsLoading(HVUIRefreshFooterView&) {
    return historyReloading_ || historyDelayReloading_;
}

// Called on success and on failure, and also for the first query of build, which sets neither
// flag.
void HVUIAudioConferenceListTableView::answered() {
    historyReloading_ = false;
    finishLoadingWhenDone();
}

void HVUIAudioConferenceListTableView::doneLoadingTableViewData() {
    historyDelayReloading_ = false;
    finishLoadingWhenDone();
}

// The answer and the timer may come in either order. The first finds the other's flag still set
// and does nothing, and the second ends the loading.
void HVUIAudioConferenceListTableView::finishLoadingWhenDone() {
    if (refreshFooterView_ && !historyReloading_ && !historyDelayReloading_)
        refreshFooterView_->refreshScrollViewDataSourceDidFinishedLoading(*this);
}

void HVUIAudioConferenceListTableView::changeButtonPosition() {
    if (!refreshFooterView_) return;
    const Size size = bounds().size;
    // The footer goes below the rows, but not higher than the table's lower edge. With 400 of
    // table, rows of 180 put it at 400 and rows of 900 at 900.
    refreshFooterView_->setFrame({0, std::max(heightOfTableView(), size.height), size.width, size.height});
}

// Rows added or removed change the content size, so the footer is moved here as well. This may run
// before the footer exists, which changeButtonPosition allows for.
void HVUIAudioConferenceListTableView::setContentSize(Size size) {
    HVUIMyDocumentTableView::setContentSize(size);
    changeButtonPosition();
}

void HVUIAudioConferenceListTableView::scrollViewDidScroll(UIScrollView& scrollView) {
    if (refreshFooterView_) refreshFooterView_->refreshScrollViewDidScroll(scrollView);
}

// Lets the footer decide, when the finger lifts, whether the pull went far enough to load. The
// group lists have no footer and pass over this.
void HVUIAudioConferenceListTableView::scrollViewDidEndDragging(UIScrollView& scrollView, bool) {
    if (refreshFooterView_) refreshFooterView_->refreshScrollViewDidEndDragging(scrollView);
}

}  // namespace quenta
