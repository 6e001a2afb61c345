/*
 * Reads the map's settings from the configuration at each call and keeps no copy of them.
 */
#include "Platform/MapKit/MapSettings.h"

#include <cmath>
#include <cstdlib>

#include "Platform/Foundation/Configuration.h"

namespace quenta::MapSettings {

std::optional<std::string> placesURL() {
    // Trailing slashes go because lookupURL() appends a path that begins with one.
    auto url = Configuration::value(Configuration::kPlacesURL);
    while (url && !url->empty() && url->back() == '/') url->pop_back();
    return url;
}

std::string placesKey() { return Configuration::value(Configuration::kPlacesKey).value_or(""); }

std::string webMapHost() { return Configuration::value(Configuration::kWebMapHost).value_or(""); }

std::optional<std::string> tileURLTemplate() { return Configuration::value(Configuration::kMapTiles); }

// The whole text must be two numbers joined by a comma: "31.2,121.5" is read, while "31.2" or
// "31.2,121.5x" gives none. strtod skips blanks before a number, so "31.2, 121.5" is read too.
std::optional<CLLocationCoordinate2D> configuredPosition() {
    const auto text = Configuration::value(Configuration::kPosition);
    if (!text) return std::nullopt;
    const char* start = text->c_str();
    char* end = nullptr;
    const double latitude = std::strtod(start, &end);
    if (end == start || *end != ',') return std::nullopt;
    start = end + 1;
    const double longitude = std::strtod(start, &end);
    if (end == start || *end != '\0') return std::nullopt;
    // strtod also accepts "nan", which would pass both range comparisons, hence the isfinite
    // checks.
    if (!std::isfinite(latitude) || !std::isfinite(longitude) || std::abs(latitude) > 90 || std::abs(longitude) > 180) {
        return std::nullopt;
    }
    return CLLocationCoordinate2D{latitude, longitude};
}

}  // namespace quenta::MapSettings
