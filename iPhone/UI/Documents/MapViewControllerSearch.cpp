// The map screen's searches and picks: the search bar with its category panel, the place searches
// and their answers, the confirmation of the centre's place and the public web map.
#include "iPhone/UI/Documents/MapViewController.h"

#include <cstdio>

#include "Platform/MapKit/MKAnnotationView.h"
#include "Platform/MapKit/MKMapView.h"
#include "Platform/MapKit/MKPointAnnotation.h"
#include "Platform/Net/HTTPGetRequest.h"
#include "Platform/UIKit/UIAlertView.h"
#include "Platform/UIKit/UIApplication.h"
#include "Platform/UIKit/UINavigationController.h"
#include "Platform/UIKit/UISearchBar.h"
#include "Platform/UIKit/UIToastView.h"
#include "Platform/UIKit/UIWindow.h"
#include "iPhone/UI/CustomUIkit/HVWaitingView.h"
#include "iPhone/UI/Documents/MapCalloutParts.h"
#include "iPhone/UI/Documents/MapCategoryPanel.h"
#include "iPhone/UI/Documents/PlaceSearch.h"
#include "iPhone/UI/Documents/PointOfInterestDetailViewController.h"

namespace quenta {
namespace {

// Seconds for the panel's slide, shared by the way up and the way down so both take the same time.
constexpr double kPanelSeconds = 0.3;

}  // namespace

// Builds the panel, the search bar and the waiting view in that order; each is added over the ones
// before, so the waiting view ends up on top. The callbacks hold the screen weakly, because the
// screen owns the objects that keep them and a strong capture would leave it alive for good.
void MapViewController::addSearchParts() {
    const auto root = view();
    const Size size = root->bounds().size;
    std::weak_ptr<UIViewController> weak = weak_from_this();
    const auto self = [weak] { return std::static_pointer_cast<MapViewController>(weak.lock()); };

    // The panel starts with its top on the view's bottom edge, out of sight, and is as tall as the
    // space left beneath the search bar.
    menuView_ = MapCategoryPanel::make(Rect{0, size.height, 320, size.height - UISearchBar::kHeight},
                                                   [self](const std::string& caption) {
                                                       if (const auto screen = self()) {
                                                           // The caption goes into the bar first, since
                                                           // searchKeyword takes its keyword from there.
                                                           screen->topSearchBar_->setText(caption);
                                                           screen->searchKeyword();
                                                       }
                                                   });
    menuView_->setAutoresizingMask(UIView::flexibleWidth | UIView::flexibleTopMargin);
    root->addSubview(menuView_);

    topSearchBar_ = std::make_shared<UISearchBar>(Rect{0, 0, size.width, UISearchBar::kHeight});
    topSearchBar_->setTranslucent(true);
    topSearchBar_->setAutoresizingMask(UIView::flexibleWidth);
    const auto& field = topSearchBar_->searchField();
    field->placeholder = "搜索";
    field->autocorrectionType = UITextField::AutocorrectionType::no;
    field->autocapitalizationType = UITextField::AutocapitalizationType::none;
    field->keyboardType = UITextField::KeyboardType::standard;
    searchBarDelegate_ = std::make_shared<UISearchBarDelegate>();
    searchBarDelegate_->searchBarTextDidBeginEditing = [self](UISearchBar& bar) {
        const auto screen = self();
        if (!screen) return;
        bar.setShowsCancelButton(true, true);
        bar.cancelButton()->setTitle("取消", UIControl::normal);
        const auto panel = screen->menuView_;
        // The distance from the hidden position up to the bar's lower edge. With a view 480 high
        // and a bar of 44 the rise is 436, which takes the panel's top from 480 to 44.
        const double rise = screen->view()->bounds().size.height - UISearchBar::kHeight;
        // The animation captures the panel and the distance, not the screen, so it needs nothing
        // from the screen once it is started.
        UIView::animateWithDuration(kPanelSeconds, 0, 0, [panel, rise] {
            const Rect frame = panel->frame();
            panel->setFrame({frame.origin.x, frame.origin.y - rise, frame.size.width, frame.size.height});
        });
    };
    searchBarDelegate_->searchBarCancelButtonClicked = [self](UISearchBar&) {
        if (const auto screen = self()) screen->closeKeywordSearch();
    };
    searchBarDelegate_->searchBarSearchButtonClicked = [self](UISearchBar&) {
        if (const auto screen = self()) screen->searchKeyword();
    };
    topSearchBar_->setDelegate(searchBarDelegate_);
    root->addSubview(topSearchBar_);

    // Half of 120 is taken off the middle on both axes: in a view 320 wide the square runs from
    // 100 to 220. The four flexible margins below keep it centred when the view changes size.
    hvWaiting_ = std::make_shared<HVWaitingView>(Rect{size.width / 2 - 60, size.height / 2 - 60, 120, 120});
    hvWaiting_->setProgressHidden(true);
    hvWaiting_->messageLabel()->setText("正在搜索...");
    hvWaiting_->setAutoresizingMask(UIView::flexibleLeftMargin | UIView::flexibleRightMargin | UIView::flexibleTopMargin |
                                    UIView::flexibleBottomMargin);
    root->addSubview(hvWaiting_);
}

// Serves the cancel button as well as moveToPoint, which may run on a screen without search parts;
// the missing bar is then the sign that there is nothing to close.
void MapViewController::closeKeywordSearch() {
    if (!topSearchBar_) return;
    const double bottom = view()->bounds().size.height;
    // Only a panel that stands above the bottom edge is moved, and it goes to a fixed position
    // instead of by a distance, so closing twice does not push it further down.
    if (menuView_->frame().minY() < bottom) {
        const auto panel = menuView_;
        UIView::animateWithDuration(kPanelSeconds, 0, 0, [panel, bottom] {
            const Rect frame = panel->frame();
            panel->setFrame({frame.origin.x, bottom, frame.size.width, frame.size.height});
        });
    }
    topSearchBar_->setShowsCancelButton(false, true);
    topSearchBar_->resignFirstResponder();
}

// Gives way to a running search instead of replacing it: while nearByReq_ is set, another tap on
// the search button or a category starts nothing. The places are looked for around the user, not
// around the map's centre.
void MapViewController::searchKeyword() {
    if (!topSearchBar_ || topSearchBar_->text().empty() || nearByReq_) return;
    search(PlaceSearch::keywordURL(topSearchBar_->text(), mapView_->userLocation()->coordinate()), nullptr);
    // Started here and not in search, because a search from a callout shows its progress on the
    // callout's own button.
    hvWaiting_->start();
}

// One search at a time: a new one replaces the previous, which says nothing more.
void MapViewController::search(const std::string& url, std::shared_ptr<MapNearbyButton> fromCallout) {
    // Must come before the new source is stored: cancelSearch switches off and forgets whatever
    // searchSource_ holds, which would otherwise be the new button.
    cancelSearch();
    searchSource_ = std::move(fromCallout);
    if (searchSource_) searchSource_->setSearching(true);
    nearByReq_ = std::make_shared<HTTPGetRequest>(url);
    // The screen owns the request and the request gets the callbacks, so a strong pointer in them
    // would tie the two together in a cycle.
    std::weak_ptr<UIViewController> weak = weak_from_this();
    HTTPGetRequest::Delegate answers;
    answers.requestFinished = [weak](const CachedURLResponse& response) {
        if (const auto self = std::static_pointer_cast<MapViewController>(weak.lock())) self->searchAnswered(response);
    };
    answers.requestFailed = [weak](const std::string&) {
        if (const auto self = std::static_pointer_cast<MapViewController>(weak.lock())) self->searchFailed();
    };
    nearByReq_->setDelegate(std::move(answers));
    nearByReq_->startAsynchronous();
}

// Ends the indicators first, so that every early return below leaves none turning. A status other
// than 200 or an unreadable body opens no list, while an "OK" answer with no places still opens an
// empty one.
void MapViewController::searchAnswered(const CachedURLResponse& response) {
    // Read before endSearchIndicators, which clears searchSource_ and with it the only trace of
    // where the search began.
    const bool fromCallout = searchSource_ != nullptr;
    nearByReq_ = nullptr;
    endSearchIndicators();
    if (response.response.statusCode != 200) return;
    auto answer = PlaceSearch::readAnswer(std::string(response.data.begin(), response.data.end()));
    if (!answer) return;
    std::shared_ptr<UIViewController> listDelegate;
    // The list's delegate decides what a pick does. After a keyword search it is this map, which
    // moves to the place; after a callout search it is the composer, which gets the token
    // directly. With no composer it stays null, and a pick opens the web map.
    if (!fromCallout) {
        listDelegate = shared_from_this();
    } else if (const auto composer = delegate_.lock()) {
        listDelegate = std::dynamic_pointer_cast<UIViewController>(composer);
    }
    auto list = PointOfInterestDetailViewController::initWithDelegate(listDelegate, std::move(answer->places),
                                                                      answer->nextPageToken);
    list->setHidesBottomBarWhenPushed(true);
    if (const auto navigation = navigationController()) navigation->pushViewController(list, true);
}

// A refused answer ends the search silently; one that never came says so.
void MapViewController::searchFailed() {
    // The status has to be read before the request is dropped. Zero stands for no response at all,
    // so a 404 ends quietly while a lost connection shows the toast.
    const int status = nearByReq_ ? nearByReq_->responseStatusCode() : 0;
    nearByReq_ = nullptr;
    endSearchIndicators();
    if (status != 0) return;
    const auto windows = UIWindow::windows();
    if (!windows.empty()) UIToastView::show(windows.front(), "搜索失败", 2.0, "center");
}

// Clears both kinds of indicator, so neither outcome of a search has to know which kind it was.
void MapViewController::endSearchIndicators() {
    if (searchSource_) searchSource_->setSearching(false);
    searchSource_ = nullptr;
    if (hvWaiting_) hvWaiting_->stop();
}

void MapViewController::cancelSearch() {
    if (!nearByReq_) return;
    // Detaches the callbacks along with the cancel, so a late answer cannot reach searchAnswered
    // and be taken for that of the next search.
    nearByReq_->clearDelegatesAndCancel();
    nearByReq_ = nullptr;
    if (searchSource_) searchSource_->setSearching(false);
    searchSource_ = nullptr;
}

void MapViewController::moveToPoint(const std::shared_ptr<MKPointAnnotation>& place) {
    if (!place || !mapView_) return;
    // Raised before the region is set, so that whatever the move sets off already finds it true.
    refreshFlag_ = true;
    closeKeywordSearch();
    mapView_->setRegion({place->coordinate(), {kSpanDegrees, kSpanDegrees}}, true);
    if (!centerAnnotation_) return;
    centerAnnotation_->setCoordinate(place->coordinate());
    // The two texts change places: a search result has its name as title and its address as
    // subtitle, while confirm takes the centre's subtitle as the label. A result "Cafe" at "Main
    // Street" thus gives a centre with the subtitle "Cafe", and the token carries that name.
    centerAnnotation_->setSubtitle(place->title());
    centerAnnotation_->setTitle(place->subtitle().value_or(""));
}

// Picks ----------------------------------------------------------------------------------------------

void MapViewController::confirm(MKPointAnnotation& annotation) {
    cacheCoordinate_ = annotation.coordinate();
    // An empty subtitle (the centre moved, its look-up not yet answered) is sent as it is; only a
    // missing one becomes the coordinate.
    std::string label;
    if (annotation.subtitle()) {
        label = *annotation.subtitle();
    } else {
        char at[64];
        // Latitude 39.9 and longitude 116.4 give "@39.900000,116.400000".
        std::snprintf(at, sizeof at, "@%f,%f", cacheCoordinate_.latitude, cacheCoordinate_.longitude);
        label = at;
    }
    confirmedLabel_ = label;
    auto alert = std::make_shared<UIAlertView>("选择此位置", label,
                                               std::dynamic_pointer_cast<UIAlertViewDelegate>(shared_from_this()), "取消",
                                               std::vector<std::string>{"确定"});
    alert->show();
}

void MapViewController::alertView(UIAlertView&, int32_t clickedButtonAtIndex) {
    // Index 0 is the cancel button and 1 the single other button, "确定".
    if (clickedButtonAtIndex != 1) return;
    // The receiver may have gone while the alert was up; then no token is sent, but the screen
    // still closes.
    if (const auto receiver = delegate_.lock()) {
        receiver->insertMsgText(PlaceSearch::locationToken(confirmedLabel_, cacheCoordinate_));
    }
    if (const auto navigation = navigationController()) navigation->popViewControllerAnimated(true);
}

void MapViewController::openWebMap(MKPointAnnotation& annotation) {
    cacheCoordinate_ = annotation.coordinate();
    // A missing subtitle becomes an empty label, which leaves the coordinate alone to mark the
    // place.
    UIApplication::sharedApplication().openURL(PlaceSearch::webMapURL(annotation.subtitle().value_or(""), cacheCoordinate_));
}

}  // namespace quenta
