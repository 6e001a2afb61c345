#pragma once

namespace quenta {

struct CLLocationCoordinate2D {
    double latitude = 0;
    double longitude = 0;
};

// The latitude of a position not yet known.
constexpr double kNoFixLatitude = -180;

struct MKCoordinateSpan {
    double latitudeDelta = 0;
    double longitudeDelta = 0;
};

struct MKCoordinateRegion {
    CLLocationCoordinate2D center;
    MKCoordinateSpan span;
};

}  // namespace quenta
