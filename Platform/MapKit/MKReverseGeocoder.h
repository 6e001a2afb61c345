#pragma once

#include <functional>
#include <memory>
#include <string>

#include "Platform/MapKit/MapGeometry.h"

namespace quenta {

class HTTPGetRequest;

// The parts of an address a coordinate lies at; a part not known is empty.
struct MKPlacemark {
    std::string country;
    std::string administrativeArea;
    std::string subAdministrativeArea;
    std::string locality;
    std::string subLocality;
    std::string thoroughfare;
    std::string subThoroughfare;
};

// One reverse lookup of a coordinate at the places provider ("/maps/api/geocode/json" with
// "latlng", "language" and "key", each value escaped): exactly one of found or failed reaches the
// delegate on the main loop, unless cancelled first. Made with std::make_shared; main thread only.
class MKReverseGeocoder : public std::enable_shared_from_this<MKReverseGeocoder> {
public:
    struct Delegate {
        std::function<void(MKReverseGeocoder&, const MKPlacemark&)> didFindPlacemark;
        std::function<void(MKReverseGeocoder&, const std::string& error)> didFailWithError;
    };

    explicit MKReverseGeocoder(CLLocationCoordinate2D coordinate);
    ~MKReverseGeocoder();

    CLLocationCoordinate2D coordinate() const { return coordinate_; }
    void setDelegate(Delegate delegate) { delegate_ = std::move(delegate); }
    bool isQuerying() const { return querying_; }
    // The address asked, or "" without a configured provider.
    std::string lookupURL() const;
    void start();
    // No further call reaches the delegate.
    void cancel();

private:
    void finish(const std::function<void(const Delegate&)>& call);

    CLLocationCoordinate2D coordinate_;
    Delegate delegate_;
    std::shared_ptr<HTTPGetRequest> request_;
    bool querying_ = false;
};

// The placemark of a provider's answer; none when it names no place.
bool placemarkFromAnswer(const std::string& body, MKPlacemark& placemark);

}  // namespace quenta
