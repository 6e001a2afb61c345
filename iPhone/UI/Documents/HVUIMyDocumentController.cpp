/*
 * Lists the user's documents, opens a tapped one in the viewer and deletes a swiped one. A
 * deletion takes the row out at once and queues its index and document; the answer comes through
 * the notification centre and is matched to the oldest queued entry. That entry is dropped on
 * success and put back into pages_ on refusal, so the matching holds only while answers arrive in
 * the order of the requests.
 */
#include "iPhone/UI/Documents/HVUIMyDocumentController.h"

#include "Core/Business/HVDocumentRequest.h"
#include "Core/Utils/HVNotificationCenter.h"
#include "Core/Utils/Outcome.h"
#include "Core/Utils/ToastPresenter.h"
#include "Platform/UIKit/UINavigationController.h"
#include "iPhone/UI/CustomUIkit/HVUINoDataTipView.h"
#include "iPhone/UI/Documents/WebHalvomeViewController.h"
#include "iPhone/UI/Shared/HVMoreTable.h"

namespace quenta {

HVUIMyDocumentController::HVUIMyDocumentController() { setTitle("文档"); }

// The observer added in viewDidLoad captures this, so it has to be removed before the object goes.
HVUIMyDocumentController::~HVUIMyDocumentController() { HVNotificationCenter::removeObserver(this); }

void HVUIMyDocumentController::viewDidLoad() {
    DocumentListController::viewDidLoad();
    tableViewFiles()->setTableHeaderView(HVMoreTable::overflowHeader(200));
    tipView_ = std::make_shared<HVUINoDataTipView>(tableViewFiles()->bounds());
    tipView_->setHidden(!arrFiles().empty());  // an answer may have come while the list was made
    tableViewFiles()->addSubview(tipView_);
    dataSource_->commitEditingStyle = [this](UITableView&, UITableViewCell::EditingStyle, NSIndexPath path) { deleteRow(path); };
    tableDelegate_->titleForDeleteConfirmationButtonForRowAtIndexPath = [](UITableView&, NSIndexPath) { return std::string("删除"); };
    HVNotificationCenter::addObserver(
        this,
        [this](const Notification& notification) {
            // A notification without a readable outcome counts as a network failure, so the row
            // comes back instead of being taken as deleted.
            const auto outcome = Outcome::from(notification).value_or(Outcome::networkFailure());
            deletionAnswered(outcome.succeeded(), outcome.text());
        },
        HVDocumentRequest::kDelete);
}

std::shared_ptr<UITableViewCell> HVUIMyDocumentController::cellFor(const HVModelDocument& document, NSIndexPath) {
    return DocumentRowCell::make(document, true);
}

void HVUIMyDocumentController::pagesChanged() {
    // The pages can change before viewDidLoad has made the placeholder; viewDidLoad then sets its
    // first state itself.
    if (tipView_) tipView_->setHidden(!arrFiles().empty());
}

void HVUIMyDocumentController::didSelect(NSIndexPath path) {
    const HVModelDocument& document = arrFiles().at(static_cast<size_t>(path.row));
    HVResourceInfo info;
    info.setResID(document.resourceId);
    info.setResName(document.documentName);
    info.setResMimeType(document.mimeType);
    auto viewer = std::make_shared<WebHalvomeViewController>();
    viewer->setChangeCaption(false);
    viewer->setScalesPageToFit(true);
    viewer->setCaption(document.documentName.value_or(""));
    viewer->setResInfo(info);
    // Has to be set before the push, because the navigation controller reads it while pushing.
    viewer->setHidesBottomBarWhenPushed(true);
    if (const auto navigation = navigationController()) navigation->pushViewController(viewer, true);
    tableViewFiles()->deselectRowAtIndexPath(path, true);
}

void HVUIMyDocumentController::deleteRow(NSIndexPath path) {
    const auto index = static_cast<size_t>(path.row);
    // A row past the end is ignored: nothing is queued and no request goes out.
    if (index >= arrFiles().size()) return;
    const HVModelDocument removed = pages_.removeAt(index);
    // Queued before the request is sent, so that its answer finds the entry waiting.
    pendingDeletions_.push_back({index, removed});
    HVDocumentRequest::getInstance().deleteDocument(removed.documentID.value_or(0));
    reloadTable();
}

// A refused deletion is not shown as done: the row comes back where it was.
void HVUIMyDocumentController::deletionAnswered(bool succeeded, const std::string& text) {
    // An answer with nothing waiting is ignored; front() on an empty deque would be undefined.
    if (pendingDeletions_.empty()) return;
    const PendingDeletion deletion = pendingDeletions_.front();
    pendingDeletions_.pop_front();
    if (succeeded) return;
    // The index is the one noted at the swipe: deleting the middle of three rows queues 1, and a
    // refusal passes 1 back to restore.
    pages_.restore(deletion.index, deletion.document);
    reloadTable();
    tipView_->setHidden(!arrFiles().empty());
    ToastPresenter::show(text.empty() ? Outcome::kNetworkErrorText : text, ToastPresenter::kDefaultDuration,
                         ToastPresenter::kPositionCenter);
}

}  // namespace quenta
