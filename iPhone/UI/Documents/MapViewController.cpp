/*
 * Runs a map screen in one of two modes: a picker, where a pin fixed on the screen marks the map's
 * centre and the address under it is looked up as the map moves, and a viewer that shows one given
 * place. Map events enter through wireMap and become address lookups, place searches and delayed
 * callout selections. A new lookup or selection cancels the one before it. The callbacks of the
 * map, the timers and the geocoder hold the screen weakly, and stopEverything ends whatever is
 * still pending.
 */
#include "iPhone/UI/Documents/MapViewController.h"

#include <algorithm>
#include <chrono>

#include "Platform/Foundation/RunLoop.h"
#include "Platform/MapKit/CLLocationManager.h"
#include "Platform/MapKit/MKAnnotationView.h"
#include "Platform/MapKit/MKMapView.h"
#include "Platform/MapKit/MKPointAnnotation.h"
#include "Platform/MapKit/MKReverseGeocoder.h"
#include "Platform/Net/HTTPGetRequest.h"
#include "Platform/Net/NetworkActivityIndicator.h"
#include "Platform/UIKit/UIBarButtonItem.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UINavigationController.h"
#include "iPhone/UI/Documents/MapCalloutParts.h"
#include "iPhone/UI/Documents/PlaceSearch.h"

