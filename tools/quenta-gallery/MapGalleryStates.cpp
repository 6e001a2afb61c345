/*
 * Shows the map picker, its search categories, the viewer of a single place and a list of places.
 * pushedMapScreen() gives the screens a fixed user position for the length of the push, so the
 * result does not depend on where the machine is. What needs a loaded map, such as selecting an
 * annotation, is done after that push.
 */
#include <memory>
#include <string>
#include <vector>

#include "Platform/MapKit/CLLocationManager.h"
#include "Platform/MapKit/MKMapView.h"
#include "Platform/MapKit/MKPointAnnotation.h"
#include "Platform/UIKit/UISearchBar.h"
#include "Platform/UIKit/UIWindow.h"
#include "iPhone/UI/Documents/MapViewController.h"
#include "iPhone/UI/Documents/PointOfInterestDetailViewController.h"
#include "tools/quenta-gallery/GalleryApplication.h"
#include "tools/quenta-gallery/GalleryStore.h"
#include "tools/quenta-gallery/GalleryStates.h"

namespace quenta {
namespace {

constexpr CLLocationCoordinate2D kTiananmen{39.908722, 116.397499};

// Lets the picker have a delegate although no message is being written; text it sends is dropped.
struct NoComposer : MapViewControllerDelegate {
    void insertMsgText(const std::string&) override {}
};

std::shared_ptr<MKPointAnnotation> place(const std::string& name, const std::string& vicinity, CLLocationCoordinate2D at) {
    auto annotation = std::make_shared<MKPointAnnotation>();
    annotation->setTitle(name);
    annotation->setSubtitle(vicinity);
    annotation->setCoordinate(at);
    return annotation;
}

// Pushed as the screens that open it push it, the user standing at Tiananmen (the first fix
// comes as the push ends).
std::shared_ptr<UIWindow> pushedMapScreen(const std::shared_ptr<UIViewController>& controller) {
    prepareGalleryStore();
    // Reported before the push so that the screen finds a position as it starts, and reset after
    // it so that the position does not carry over into the next state.
    CLLocationManager::reportLocation(kTiananmen);
    controller->setHidesBottomBarWhenPushed(true);
    auto window = pushedInMainWindow(MainTab::conversations, controller);
    CLLocationManager::reset();
    return window;
}

// The picker with the centre's callout naming the place under the pin.
std::shared_ptr<MapViewController> picker() {
    // Kept for the whole process, so the delegate stays alive after this function returns, however
    // the picker refers to it.
    static const auto composer = std::make_shared<NoComposer>();
    return MapViewController::initWithDelegate(composer);
}

const GalleryRegistration mapRegistration("Map", [] {
    return std::vector<GalleryState>{
        {"map-picker",
         [] {
             auto map = picker();
             auto window = pushedMapScreen(map);
             // Moved after the push, because the first fix arrives as the push ends and would
             // otherwise come after the chosen place. The callout is opened last, on the
             // annotation that has the new texts.
             map->moveToPoint(place("北京市,东城区,长安街", "中国北京市", {39.9095, 116.3985}));
             map->mapView()->selectAnnotation(map->centerAnnotation(), false);
             return window;
         }},
        {"map-picker-categories",
         [] {
             auto map = picker();
             auto window = pushedMapScreen(map);
             map->topSearchBar()->becomeFirstResponder();
             return window;
         }},
        {"map-viewer",
         [] {
             auto map = MapViewController::initWithName("北京站 东门", 39.902477, 116.427002);
             auto window = pushedMapScreen(map);
             // front() needs at least one annotation, so this relies on the viewer having placed
             // its own by the time the push is over.
             map->mapView()->selectAnnotation(map->mapView()->annotations().front(), false);
             return window;
         }},
        {"map-places",
         [] {
             // Works without a delegate, as nothing is chosen here. The first place has the same
             // coordinates as the reported user position, so its distance is zero; the others lie
             // apart from it.
             auto list = PointOfInterestDetailViewController::initWithDelegate(
                 nullptr,
                 {place("天安门", "北京市东城区长安街", kTiananmen),
                  place("国家大剧院", "北京市西城区西长安街2号", {39.904510, 116.389520}),
                  place("故宫博物院", "北京市东城区景山前街4号", {39.916345, 116.397155}),
                  place("A&B 咖啡", "北京市东城区王府井大街1号", {39.909900, 116.411200})},
                 std::nullopt);
             return pushedMapScreen(list);
         }},
    };
});

}  // namespace
}  // namespace quenta
