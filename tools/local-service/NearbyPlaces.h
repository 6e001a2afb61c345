#pragma once

#include <cstddef>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace quenta::service {

// The places provider's stand-in: a small built-in list of places with coordinates, searched near a
// position, nearest first, a page at a time; a further page is asked for by the token of the page
// before it. Safe to call from several threads.
class NearbyPlaces {
public:
    struct Place {
        std::string name;
        std::string vicinity;
        double latitude = 0;
        double longitude = 0;
    };
    static constexpr size_t kPageSize = 4;

    NearbyPlaces();

    // The first page of places whose name or vicinity holds the keyword ("" or none: every place),
    // nearest to the position first: {"status", "results", ["next_page_token"]}. "ZERO_RESULTS"
    // when nothing matches.
    nlohmann::json search(double latitude, double longitude, const std::string& keyword);
    // The page a token names; "INVALID_REQUEST" for an unknown token.
    nlohmann::json page(const std::string& token);
    // The place nearest to the position, as a geocoding answer: {"status", "results": [{"name",
    // "formatted_address", "geometry", "placemark"}]}, the placemark naming "country",
    // "administrativeArea", "locality", "subLocality", "thoroughfare" and "subThoroughfare".
    nlohmann::json reverse(double latitude, double longitude) const;

    const std::vector<Place>& places() const { return places_; }

private:
    // The first page of the found places; the rest wait under a new token.
    nlohmann::json pageOf(std::vector<Place> found);

    std::vector<Place> places_;
    std::mutex mutex_;
    std::map<std::string, std::vector<Place>> pending_;  // token -> the rest of a search
    size_t nextToken_ = 1;
};

}  // namespace quenta::service