namespace quenta {
namespace {

constexpr const char* kQueryingTitle = "查询位置...";

// The cast cuts off anything below a millisecond; 0.2 becomes 200 ms.
std::chrono::milliseconds seconds(double value) {
    return std::chrono::milliseconds(static_cast<int64_t>(value * 1000));
}

// The span is fixed, so centring through this also resets the zoom.
MKCoordinateRegion regionAround(CLLocationCoordinate2D center) {
    return {center, {MapViewController::kSpanDegrees, MapViewController::kSpanDegrees}};
}

// The address under a coordinate: the present parts from the sub-administrative area to the
// sub-thoroughfare, joined by ",".
std::string addressOf(const MKPlacemark& placemark) {
    // Each part brings its own leading comma and the first comma is cut at the end: "A" and "B"
    // give ",A,B" and then "A,B". An empty text is returned as it is, because substr(1) would
    // throw on it.
    std::string address;
    for (const std::string* part : {&placemark.subAdministrativeArea, &placemark.locality, &placemark.subLocality,
                                    &placemark.thoroughfare, &placemark.subThoroughfare}) {
        if (!part->empty()) address += "," + *part;
    }
    return address.empty() ? address : address.substr(1);
}

// Null for a missing view, for a view without a right accessory, and for one with another kind of
// accessory, such as the plain detail button.
MapLookupHolder* holderOf(const MKAnnotationView* view) {
    return view ? dynamic_cast<MapLookupHolder*>(view->rightCalloutAccessoryView().get()) : nullptr;
}

}  // namespace

std::shared_ptr<MapViewController> MapViewController::initWithDelegate(std::weak_ptr<MapViewControllerDelegate> delegate) {
    auto controller = std::make_shared<MapViewController>();
    // The mode has to be set before the view loads, since viewDidLoad builds the parts of one mode
    // only.
    controller->picker_ = true;
    controller->delegate_ = std::move(delegate);
    // Arms a single jump to the user's position, which the location observer in viewDidLoad spends
    // on the first fix.
    controller->goToUserLocation_ = true;
    controller->setTitle("选择位置");
    return controller;
}

std::shared_ptr<MapViewController> MapViewController::initWithName(const std::string& name, double latitude,
                                                                   double longtitude) {
    auto controller = std::make_shared<MapViewController>();
    // Name and coordinate are only stored here; viewDidLoad makes the annotation from them, with
    // the name as its subtitle.
    controller->cacheName_ = name;
    controller->cacheCoordinate_ = {latitude, longtitude};
    return controller;
}

MapViewController::MapViewController() { setTitle("位置详情"); }

// Does nothing more when viewDidDisappear has already stopped the screen.
MapViewController::~MapViewController() { stopEverything(); }

void MapViewController::viewDidLoad() {
    const auto root = view();
    root->setBackgroundColor(UIColor::white(1));
    const Rect bounds = root->bounds();
    mapView_ = std::make_shared<MKMapView>(bounds);
    mapView_->setAutoresizingMask(UIView::flexibleWidth | UIView::flexibleHeight);
    root->addSubview(mapView_);
    // The handlers go in before any region or annotation is set, so that the events these cause
    // reach the screen; the picker's centre annotation is made by such an event.
    wireMap();

    auto locate = std::make_shared<UIButton>(Rect{0, 0, 44, 32});
    locate->setImage(UIImage::imageNamed("top_btn_mylocation"), UIControl::normal);
    locate->setImage(UIImage::imageNamed("top_btn_mylocation_hold"), UIControl::highlighted);
    locate->addTarget(this, [this](UIControl&) { showUserLocation(); }, UIControl::touchUpInside);
    navigationItem().setRightBarButtonItem(std::make_shared<UIBarButtonItem>(locate));

    if (picker_) {
        // The pin stands with its point on the middle of the map, its shadow at its foot.
        auto shadow = std::make_shared<UIView>(Rect{bounds.size.width / 2 - 6, bounds.size.height / 2 - 3, 16, 6});
        shadow->setBackgroundColor(UIColor::white(0.3, 0.3));
        shadow->layer().cornerRadius = 3;
        // Shadow and pin let touches through, so a drag that begins on them still moves the map.
        shadow->setUserInteractionEnabled(false);
        shadow->setAutoresizingMask(UIView::flexibleLeftMargin | UIView::flexibleRightMargin |
                                    UIView::flexibleTopMargin | UIView::flexibleBottomMargin);
        root->addSubview(shadow);
        auto pin = std::make_shared<UIImageView>(UIImage::imageNamed("ic_position2.png"));
        // The picture is 17 by 31. In a view 320 wide its x is 160 - 8.5 = 151.5, and its top lies
        // 31 above the middle, so its lower edge touches the centre that is looked up.
        pin->setFrame({bounds.size.width / 2 - 8.5, bounds.size.height / 2 - 31, 17, 31});
        pin->setUserInteractionEnabled(false);
        pin->setAutoresizingMask(shadow->autoresizingMask());
        root->addSubview(pin);
        addSearchParts();
        mapView_->setShowsUserLocation(true);
        // Centred at once on the last known position (where it is, when none is known); the first
        // fix centres it on the user.
        mapView_->setRegion(regionAround(CLLocationManager::location().value_or(mapView_->centerCoordinate())), true);
        // The screen owns the map and the map's user location keeps the observer, so a strong
        // pointer here would keep the screen alive for good.
        std::weak_ptr<UIViewController> weak = weak_from_this();
        mapView_->userLocation()->setLocationObserver([weak] {
            const auto self = std::static_pointer_cast<MapViewController>(weak.lock());
            if (!self || !self->goToUserLocation_) return;
            // Cleared on the first fix, so that later ones do not pull the map away from where the
            // user has moved it.
            self->goToUserLocation_ = false;
            self->showUserLocation();
        });
        return;
    }
    mapView_->setShowsUserLocation(true);
    mapView_->setRegion(regionAround(cacheCoordinate_), true);
    placeAnnotation_ = std::make_shared<MKPointAnnotation>();
    placeAnnotation_->setCoordinate(cacheCoordinate_);
    placeAnnotation_->setTitle("TA的位置");
    placeAnnotation_->setSubtitle(cacheName_);
    // Once its view is added, viewsAdded opens the callout without a tap.
    mapView_->addAnnotation(placeAnnotation_);
}

void MapViewController::viewDidDisappear(bool) {
    // Taken off the stack (not covered by a pushed list): the screen is gone for good.
    const auto navigation = navigationController();
    const auto self = shared_from_this();
    // A screen without a navigation controller counts as taken off too.
    if (!navigation || std::find(navigation->viewControllers().begin(), navigation->viewControllers().end(), self) ==
                           navigation->viewControllers().end()) {
        stopEverything();
    }
}

void MapViewController::stopEverything() {
    if (stopped_) return;
    stopped_ = true;
    // The map is missing when the view was never loaded. Otherwise it is silenced first, so that
    // none of its events starts new work behind the cancellations below.
    if (mapView_) {
        mapView_->userLocation()->setLocationObserver(nullptr);
        mapView_->setShowsUserLocation(false);
        mapView_->setDelegate({});
    }
    cancelLookup();
    cancelSearch();
    RunLoop::main().cancel(selectTimer_);
    selectTimer_ = 0;
    NetworkActivityIndicator::setVisible(false);
}

void MapViewController::showUserLocation() {
    if (!mapView_) return;
    const auto& user = mapView_->userLocation();
    // Without a fix there is no position to centre on, and the map stays where it is.
    if (!user->hasFix()) return;
    mapView_->setRegion(regionAround(user->coordinate()), true);
}

// The map's events --------------------------------------------------------------------------------

void MapViewController::wireMap() {
    std::weak_ptr<UIViewController> weak = weak_from_this();
    // Each handler locks the screen for the length of its call: an event after the screen's end
    // does nothing, and the screen cannot vanish in the middle of one.
    const auto self = [weak] { return std::static_pointer_cast<MapViewController>(weak.lock()); };
    MKMapViewDelegate events;
    events.regionWillChangeAnimated = [self](MKMapView&, bool) {
        if (const auto screen = self()) screen->regionWillChange();
    };
    events.regionDidChangeAnimated = [self](MKMapView&, bool) {
        if (const auto screen = self()) screen->regionDidChange();
    };
    events.viewForAnnotation = [self](MKMapView&, const std::shared_ptr<MKPointAnnotation>& annotation) {
        const auto screen = self();
        return screen ? screen->viewFor(annotation) : nullptr;
    };
    events.didAddAnnotationViews = [self](MKMapView&, const std::vector<std::shared_ptr<MKAnnotationView>>& views) {
        if (const auto screen = self()) {
            for (const auto& view : views) screen->viewsAdded(*view);
        }
    };
    events.didSelectAnnotationView = [self](MKMapView&, MKAnnotationView& view) {
        if (const auto screen = self()) screen->didSelect(view);
    };
    events.didDeselectAnnotationView = [self](MKMapView&, MKAnnotationView&) {
        if (const auto screen = self()) screen->didDeselect();
    };
    events.calloutAccessoryControlTapped = [self](MKMapView&, MKAnnotationView& view, UIControl& control) {
        if (const auto screen = self()) screen->calloutTapped(view, control);
    };
    mapView_->setDelegate(std::move(events));
}

void MapViewController::regionWillChange() {
    if (!picker_) return;
    // The address belongs to the centre being left, so its lookup ends here and the callout's view
    // stays hidden until the map settles. The viewer's pin is tied to a place and needs none of
    // this.
    cancelLookup();
    if (centerAnnotation_) {
        if (const auto view = mapView_->viewForAnnotation(centerAnnotation_.get())) view->setHidden(true);
    }
    NetworkActivityIndicator::setVisible(false);
}

void MapViewController::regionDidChange() {
    if (!picker_) return;
    const CLLocationCoordinate2D center = mapView_->centerCoordinate();
    // The first settled region only makes the annotation and books its callout; lookups start with
    // later changes.
    if (!centerAnnotation_) {
        centerAnnotation_ = std::make_shared<MKPointAnnotation>();
        centerAnnotation_->setCoordinate(center);
        centerAnnotation_->setTitle(kQueryingTitle);
        centerAnnotation_->setSubtitle("   ");
        mapView_->addAnnotation(centerAnnotation_);
        selectLater(centerAnnotation_, 1.0);
        return;
    }
    if (const auto view = mapView_->viewForAnnotation(centerAnnotation_.get())) view->setHidden(false);
    // A raised refreshFlag_ is spent on one change, which keeps the annotation's text and
    // coordinate and leaves a running search alone. The view is shown again before this test,
    // because regionWillChange has hidden it.
    if (refreshFlag_) {
        refreshFlag_ = false;
        return;
    }
    centerAnnotation_->setTitle("查询位置");
    centerAnnotation_->setSubtitle("");
    centerAnnotation_->setCoordinate(center);
    const auto view = mapView_->viewForAnnotation(centerAnnotation_.get());
    // An open callout stays open and needs no new selection.
    if (view && !view->isSelected()) selectLater(centerAnnotation_, 1.0);
    // Comes after setCoordinate, because startLookup reads the coordinate from the annotation.
    startLookup(centerAnnotation_);
    cancelSearch();
}

std::shared_ptr<MKAnnotationView> MapViewController::viewFor(const std::shared_ptr<MKPointAnnotation>& annotation) {
    std::shared_ptr<MKAnnotationView> view;
    if (picker_ && annotation == centerAnnotation_) {
        view = std::make_shared<MKAnnotationView>(annotation, kReuseIdentifier);
        view->setFrame({0, 0, 1, 1});  // no picture: the fixed pin marks the centre
        // Lifts the callout by 30 points, to about the head of the fixed pin, which is 31 high.
        view->setCalloutOffset({0, -30});
    } else {
        view = std::make_shared<MKPinAnnotationView>(annotation, kReuseIdentifier);
        view->setRightCalloutAccessoryView(makeMapDetailButton());
    }
    view->setCanShowCallout(true);
    view->setLeftCalloutAccessoryView(MapNearbyButton::make());
    return view;
}

void MapViewController::viewsAdded(MKAnnotationView& view) {
    const auto& annotation = view.annotation();
    if (annotation == mapView_->userLocation()) {
        view.setLeftCalloutAccessoryView(MapNearbyButton::make());
        // The holder's type matters: holderOf finds the spinner by it, so a plain detail button
        // here would show no progress.
        view.setRightCalloutAccessoryView(MapLookupHolder::make());
        // In the picker the user's dot cannot be selected, so it does not take the callout away
        // from the centre.
        view.setEnabled(!picker_);
    } else if (picker_ && annotation == centerAnnotation_) {
        view.setRightCalloutAccessoryView(MapLookupHolder::make());
    } else if (annotation == placeAnnotation_) {
        selectLater(placeAnnotation_, 0.2);
    }
}

void MapViewController::selectLater(const std::shared_ptr<MKPointAnnotation>& annotation, double after) {
    // One timer serves every delayed selection, and a new call replaces the pending one. When the
    // map settles at 0 s and again at 0.6 s, the callout opens once, at 1.6 s.
    RunLoop::main().cancel(selectTimer_);
    std::weak_ptr<UIViewController> weak = weak_from_this();
    std::weak_ptr<MKPointAnnotation> target = annotation;
    selectTimer_ = RunLoop::main().postAfter(seconds(after), [weak, target] {
        const auto self = std::static_pointer_cast<MapViewController>(weak.lock());
        const auto annotation = target.lock();
        // The annotation is held weakly as well, so one released during the wait is not selected.
        if (!self || !annotation || self->stopped_) return;
        self->selectTimer_ = 0;
        self->mapView_->selectAnnotation(annotation, true);
    });
}

void MapViewController::didSelect(MKAnnotationView& view) {
    // The viewer looks up the address of the user's position when its callout opens.
    if (!picker_ && view.annotation() == mapView_->userLocation() && !(geoCoder_ && geoCoder_->isQuerying())) {
        startLookup(mapView_->userLocation());
    }
}

void MapViewController::didDeselect() {
    // Both the search and the lookup, with any retry waiting, end when the callout closes.
    cancelSearch();
    cancelLookup();
}

void MapViewController::calloutTapped(MKAnnotationView& view, UIControl& control) {
    const auto& annotation = view.annotation();
    // Only the left button is told by its tag; any other control counts as the detail button,
    // which confirms the place in the picker and opens the web map in the viewer.
    if (control.tag() == MapNearbyButton::kTag) {
        if (nearByReq_) return;  // one search at a time
        auto button = std::dynamic_pointer_cast<MapNearbyButton>(view.leftCalloutAccessoryView());
        return search(PlaceSearch::nearbyURL(annotation->coordinate()), button);
    }
    if (picker_) return confirm(*annotation);
    openWebMap(*annotation);
}

// The address lookup -------------------------------------------------------------------------------

void MapViewController::startLookup(const std::shared_ptr<MKPointAnnotation>& annotation) {
    // Has to run while lookedUp_ still names the previous annotation, so that the spinner it stops
    // is the one in that callout.
    cancelLookup();
    lookedUp_ = annotation;
    geoCoder_ = std::make_shared<MKReverseGeocoder>(annotation->coordinate());
    std::weak_ptr<UIViewController> weak = weak_from_this();
    geoCoder_->setDelegate({[weak](MKReverseGeocoder&, const MKPlacemark& placemark) {
                                if (const auto self = std::static_pointer_cast<MapViewController>(weak.lock())) {
                                    self->lookupFound(placemark);
                                }
                            },
                            [weak](MKReverseGeocoder&, const std::string&) {
                                if (const auto self = std::static_pointer_cast<MapViewController>(weak.lock())) {
                                    self->lookupFailed();
                                }
                            }});
    geoCoder_->start();
    setLookupSpinner(true);
    NetworkActivityIndicator::setVisible(true);
}

void MapViewController::lookupFound(const MKPlacemark& placemark) {
    // A success brings the pause back to its first length. geoCoder_ stays set, which is why
    // didSelect asks isQuerying rather than testing for null alone.
    retrySeconds_ = kFirstRetrySeconds;
    if (lookedUp_) {
        // The finer parts of the address make the subtitle; country and administrative area are
        // joined without a separator as the title.
        lookedUp_->setSubtitle(addressOf(placemark));
        lookedUp_->setTitle(placemark.country + placemark.administrativeArea);
    }
    NetworkActivityIndicator::setVisible(false);
    setLookupSpinner(false);
}

// The same lookup again after a pause that doubles up to a cap, until it succeeds or is cancelled;
// the callout keeps its spinner and its text meanwhile.
void MapViewController::lookupFailed() {
    const auto again = lookedUp_;
    std::weak_ptr<UIViewController> weak = weak_from_this();
    retryTimer_ = RunLoop::main().postAfter(seconds(retrySeconds_), [weak, again] {
        const auto self = std::static_pointer_cast<MapViewController>(weak.lock());
        if (!self || self->stopped_) return;
        self->retryTimer_ = 0;
        // Worked out before startLookup and stored after it, because startLookup passes through
        // cancelLookup, which sets the pause back to the first one. If the first pause were 2 s
        // and the cap 10 s, the pauses would run 2, 4, 8, 10, 10.
        const double next = std::min(self->retrySeconds_ * 2, kMaxRetrySeconds);
        self->startLookup(again);
        self->retrySeconds_ = next;
    });
}

void MapViewController::cancelLookup() {
    // A lookup waiting to retry would start again by itself, so its timer has to go too.
    RunLoop::main().cancel(retryTimer_);
    retryTimer_ = 0;
    // geoCoder_ is still set during a retry pause, so the spinner that lookupFailed left turning
    // is stopped here.
    if (geoCoder_) {
        geoCoder_->cancel();
        geoCoder_ = nullptr;
        setLookupSpinner(false);
    }
    retrySeconds_ = kFirstRetrySeconds;
}

void MapViewController::setLookupSpinner(bool turning) {
    // Nothing happens before the first lookup, nor below when the annotation has no view or its
    // view has no holder.
    if (!lookedUp_ || !mapView_) return;
    const auto view = mapView_->viewForAnnotation(lookedUp_.get());
    if (auto* holder = holderOf(view.get())) {
        holder->setLooking(turning);
        // The holder's width has just switched between 24 and 50, so the open callout has to be
        // laid out anew.
        mapView_->updateCallout();
    }
}

}  // namespace quenta
