#pragma once

#include <memory>
#include <string>

#include "Platform/Foundation/TimerQueue.h"
#include "Platform/MapKit/MapGeometry.h"
#include "Platform/UIKit/UIAlertViewDelegate.h"
#include "Platform/UIKit/UIViewController.h"
#include "iPhone/UI/Shared/MapViewControllerDelegate.h"

namespace quenta {

class HTTPGetRequest;
class HVWaitingView;
class MKAnnotationView;
class MKMapView;
class MKPointAnnotation;
class MKReverseGeocoder;
class MapCategoryPanel;
class MapNearbyButton;
class UIControl;
class UISearchBar;
struct CachedURLResponse;
struct MKPlacemark;
struct UISearchBarDelegate;

// The map screen. Picker ("选择位置", made with a delegate): the user moves the map under a fixed
// pin, the address under it is looked up, and "确定" on the centre callout's confirmation hands
// the delegate the location token of the place; a keyword, a category or "附近" lists places to
// pick instead. Viewer ("位置详情", made with a name and a coordinate): the place with a red pin
// whose callout opens the public web map; "附近" lists places around it. Only the network's
// answers reach the screen while it is shown; going away ends every lookup and search.
class MapViewController : public UIViewController, public UIAlertViewDelegate {
public:
    // Seconds before a failed address lookup is tried again, doubling up to the cap.
    static constexpr double kFirstRetrySeconds = 1;
    static constexpr double kMaxRetrySeconds = 30;
    static constexpr double kSpanDegrees = 0.01;
    static constexpr const char* kReuseIdentifier = "bridgeAnnotationIdentifier";

    static std::shared_ptr<MapViewController> initWithDelegate(std::weak_ptr<MapViewControllerDelegate> delegate);
    static std::shared_ptr<MapViewController> initWithName(const std::string& name, double latitude, double longtitude);

    MapViewController();
    ~MapViewController() override;

    // Picker mode: a delegate was given (it may have gone since).
    bool isPicker() const { return picker_; }
    std::shared_ptr<MapViewControllerDelegate> delegate() const { return delegate_.lock(); }
    const CLLocationCoordinate2D& cacheCoordinate() const { return cacheCoordinate_; }
    const std::string& cacheName() const { return cacheName_; }
    bool goToUserLocation() const { return goToUserLocation_; }
    bool refreshFlag() const { return refreshFlag_; }
    const std::shared_ptr<MKMapView>& mapView() const { return mapView_; }
    const std::shared_ptr<MKReverseGeocoder>& geoCoder() const { return geoCoder_; }
    const std::shared_ptr<HTTPGetRequest>& nearByReq() const { return nearByReq_; }
    // The picker's annotation under the pin; null before the map first stopped.
    const std::shared_ptr<MKPointAnnotation>& centerAnnotation() const { return centerAnnotation_; }
    const std::shared_ptr<UISearchBar>& topSearchBar() const { return topSearchBar_; }
    const std::shared_ptr<MapCategoryPanel>& menuView() const { return menuView_; }
    const std::shared_ptr<HVWaitingView>& hvWaiting() const { return hvWaiting_; }
    // Whether a failed lookup waits to be tried again.
    bool lookupRetryPending() const { return retryTimer_ != 0; }

    void viewDidLoad() override;
    void viewDidDisappear(bool animated) override;

    // The right bar button: centres the map on the user, when the position is known.
    void showUserLocation();
    // Searches the search bar's text near the user's position.
    void searchKeyword();
    // The keyword search closes: the panel slides back, the keyboard goes.
    void closeKeywordSearch();
    // A place picked from a keyword search: the map moves there and the centre callout names it.
    void moveToPoint(const std::shared_ptr<MKPointAnnotation>& place);
    // The confirmation of the centre's place: "确定" hands the token over and closes the screen.
    void alertView(UIAlertView& alertView, int32_t clickedButtonAtIndex) override;

private:
    void addSearchParts();
    void wireMap();
    void regionWillChange();
    void regionDidChange();
    std::shared_ptr<MKAnnotationView> viewFor(const std::shared_ptr<MKPointAnnotation>& annotation);
    void viewsAdded(MKAnnotationView& view);
    void didSelect(MKAnnotationView& view);
    void didDeselect();
    void calloutTapped(MKAnnotationView& view, UIControl& control);
    void selectLater(const std::shared_ptr<MKPointAnnotation>& annotation, double seconds);

    void startLookup(const std::shared_ptr<MKPointAnnotation>& annotation);
    void lookupFound(const MKPlacemark& placemark);
    void lookupFailed();
    void cancelLookup();
    void setLookupSpinner(bool turning);

    void search(const std::string& url, std::shared_ptr<MapNearbyButton> fromCallout);
    void searchAnswered(const CachedURLResponse& response);
    void searchFailed();
    void cancelSearch();
    void endSearchIndicators();

    void confirm(MKPointAnnotation& annotation);
    void openWebMap(MKPointAnnotation& annotation);
    void stopEverything();

    bool picker_ = false;
    std::weak_ptr<MapViewControllerDelegate> delegate_;
    CLLocationCoordinate2D cacheCoordinate_;
    std::string cacheName_;
    bool goToUserLocation_ = false;
    bool refreshFlag_ = false;
    std::shared_ptr<MKMapView> mapView_;
    std::shared_ptr<MKReverseGeocoder> geoCoder_;
    std::shared_ptr<MKPointAnnotation> lookedUp_;  // the annotation the running lookup fills
    std::shared_ptr<HTTPGetRequest> nearByReq_;
    std::shared_ptr<MapNearbyButton> searchSource_;  // the callout's button a search came from
    std::shared_ptr<MKPointAnnotation> centerAnnotation_;
    std::shared_ptr<MKPointAnnotation> placeAnnotation_;  // the viewer's place
    std::shared_ptr<UISearchBar> topSearchBar_;
    std::shared_ptr<UISearchBarDelegate> searchBarDelegate_;
    std::shared_ptr<MapCategoryPanel> menuView_;
    std::shared_ptr<HVWaitingView> hvWaiting_;
    std::string confirmedLabel_;  // the label the confirmation shows
    TimerId selectTimer_ = 0;
    TimerId retryTimer_ = 0;
    double retrySeconds_ = kFirstRetrySeconds;
    bool stopped_ = false;
};

}  // namespace quenta
