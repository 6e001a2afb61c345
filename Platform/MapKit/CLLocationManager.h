#pragma once

#include <optional>

#include "Platform/MapKit/MapGeometry.h"

namespace quenta {

// The position this machine knows: the one configured (MapSettings::configuredPosition), or the
// one a test reports; none when neither. Main thread only.
class CLLocationManager {
public:
    static std::optional<CLLocationCoordinate2D> location();
    // Replaces the configured position until reset() (tests).
    static void reportLocation(std::optional<CLLocationCoordinate2D> location);
    static void reset();
};

}  // namespace quenta
