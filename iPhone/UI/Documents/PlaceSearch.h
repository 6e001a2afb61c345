#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Platform/MapKit/MapGeometry.h"

namespace quenta {

class MKPointAnnotation;

// The requests of the places provider, the places of its answers, and the texts a place becomes.
// Every parameter value is escaped on its own, so a keyword or a page token cannot end its
// parameter or add others.
namespace PlaceSearch {

// Places around a coordinate, of the types the map lists.
std::string nearbyURL(CLLocationCoordinate2D coordinate);
// Places near the position whose name holds the keyword.
std::string keywordURL(const std::string& keyword, CLLocationCoordinate2D position);
// The page an answer's "next_page_token" names.
std::string nextPageURL(const std::string& pageToken);

struct Answer {
    // Places in the answer's order: "name" as title, "vicinity" as subtitle.
    std::vector<std::shared_ptr<MKPointAnnotation>> places;
    std::optional<std::string> nextPageToken;
};
// The answer of a body whose "status" is "OK"; none otherwise (not JSON, another status).
std::optional<Answer> readAnswer(const std::string& body);

// The location token "{label|latitude,longitude}", six decimals each.
std::string locationToken(const std::string& label, CLLocationCoordinate2D coordinate);
// The public web map's page of a labelled place.
std::string webMapURL(const std::string& label, CLLocationCoordinate2D coordinate);

}  // namespace PlaceSearch

}  // namespace quenta
