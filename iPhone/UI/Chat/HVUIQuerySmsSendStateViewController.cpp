/*
 * Asks for the delivery state of one message's SMS copies and lists the answer, a row per record.
 * viewDidLoad builds the table and the refresh button, registers for the answer and then starts
 * the first query; the button starts later ones. request_ marks the running query: it blocks a
 * second one, picks out the matching answer and is cleared when that answer has been handled.
 * Names come from the dictionary that makeAllMembersDictionary fills.
 */
#include "iPhone/UI/Chat/HVUIQuerySmsSendStateViewController.h"

#include "Core/Business/Request/HVQuerySmsSendStatusRequest.h"
#include "Core/Model/HVModelMessageGroupMember.h"
#include "Core/Model/HVModelSimpleSmsSendStatus.h"
#include "Core/Utils/HVNotificationCenter.h"
#include "Core/Utils/ModalAlert.h"
#include "Core/Utils/Outcome.h"
#include "Platform/UIKit/UIBarButtonItem.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UILabel.h"
#include "iPhone/UI/Chat/HVUIQuerySmsSendStateTableViewCell.h"
#include "iPhone/UI/CustomUIkit/HVUIRefreshButton.h"

namespace quenta {

namespace {
using StatusList = std::vector<std::shared_ptr<HVModelSimpleSmsSendStatus>>;
}  // namespace

HVUIQuerySmsSendStateViewController::HVUIQuerySmsSendStateViewController(UITableView::Style style) : style_(style) {
    dataSource_->numberOfRowsInSection = [this](UITableView&, int) { return static_cast<int>(statusList_.size()); };
    dataSource_->cellForRowAtIndexPath = [this](UITableView& table, NSIndexPath path) { return cellForRow(table, path); };
}

HVUIQuerySmsSendStateViewController::~HVUIQuerySmsSendStateViewController() {
    // Removed under the same owner and name that viewDidLoad registered with.
    HVNotificationCenter::removeObserver(this, HVQuerySmsSendStatusRequest::kSmsStatusQuery);
}

void HVUIQuerySmsSendStateViewController::makeAllMembersDictionary(
    const std::vector<std::shared_ptr<HVModelMessageGroupMember>>& members) {
    // Built anew on each call. Members without a login name are left out, and of two with the same
    // login name the later one stays.
    allMembersDict_.clear();
    for (const auto& member : members) {
        if (member && member->loginName()) allMembersDict_[*member->loginName()] = member;
    }
}

void HVUIQuerySmsSendStateViewController::viewDidLoad() {
    const Size size = view()->bounds().size;
    tableView_ = std::make_shared<UITableView>(Rect{0, 0, size.width, size.height}, style_);
    tableView_->setAutoresizingMask(UIView::flexibleWidth | UIView::flexibleHeight);
    tableView_->setDataSource(dataSource_);
    tableView_->setBackgroundColor(UIColor::rgba(205 / 255.0, 213 / 255.0, 222 / 255.0, 1));
    tableView_->allowsSelection = false;
    tableView_->setBackgroundView(nullptr);
    view()->addSubview(tableView_);

    btnRefresh_ = HVUIRefreshButton::create({0, 0, 24, 24});
    btnRefresh_->setImageEdgeInsets({1, 3, 3, 3});
    btnRefresh_->setImage(UIImage::imageNamed("weibo_refresh.png"), UIControl::normal);
    std::weak_ptr<UIViewController> weak = weak_from_this();
    btnRefresh_->addTarget(
        this,
        [weak](UIControl&) {
            if (auto self = std::static_pointer_cast<HVUIQuerySmsSendStateViewController>(weak.lock())) self->querySmsSendStatus();
        },
        UIControl::touchUpInside);
    navigationItem().setRightBarButtonItem(std::make_shared<UIBarButtonItem>(btnRefresh_));

    HVNotificationCenter::addObserver(
        this,
        [weak](const Notification& notification) {
            const auto* sender = std::any_cast<std::shared_ptr<HVQuerySmsSendStatusRequest>>(&notification.object());
            const auto request = sender ? *sender : nullptr;
            // The answer is copied because the block may run after the notification is gone.
            // request_ and the views are touched inside the block, on the main thread.
            const Dictionary answer = notification.userInfo();
            HVNotificationCenter::performBlockOnMainThead([weak, request, answer] {
                auto self = std::static_pointer_cast<HVUIQuerySmsSendStateViewController>(weak.lock());
                // Only the answer of this screen's running query.
                if (self && request && request == self->request_) self->querySmsSendStatusRespond(answer);
            });
        },
        HVQuerySmsSendStatusRequest::kSmsStatusQuery);
    // Comes after the observer is registered, so that a quick answer is not missed.
    querySmsSendStatus();
}

void HVUIQuerySmsSendStateViewController::querySmsSendStatus() {
    if (request_) return;
    request_ = std::make_shared<HVQuerySmsSendStatusRequest>();
    btnRefresh_->startRefresh();
    // This copy keeps the request alive through the call even if request_ is reset meanwhile.
    const auto request = request_;
    request->querySmsSendStatus(msgServerId_);
}

// A failed or unreadable outcome shows its text and keeps the old list. A success without a list
// of the expected type empties the table. Both ways clear request_ and stop the button; otherwise
// no further query could start.
void HVUIQuerySmsSendStateViewController::querySmsSendStatusRespond(const Dictionary& answer) {
    if (const auto outcome = Outcome::from(answer); !outcome || !outcome->succeeded()) {
        ModalAlert::say(outcome ? outcome->text() : "");
    } else {
        const auto found = answer.find("statusList");
        const auto* list = found == answer.end() ? nullptr : std::any_cast<StatusList>(&found->second);
        statusList_ = list ? *list : StatusList();
        tableView_->reloadData();
    }
    request_.reset();
    btnRefresh_->stopRefresh();
}

std::string HVUIQuerySmsSendStateViewController::statusText(int64_t status) {
    switch (status) {
        case 0: return "发送中";
        case 1: return "发送成功";
        case 2: return "发送失败";
        // An unknown status leaves the label empty.
        default: return "";
    }
}

std::shared_ptr<UITableViewCell> HVUIQuerySmsSendStateViewController::cellForRow(UITableView& table, NSIndexPath indexPath) {
    auto cell = std::dynamic_pointer_cast<HVUIQuerySmsSendStateTableViewCell>(
        table.dequeueReusableCellWithIdentifier(HVUIQuerySmsSendStateTableViewCell::kReuseIdentifier));
    if (!cell) cell = std::make_shared<HVUIQuerySmsSendStateTableViewCell>();
    const auto& record = statusList_[indexPath.row];
    const std::string receiver = record->receiver.value_or("");
    const auto member = allMembersDict_.find(receiver);
    // A receiver who is not in the dictionary, or whose member record has no name, is shown by the
    // receiver text itself.
    const auto name = member == allMembersDict_.end() ? std::nullopt : member->second->name();
    cell->nameLabel()->setText(name ? *name : receiver);
    cell->statusLabel()->setText(record->status ? statusText(*record->status) : "");
    return cell;
}

}  // namespace quenta
