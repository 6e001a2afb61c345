/*
 * Lists a group's welcome messages and lets one be withdrawn from an entry's menu. getMessage and
 * removeWelcomeMsg each start a request guarded by its own flag, so a load and a withdrawal may
 * overlap. Their answers come back through separate listeners to loaded, removed or failed, and
 * all three end in settle. The ids in withdrawn_ keep the list right whichever answer arrives
 * first.
 */
#include "iPhone/UI/Groups/HVUIWelcomeMessageTableView.h"

#include <algorithm>

#include "Core/Business/Request/HVAddWelcomeMessageRequest.h"
#include "Core/Business/Request/HVQueryWelcomeMessageListRequest.h"
#include "Core/Model/HVModelMessage.h"
#include "Platform/UIKit/UIAlertView.h"
#include "Platform/UIKit/UIViewController.h"
#include "iPhone/UI/CustomUIkit/HVWaitingView.h"
#include "iPhone/UI/Groups/HVUIMessageView.h"

namespace quenta {

namespace {
constexpr const char* kCellIdentifier = "Cell";
}  // namespace

HVUIWelcomeMessageTableView::HVUIWelcomeMessageTableView(Rect frame, int64_t qunId)
    : UITableView(frame, Style::plain),
      qunId_(qunId),
      listListener_(std::make_shared<HVRequestDelegate>()),
      removeListener_(std::make_shared<HVRequestDelegate>()),
      entryDelegate_(std::make_shared<HVUIMessageViewDelegate>()) {
    entryDelegate_->removeWelcomeMsg = [this](int64_t serverId) { removeWelcomeMsg(serverId); };
    // The owner is held weakly; once it is gone, a tapped picture opens nothing.
    entryDelegate_->imageClick = [this](HVUIImageControl& picture) {
        if (const auto owner = ownerController_.lock()) showPictureViewer(*owner, picture);
    };
    listListener_->onRequestResponse = [this](HVRequest&) { loaded(); };
    removeListener_->onRequestResponse = [this](HVRequest&) { removed(); };
    // Both listeners share one handler, which tells the requests apart by address.
    listListener_->onRequestError = removeListener_->onRequestError = [this](HVRequest& request) {
        failed(request);
    };
    allowsSelection = false;
    setAlwaysBounceVertical(true);
    setTableFooterView(std::make_shared<UIView>(Rect{0, 0, frame.size.width, 4}));
    // Centres a 120-point square: a frame 320 wide puts it at x 100.
    waitingView_ = std::make_shared<HVWaitingView>(
        Rect{(frame.size.width - 120) / 2, (frame.size.height - 120) / 2, 120, 120});
    waitingView_->setProgressHidden(true);
    waitingView_->setMessageText("请稍候...");
    addSubview(waitingView_);
    source_->numberOfRowsInSection = [this](UITableView&, int) { return static_cast<int>(qunMessageArray_.size()); };
    // A row's entry is drawn as a member's message is, with the welcome menu; the cell comes back
    // from the pool and takes the entry of its new row.
    source_->cellForRowAtIndexPath = [this](UITableView&, NSIndexPath path) {
        const auto& message = qunMessageArray_.at(static_cast<size_t>(path.row));
        auto cell = dequeueReusableCellWithIdentifier(kCellIdentifier);
        if (!cell) {
            cell = std::make_shared<UITableViewCell>(UITableViewCell::Style::subtitle, kCellIdentifier);
            cell->setSelectionStyle(UITableViewCell::SelectionStyle::none);
        }
        // A copy of the list, since removing views changes the original during the loop. Only
        // message entries are taken out; the cell's other subviews stay.
        const auto shown = cell->contentView()->subviews();
        for (const auto& view : shown)
            if (std::dynamic_pointer_cast<HVUIMessageView>(view)) view->removeFromSuperview();
        cell->contentView()->addSubview(std::make_shared<HVUIMessageView>(
            Rect{0, 0, 320, HVUIMessageView::getViewHeight(message)}, message, entryDelegate_,
            HVUIMessageView::kRemoveWelcomeItem));
        return cell;
    };
    // Must use the same height function as the entry's frame above, or rows and entries would no
    // longer match.
    look_->heightForRowAtIndexPath = [this](UITableView&, NSIndexPath path) {
        return HVUIMessageView::getViewHeight(qunMessageArray_.at(static_cast<size_t>(path.row)));
    };
    setDataSource(source_);
    setTableDelegate(look_);
}

HVUIWelcomeMessageTableView::~HVUIWelcomeMessageTableView() = default;

// Raises a short content size to the table's bounds: content 200 high in a table 400 high counts
// as 400.
void HVUIWelcomeMessageTableView::setContentSize(Size size) {
    UITableView::setContentSize(size.height < bounds().size.height ? bounds().size : size);
}

// A call during a running load is dropped. The request is kept as a member because loaded reads
// its list and failed compares its address.
void HVUIWelcomeMessageTableView::getMessage() {
    if (loading_) return;
    loading_ = true;
    waitingView_->start();
    listRequest_ = std::make_shared<HVQueryWelcomeMessageListRequest>(qunId_, listListener_);
    listRequest_->startAsyn();
}

void HVUIWelcomeMessageTableView::removeWelcomeMsg(int64_t serverId) {
    // One withdrawal at a time: its answer must name the message it was for.
    if (removing_) return;
    removing_ = true;
    waitingView_->start();
    // The answer handler is passed no id, so removed relies on this one.
    removingId_ = serverId;
    removeRequest_ = std::make_shared<HVRemoveWelcomeMessageRequest>(serverId, qunId_, removeListener_);
    removeRequest_->startAsyn();
}

// With 7 withdrawn, an answer of 5, 7 and 9 adds only 5 and 9. A message without a server id
// cannot be matched to a withdrawal and is kept.
void HVUIWelcomeMessageTableView::loaded() {
    loading_ = false;
    // A list asked for before a withdrawal may still hold the withdrawn message.
    for (const auto& message : listRequest_->messageList())
        if (!message->serverID || !withdrawn_.contains(*message->serverID)) qunMessageArray_.push_back(message);
    settle();
}

// The id is recorded even if no row carries it, as when the list is still loading; loaded then
// filters the message out.
void HVUIWelcomeMessageTableView::removed() {
    removing_ = false;
    withdrawn_.insert(removingId_);
    const auto gone = std::find_if(qunMessageArray_.begin(), qunMessageArray_.end(),
                                   [this](const Message& message) { return message->serverID == removingId_; });
    if (gone != qunMessageArray_.end()) qunMessageArray_.erase(gone);
    settle();
}

// The conditional picks the flag itself, not its value, so the assignment clears loading_ for the
// list request and removing_ for any other. Without this the next call would be dropped as still
// running.
void HVUIWelcomeMessageTableView::failed(HVRequest& request) {
    (&request == listRequest_.get() ? loading_ : removing_) = false;
    settle();
    std::make_shared<UIAlertView>("", request.stateDesc(), std::weak_ptr<UIAlertViewDelegate>(), "好的", std::vector<std::string>())->show();
}

// The waiting view stops only when neither request is out: a withdrawal answered during a load
// leaves it turning until the load ends too.
void HVUIWelcomeMessageTableView::settle() {
    if (!loading_ && !removing_) waitingView_->stop();
    refreshMessage();
}

}  // namespace quenta
