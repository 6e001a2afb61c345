#pragma once

#include <optional>
#include <string>

#include "Platform/MapKit/MapGeometry.h"

namespace quenta {

// Where the map's services are, from the configuration; none of them is built into the program.
namespace MapSettings {

// The places provider's base address (scheme, host and port), which also answers reverse
// geocoding; none when not configured.
std::optional<std::string> placesURL();
// The key the places provider is asked with ("" when not configured).
std::string placesKey();
// The host of the public web map that links open.
std::string webMapHost();
// The address template of the map's pictures, "{z}", "{x}" and "{y}" standing for the tile;
// none: the map draws a neutral grid.
std::optional<std::string> tileURLTemplate();
// The position this machine reports as "latitude,longitude"; none when not configured or not
// two numbers in range.
std::optional<CLLocationCoordinate2D> configuredPosition();

}  // namespace MapSettings

}  // namespace quenta
