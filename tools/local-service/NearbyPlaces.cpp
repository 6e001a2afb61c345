/*
 * Answers position queries from a fixed list in memory, as JSON with a status and results. A
 * search filters the list, sorts the matches by distance and hands them to a pager, which turns
 * the first few into JSON and stores the others under a fresh token; asking with that token runs
 * the same pager on what was stored. The list does not change after construction and is read
 * without the mutex, which guards the stored remainders and the token counter.
 */
#include "tools/local-service/NearbyPlaces.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include <nlohmann/json.hpp>

namespace quenta::service {
namespace {

// Good only for ranking: the result is in squared degrees, and no root is taken because the order
// stays the same. A degree of longitude shrinks by the cosine of the latitude: at 60 that is 0.5,
// so 2 degrees east count as 1 degree north.
double squaredDistance(const NearbyPlaces::Place& place, double latitude, double longitude) {
    const double north = place.latitude - latitude;
    const double east = (place.longitude - longitude) * std::cos(latitude * M_PI / 180);
    return north * north + east * east;
}

nlohmann::json placeJson(const NearbyPlaces::Place& place) {
    return {{"name", place.name},
            {"vicinity", place.vicinity},
            {"geometry", {{"location", {{"lat", place.latitude}, {"lng", place.longitude}}}}}};
}

// The parts of a vicinity written "<city>市<district>区<street>[<number>号]", as a placemark.
nlohmann::json placemarkOf(const std::string& vicinity) {
    const std::string city = "市";
    const std::string district = "区";
    nlohmann::json placemark{{"country", "中国"}};
    // With "北京市西城区西长安街2号" this gives 北京市 twice, then 西城区, 西长安街 and 2号. A text without 市 or 区
    // yields just the parts found before the search failed.
    size_t at = vicinity.find(city);
    if (at == std::string::npos) return placemark;
    at += city.size();
    placemark["administrativeArea"] = vicinity.substr(0, at);
    placemark["locality"] = vicinity.substr(0, at);
    const size_t districtEnd = vicinity.find(district, at);
    if (districtEnd == std::string::npos) return placemark;
    placemark["subLocality"] = vicinity.substr(at, districtEnd + district.size() - at);
    std::string street = vicinity.substr(districtEnd + district.size());
    const std::string number = "号";
    if (street.size() > number.size() && street.compare(street.size() - number.size(), number.size(), number) == 0) {
        // Steps back over the digits before the final 号, so "毛家湾胡同甲13号" splits into 毛家湾胡同甲 and
        // 13号. The cast matters because isdigit is undefined for negative values, which the bytes
        // of Chinese text can have as plain char.
        size_t digits = street.size() - number.size();
        while (digits > 0 && std::isdigit(static_cast<unsigned char>(street[digits - 1]))) --digits;
        placemark["subThoroughfare"] = street.substr(digits);
        street.resize(digits);
    }
    if (!street.empty()) placemark["thoroughfare"] = street;
    return placemark;
}

}  // namespace

NearbyPlaces::NearbyPlaces()
    : places_{{"天安门", "北京市东城区长安街", 39.908722, 116.397499},
              {"故宫博物院", "北京市东城区景山前街4号", 39.916345, 116.397155},
              {"王府井书店", "北京市东城区王府井大街218号", 39.914090, 116.410880},
              {"北京站", "北京市东城区毛家湾胡同甲13号", 39.902477, 116.427002},
              {"国家大剧院", "北京市西城区西长安街2号", 39.904510, 116.389520},
              {"中关村软件园", "北京市海淀区东北旺西路8号", 40.042580, 116.292540},
              {"清华大学", "北京市海淀区双清路30号", 39.999667, 116.326444},
              {"鸟巢 国家体育场", "北京市朝阳区国家体育场南路1号", 39.992970, 116.397240},
              {"三里屯太古里", "北京市朝阳区三里屯路19号", 39.933380, 116.454620},
              {"望京SOHO", "北京市朝阳区阜通东大街", 39.996010, 116.480630},
              {"A&B 咖啡", "北京市东城区王府井大街1号", 39.909900, 116.411200}} {}

nlohmann::json NearbyPlaces::search(double latitude, double longitude, const std::string& keyword) {
    std::vector<Place> found;
    for (const auto& place : places_) {
        if (keyword.empty() || place.name.find(keyword) != std::string::npos ||
            place.vicinity.find(keyword) != std::string::npos) {
            found.push_back(place);
        }
    }
    // Stable, so places at the same distance keep their order in the list.
    std::stable_sort(found.begin(), found.end(), [&](const Place& a, const Place& b) {
        return squaredDistance(a, latitude, longitude) < squaredDistance(b, latitude, longitude);
    });
    if (found.empty()) return {{"status", "ZERO_RESULTS"}, {"results", nlohmann::json::array()}};
    std::lock_guard lock(mutex_);
    return pageOf(std::move(found));
}

nlohmann::json NearbyPlaces::page(const std::string& token) {
    std::lock_guard lock(mutex_);
    const auto pending = pending_.find(token);
    if (pending == pending_.end()) return {{"status", "INVALID_REQUEST"}, {"results", nlohmann::json::array()}};
    // Moved out before the erase destroys it. A token therefore works once; asking with it again
    // gives "INVALID_REQUEST".
    auto rest = std::move(pending->second);
    pending_.erase(pending);
    return pageOf(std::move(rest));
}

// The caller holds mutex_, which this must not lock again. An empty keyword finds all 11 places,
// so the answers carry 4, 4 and 3, and the last has no token.
nlohmann::json NearbyPlaces::pageOf(std::vector<Place> found) {
    nlohmann::json results = nlohmann::json::array();
    const size_t end = std::min(found.size(), kPageSize);
    for (size_t at = 0; at < end; ++at) results.push_back(placeJson(found[at]));
    nlohmann::json answer{{"status", "OK"}, {"results", results}};
    if (end < found.size()) {
        // Tokens carry characters a URL must escape, as real ones may.
        const std::string token = "page+" + std::to_string(nextToken_++) + "/=&";
        pending_[token] = std::vector<Place>(found.begin() + static_cast<std::ptrdiff_t>(end), found.end());
        answer["next_page_token"] = token;
    }
    return answer;
}

nlohmann::json NearbyPlaces::reverse(double latitude, double longitude) const {
    // The constructor fills the list, so there is a nearest place to dereference.
    const auto nearest = std::min_element(places_.begin(), places_.end(), [&](const Place& a, const Place& b) {
        return squaredDistance(a, latitude, longitude) < squaredDistance(b, latitude, longitude);
    });
    nlohmann::json result = placeJson(*nearest);
    result["formatted_address"] = nearest->vicinity;
    result["placemark"] = placemarkOf(nearest->vicinity);
    return {{"status", "OK"}, {"results", nlohmann::json::array({result})}};
}

}  // namespace quenta::service
