/*
 * Builds the addresses of the place searches, turns their JSON answers into map annotations, and
 * writes a place as a message token or a web map address. The three search functions differ only
 * in their parameters; one shared builder escapes the values and appends the key. The page token
 * that readAnswer extracts goes back into nextPageURL to continue the same search. No state is
 * kept between calls, and a body that cannot be used is reported as an empty optional.
 */
#include "iPhone/UI/Documents/PlaceSearch.h"

#include <cstdio>

#include <nlohmann/json.hpp>

#include "Platform/Foundation/PercentEscapes.h"
#include "Platform/MapKit/MKPointAnnotation.h"
#include "Platform/MapKit/MapSettings.h"

namespace quenta::PlaceSearch {
namespace {

constexpr const char* kSearchPath = "/maps/api/place/search/json";
// One single value: the compiler joins the pieces, so each line but the last has to end with its
// own "|", or two types would run together.
constexpr const char* kPlaceTypes =
    "accounting|airport|amusement_park|aquarium|art_gallery|atm|bakery|bank|bar|beauty_salon|establishment|"
    "bicycle_store|book_store|bowling_alley|bus_station|cafe|campground|car_dealer|car_rental|car_repair|car_wash|"
    "casino|cemetery|church|city_hall|clothing_store|convenience_store|courthouse|dentist|department_store|doctor|"
    "electrician|electronics_store|embassy|finance|fire_station|florist|food|funeral_home|furniture_store|"
    "gas_station|general_contractor|grocery_or_supermarket|gym|hair_care|hardware_store|health|hindu_temple|"
    "home_goods_store|hospital|insurance_agency|jewelry_store|laundry|lawyer|library|liquor_store|"
    "local_government_office|locksmith|lodging|meal_delivery|meal_takeaway|mosque|movie_rental|movie_theater|"
    "moving_company|museum|night_club|painter|park|parking|pet_store|pharmacy|physiotherapist|place_of_worship|"
    "plumber|police|post_office|real_estate_agency|restaurant|roofing_contractor|rv_park|school|shoe_store|"
    "shopping_mall|spa|stadium|storage|store|subway_station|synagogue|taxi_stand|train_station|travel_agency|"
    "university|veterinary_care|zoo";

// Latitude first, six decimals each: 39.9 and 116.4 become "39.900000,116.400000".
std::string position(CLLocationCoordinate2D coordinate) {
    char text[64];
    std::snprintf(text, sizeof text, "%f,%f", coordinate.latitude, coordinate.longitude);
    return text;
}

// The search address with its parameters in order, each value escaped, the key last.
std::string searchURL(const std::vector<std::pair<std::string, std::string>>& parameters) {
    std::string url = MapSettings::placesURL().value_or("") + kSearchPath;
    char separator = '?';
    for (const auto& [name, value] : parameters) {
        url += separator + name + "=" + PercentEscapes::escapeQueryValue(value);
        separator = '&';
    }
    return url + "&key=" + PercentEscapes::escapeQueryValue(MapSettings::placesKey());
}

// Returns an optional so that a missing value stays distinct from 0, which is a valid coordinate.
// The type is checked first because get would throw on a string; whole numbers are accepted too.
std::optional<double> number(const nlohmann::json& object, const char* name) {
    const auto found = object.find(name);
    if (found == object.end() || !found->is_number()) return std::nullopt;
    return found->get<double>();
}

// A missing field and one of another type both read as empty text, so callers need no separate
// check.
std::string text(const nlohmann::json& object, const char* name) {
    const auto found = object.find(name);
    return found != object.end() && found->is_string() ? found->get<std::string>() : std::string();
}

}  // namespace

std::string nearbyURL(CLLocationCoordinate2D coordinate) {
    return searchURL({{"location", position(coordinate)}, {"rankby", "distance"}, {"language", "zh_CN"},
                      {"types", kPlaceTypes}, {"sensor", "true"}});
}

std::string keywordURL(const std::string& keyword, CLLocationCoordinate2D at) {
    return searchURL({{"keyword", keyword}, {"location", position(at)}, {"rankby", "distance"}, {"language", "zh_CN"},
                      {"sensor", "true"}});
}

std::string nextPageURL(const std::string& pageToken) {
    return searchURL({{"pagetoken", pageToken}, {"radius", "1000"}, {"language", "zh_CN"}, {"sensor", "true"}});
}

std::optional<Answer> readAnswer(const std::string& body) {
    // With exceptions turned off, a malformed body yields a discarded value, which fails the
    // is_object test below.
    const auto json = nlohmann::json::parse(body, nullptr, false);
    if (!json.is_object() || text(json, "status") != "OK") return std::nullopt;
    Answer answer;
    const auto results = json.find("results");
    if (results != json.end() && results->is_array()) {
        for (const auto& result : *results) {
            if (!result.is_object()) continue;
            // A place without a position cannot be shown or sent.
            const auto geometry = result.find("geometry");
            // The check for "location" has to precede at, which throws on a missing key.
            if (geometry == result.end() || !geometry->is_object() || !geometry->contains("location")) continue;
            const auto& location = geometry->at("location");
            if (!location.is_object()) continue;
            const auto latitude = number(location, "lat");
            const auto longitude = number(location, "lng");
            if (!latitude || !longitude) continue;
            auto place = std::make_shared<MKPointAnnotation>();
            place->setCoordinate({*latitude, *longitude});
            place->setTitle(text(result, "name"));
            // A result without "vicinity" gets an empty subtitle, not a missing one.
            place->setSubtitle(text(result, "vicinity"));
            answer.places.push_back(std::move(place));
        }
    }
    const std::string token = text(json, "next_page_token");
    // An empty token counts as none, because a present token makes the list ask for another page.
    if (!token.empty()) answer.nextPageToken = token;
    return answer;
}

// The label "Cafe" at 39.9, 116.4 becomes "{Cafe|39.900000,116.400000}".
std::string locationToken(const std::string& label, CLLocationCoordinate2D coordinate) {
    return "{" + label + "|" + position(coordinate) + "}";
}

std::string webMapURL(const std::string& label, CLLocationCoordinate2D coordinate) {
    char at[64];
    std::snprintf(at, sizeof at, "@%f,%f", coordinate.latitude, coordinate.longitude);
    // Only the label is escaped; the "@latitude,longitude" part is appended as it stands and
    // closes the query.
    return "http://" + MapSettings::webMapHost() + "/maps?q=" + PercentEscapes::escapeQueryValue(label) + at;
}

}  // namespace quenta::PlaceSearch
