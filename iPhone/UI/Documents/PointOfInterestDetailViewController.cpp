/*
 * Lists found places in a table and acts on the one tapped. The first places come from the search
 * that opened the list; once the view loads, it fetches the following pages one after another and
 * appends them, with no scrolling needed. What a tap does depends on the delegate given at
 * creation: a composer receives the location token, a map moves to the place, and without a
 * delegate the web map opens. The rows read poiList_ directly, so each change to it is followed by
 * a reload.
 */
#include "iPhone/UI/Documents/PointOfInterestDetailViewController.h"

#include <algorithm>

#include "Platform/MapKit/MKPointAnnotation.h"
#include "Platform/Net/HTTPGetRequest.h"
#include "Platform/UIKit/UIApplication.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UINavigationController.h"
#include "Platform/UIKit/UITableView.h"
#include "Platform/UIKit/UITableViewDataSource.h"
#include "iPhone/UI/CustomUIkit/BackButtonItem.h"
#include "iPhone/UI/Documents/MapViewController.h"
#include "iPhone/UI/Documents/PlaceSearch.h"

namespace quenta {

std::shared_ptr<PointOfInterestDetailViewController> PointOfInterestDetailViewController::initWithDelegate(
    const std::shared_ptr<UIViewController>& delegate, std::vector<std::shared_ptr<MKPointAnnotation>> poi,
    std::optional<std::string> nextPageToken) {
    auto list = std::make_shared<PointOfInterestDetailViewController>();
    // Kept apart from the weak pointer, which cannot tell a delegate that was never given from one
    // that has since gone; pick treats the two differently.
    list->hasDelegate_ = delegate != nullptr;
    list->delegate_ = delegate;
    list->poiList_ = std::move(poi);
    list->nextPageToken_ = std::move(nextPageToken);
    list->setTitle(delegate ? "选择位置" : "位置详情");
    return list;
}

PointOfInterestDetailViewController::~PointOfInterestDetailViewController() {
    // Stops a page still on its way, as nobody is left to list it.
    if (nearByReq_) nearByReq_->clearDelegatesAndCancel();
}

void PointOfInterestDetailViewController::viewDidLoad() {
    std::weak_ptr<UIViewController> weak = weak_from_this();
    // The table's callbacks are stored in objects this screen owns, so they reach it through a
    // weak pointer and do nothing, or report no rows, once it is gone.
    const auto self = [weak] { return std::static_pointer_cast<PointOfInterestDetailViewController>(weak.lock()); };
    navigationItem().setLeftBarButtonItem(makeBackButtonItem([self] {
        const auto list = self();
        if (const auto navigation = list ? list->navigationController() : nullptr) navigation->popViewControllerAnimated(true);
    }));
    const auto root = view();
    tableView_ = std::make_shared<UITableView>(root->bounds());
    tableView_->setAutoresizingMask(UIView::flexibleWidth | UIView::flexibleHeight);
    tableView_->setRowHeight(kRowHeight);
    dataSource_ = std::make_shared<UITableViewDataSource>();
    dataSource_->numberOfRowsInSection = [self](UITableView&, int) {
        const auto list = self();
        return list ? static_cast<int>(list->poiList_.size()) : 0;
    };
    dataSource_->cellForRowAtIndexPath = [self](UITableView& table, NSIndexPath path) {
        auto cell = table.dequeueReusableCellWithIdentifier("poiCell");
        if (!cell) cell = std::make_shared<UITableViewCell>(UITableViewCell::Style::subtitle, "poiCell");
        const auto list = self();
        if (list && static_cast<size_t>(path.row) < list->poiList_.size()) {
            const auto& place = list->poiList_[static_cast<size_t>(path.row)];
            cell->textLabel()->setText(place->title());
            // Both texts are set on each use, an empty one included, because a reused cell still
            // shows its previous place.
            cell->detailTextLabel()->setText(place->subtitle().value_or(""));
        }
        cell->setAccessoryType(UITableViewCell::AccessoryType::disclosureIndicator);
        return cell;
    };
    tableDelegate_ = std::make_shared<UITableViewDelegate>();
    tableDelegate_->didSelectRowAtIndexPath = [self](UITableView& table, NSIndexPath path) {
        table.deselectRowAtIndexPath(path, true);
        if (const auto list = self()) list->pick(static_cast<size_t>(path.row));
    };
    tableView_->setDataSource(dataSource_);
    tableView_->setTableDelegate(tableDelegate_);
    root->addSubview(tableView_);
    // The places already at hand are shown before the first further page is requested.
    tableView_->reloadData();
    requestNextPage();
}

// Called once on loading and again after each answered page, which is what drives the paging. Any
// earlier request is cancelled first, so at most one runs and pages are appended in order.
void PointOfInterestDetailViewController::requestNextPage() {
    if (nearByReq_) nearByReq_->clearDelegatesAndCancel();
    nearByReq_ = nullptr;
    // Without a token there is no further page, and the chain stops here.
    if (!nextPageToken_) return;
    nearByReq_ = std::make_shared<HTTPGetRequest>(PlaceSearch::nextPageURL(*nextPageToken_));
    std::weak_ptr<UIViewController> weak = weak_from_this();
    HTTPGetRequest::Delegate answers;
    answers.requestFinished = [weak](const CachedURLResponse& response) {
        if (const auto list = std::static_pointer_cast<PointOfInterestDetailViewController>(weak.lock())) {
            list->pageAnswered(response);
        }
    };
    // A failed page ends the paging; the places listed stay.
    answers.requestFailed = [weak](const std::string&) {
        if (const auto list = std::static_pointer_cast<PointOfInterestDetailViewController>(weak.lock())) {
            list->nearByReq_ = nullptr;
        }
    };
    nearByReq_->setDelegate(std::move(answers));
    nearByReq_->startAsynchronous();
}

// Every answer with status 200 asks for the page its token names, so paging ends at the page
// without one; an answer without "OK" adds nothing and ends it too.
void PointOfInterestDetailViewController::pageAnswered(const CachedURLResponse& response) {
    nearByReq_ = nullptr;
    if (response.response.statusCode != 200) return;
    auto answer = PlaceSearch::readAnswer(std::string(response.data.begin(), response.data.end()));
    // Replaced even when the answer is unusable: keeping the old token would make the call below
    // request the same page again. A page fetched with token A that names B leads to a request for
    // B; one that names none ends the paging.
    nextPageToken_ = answer ? answer->nextPageToken : std::nullopt;
    if (answer) {
        // New places go behind the old ones, so rows already on screen keep their index and a tap
        // still finds the right place.
        poiList_.insert(poiList_.end(), answer->places.begin(), answer->places.end());
        tableView_->reloadData();
    }
    requestNextPage();
}

// Without a delegate the place opens in the web map and the list stays. Otherwise the delegate
// gets the place and the navigation returns to it, provided it is still on the stack.
void PointOfInterestDetailViewController::pick(size_t row) {
    if (row >= poiList_.size()) return;
    const auto place = poiList_[row];
    const auto navigation = navigationController();
    if (!hasDelegate_) {
        UIApplication::sharedApplication().openURL(PlaceSearch::webMapURL(place->subtitle().value_or(""), place->coordinate()));
        return;
    }
    const auto receiver = delegate_.lock();
    // Membership is checked before anything is handed over, because popToViewController needs a
    // target that is on the stack. It also guarantees a navigation controller for the last line.
    const bool onStack = receiver && navigation &&
                         std::find(navigation->viewControllers().begin(), navigation->viewControllers().end(), receiver) !=
                             navigation->viewControllers().end();
    // The delegate was given but has gone or left the stack: the list just closes and the place is
    // not sent.
    if (!onStack) {
        if (navigation) navigation->popViewControllerAnimated(true);
        return;
    }
    if (const auto composer = std::dynamic_pointer_cast<MapViewControllerDelegate>(receiver)) {
        // The place's title, its name, becomes the label. No confirmation is asked here, and the
        // pop below goes straight back to the composer, past a map in between.
        composer->insertMsgText(PlaceSearch::locationToken(place->title(), place->coordinate()));
    } else if (const auto map = std::dynamic_pointer_cast<MapViewController>(receiver)) {
        // The map only moves and renames its centre callout; the token is sent later, when the
        // user confirms there.
        map->moveToPoint(place);
    }
    navigation->popToViewController(*receiver, true);
}

}  // namespace quenta
