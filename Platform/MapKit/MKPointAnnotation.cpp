/*
 * Each setter stores its value before calling the change observer, so the observer already reads
 * the new state. A user location runs its own location observer after that, once the map's
 * observer has returned.
 */
#include "Platform/MapKit/MKPointAnnotation.h"

namespace quenta {

void MKPointAnnotation::setCoordinate(CLLocationCoordinate2D coordinate) {
    coordinate_ = coordinate;
    tellChanged();
}

void MKPointAnnotation::setTitle(std::string title) {
    title_ = std::move(title);
    tellChanged();
}

void MKPointAnnotation::setSubtitle(std::optional<std::string> subtitle) {
    subtitle_ = std::move(subtitle);
    tellChanged();
}

void MKUserLocation::setLocation(CLLocationCoordinate2D coordinate) {
    setCoordinate(coordinate);
    if (locationObserver_) {
        const auto observer = locationObserver_;  // the observer may replace itself
        observer();
    }
}

}  // namespace quenta
