#pragma once

#include <functional>
#include <memory>
#include <vector>

namespace quenta {

class MKAnnotationView;
class MKMapView;
class MKPointAnnotation;
class UIControl;

// What a map view tells its owner; every member is optional and called only when set.
struct MKMapViewDelegate {
    std::function<void(MKMapView&, bool animated)> regionWillChangeAnimated;
    std::function<void(MKMapView&, bool animated)> regionDidChangeAnimated;
    // The view of an annotation; none set or a null answer: a red pin.
    std::function<std::shared_ptr<MKAnnotationView>(MKMapView&, const std::shared_ptr<MKPointAnnotation>&)>
        viewForAnnotation;
    std::function<void(MKMapView&, const std::vector<std::shared_ptr<MKAnnotationView>>&)> didAddAnnotationViews;
    std::function<void(MKMapView&, MKAnnotationView&)> didSelectAnnotationView;
    std::function<void(MKMapView&, MKAnnotationView&)> didDeselectAnnotationView;
    // A control of a callout's accessory views was tapped.
    std::function<void(MKMapView&, MKAnnotationView&, UIControl&)> calloutAccessoryControlTapped;
};

}  // namespace quenta
