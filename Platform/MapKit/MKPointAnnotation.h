#pragma once

#include <functional>
#include <optional>
#include <string>

#include "Platform/MapKit/MapGeometry.h"

namespace quenta {

// A place marked on a map: a coordinate with a title and a subtitle, which may be missing (an empty
// one is a subtitle). The map showing it hears every change, so its pin and callout follow. Main
// thread only.
class MKPointAnnotation {
public:
    virtual ~MKPointAnnotation() = default;

    const CLLocationCoordinate2D& coordinate() const { return coordinate_; }
    void setCoordinate(CLLocationCoordinate2D coordinate);
    const std::string& title() const { return title_; }
    void setTitle(std::string title);
    const std::optional<std::string>& subtitle() const { return subtitle_; }
    void setSubtitle(std::optional<std::string> subtitle);

    // Set by the map that shows the annotation; cleared when it is removed.
    void setChangeObserver(std::function<void()> observer) { changed_ = std::move(observer); }

protected:
    void tellChanged() const {
        if (changed_) changed_();
    }

private:
    CLLocationCoordinate2D coordinate_;
    std::string title_;
    std::optional<std::string> subtitle_;
    std::function<void()> changed_;
};

// The user's position: latitude -180 until the first fix. A change of the position is reported
// to the one observer of "location".
class MKUserLocation : public MKPointAnnotation {
public:
    MKUserLocation() { MKPointAnnotation::setCoordinate({kNoFixLatitude, kNoFixLatitude}); }

    bool hasFix() const { return coordinate().latitude != kNoFixLatitude; }
    void setLocation(CLLocationCoordinate2D coordinate);
    void setLocationObserver(std::function<void()> observer) { locationObserver_ = std::move(observer); }

private:
    std::function<void()> locationObserver_;
};

}  // namespace quenta
