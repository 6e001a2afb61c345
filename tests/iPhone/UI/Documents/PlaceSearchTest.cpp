/*
 * Checks the text side of the place search without a network or a screen: the request addresses,
 * the location token, the web map link and the reading of an answer. Addresses are compared
 * literally, so the order of parameters and the escaping are part of what is fixed here. The
 * fixture supplies the configuration from which the addresses are built.
 */
#include "iPhone/UI/Documents/PlaceSearch.h"

#include <cstdlib>

#include <gtest/gtest.h>

#include "Platform/Foundation/Configuration.h"
#include "Platform/MapKit/MKPointAnnotation.h"

namespace quenta {
namespace {

class PlaceSearchTest : public ::testing::Test {
protected:
    // The values are chosen to be awkward: the base address ends in a slash, which must not be
    // doubled before the path, and the key has a plus, which must go out as %2B.
    PlaceSearchTest() {
        ::setenv(Configuration::kPlacesURL, "http://places.test/", 1);
        ::setenv(Configuration::kPlacesKey, "k+y", 1);
        ::setenv(Configuration::kWebMapHost, "map.test", 1);
    }
    ~PlaceSearchTest() override {
        ::unsetenv(Configuration::kPlacesURL);
        ::unsetenv(Configuration::kPlacesKey);
        ::unsetenv(Configuration::kWebMapHost);
    }
};

TEST_F(PlaceSearchTest, RequestsNameTheirParametersInOrderWithEveryValueEscaped) {
    const CLLocationCoordinate2D at{39.9087, 116.3975};
    const std::string nearby = PlaceSearch::nearbyURL(at);
    const std::string head = "http://places.test/maps/api/place/search/json?location=39.908700%2C116.397500"
                             "&rankby=distance&language=zh_CN&types=accounting%7Cairport%7C";
    // Only the two ends of the long address and one stretch of its middle are compared, so the
    // list of types need not be repeated here.
    EXPECT_EQ(nearby.substr(0, head.size()), head);
    const std::string tail = "%7Cveterinary_care%7Czoo&sensor=true&key=k%2By";
    EXPECT_EQ(nearby.substr(nearby.size() - tail.size()), tail);
    // These three are not in alphabetical order, so sorting the list would break this line.
    EXPECT_NE(nearby.find("beauty_salon%7Cestablishment%7Cbicycle_store"), std::string::npos);
    size_t bars = 0;
    for (size_t found = nearby.find("%7C"); found != std::string::npos; found = nearby.find("%7C", found + 1)) ++bars;
    // Bars stand between types and not after the last, so 95 of them separate 96 types.
    EXPECT_EQ(bars, 95u) << "96 types";

    // A keyword or a token with "&", "=" or "+" stays one value.
    EXPECT_EQ(PlaceSearch::keywordURL("A&B 咖啡", at),
              "http://places.test/maps/api/place/search/json?keyword=A%26B%20%E5%92%96%E5%95%A1"
              "&location=39.908700%2C116.397500&rankby=distance&language=zh_CN&sensor=true&key=k%2By");
    EXPECT_EQ(PlaceSearch::nextPageURL("page+1/=&"),
              "http://places.test/maps/api/place/search/json?pagetoken=page%2B1%2F%3D%26"
              "&radius=1000&language=zh_CN&sensor=true&key=k%2By");
}

// The last case shows the rounding: 0.0000004 becomes 0.000000, while -0.0000006 becomes
// -0.000001. An empty label is allowed and leaves nothing before the bar or the "@".
TEST_F(PlaceSearchTest, TokensAndWebMapLinksCarrySixDecimals) {
    struct Case {
        std::string label;
        CLLocationCoordinate2D at;
        std::string token;
        std::string link;
    };
    const Case cases[] = {
        {"北京站", {39.902477, 116.427002}, "{北京站|39.902477,116.427002}",
         "http://map.test/maps?q=%E5%8C%97%E4%BA%AC%E7%AB%99@39.902477,116.427002"},
        {"East Gate 1", {-33.5, 151}, "{East Gate 1|-33.500000,151.000000}",
         "http://map.test/maps?q=East%20Gate%201@-33.500000,151.000000"},
        {"", {0.0000004, -0.0000006}, "{|0.000000,-0.000001}", "http://map.test/maps?q=@0.000000,-0.000001"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(PlaceSearch::locationToken(c.label, c.at), c.token);
        EXPECT_EQ(PlaceSearch::webMapURL(c.label, c.at), c.link);
    }
}

TEST_F(PlaceSearchTest, OnlyAnOKAnswerGivesPlacesAndAPlaceNeedsItsPosition) {
    EXPECT_FALSE(PlaceSearch::readAnswer(R"({"status":"ZERO_RESULTS","results":[]})"));
    EXPECT_FALSE(PlaceSearch::readAnswer("<html>"));
    // Valid JSON whose top level is an array must be refused too, not searched for a status.
    EXPECT_FALSE(PlaceSearch::readAnswer(R"(["OK"])"));
    // Of four entries two survive: one has no geometry and one gives its latitude as the string
    // "39", which is not converted. A bad entry drops out alone, and the order of the others is
    // kept.
    const auto answer = PlaceSearch::readAnswer(R"({"status":"OK","next_page_token":"t2","results":[
        {"name":"甲","vicinity":"一路","geometry":{"location":{"lat":39.5,"lng":116.25}}},
        {"name":"无位置","vicinity":"二路"},
        {"name":"坏位置","geometry":{"location":{"lat":"39","lng":116}}},
        {"name":"乙","geometry":{"location":{"lat":-1,"lng":2}}}]})");
    ASSERT_TRUE(answer);
    ASSERT_EQ(answer->places.size(), 2u);
    EXPECT_EQ(answer->places[0]->title(), "甲");
    EXPECT_EQ(answer->places[0]->subtitle(), "一路");
    EXPECT_DOUBLE_EQ(answer->places[0]->coordinate().longitude, 116.25);
    EXPECT_EQ(answer->places[1]->title(), "乙");
    EXPECT_EQ(answer->places[1]->subtitle(), "");
    EXPECT_EQ(answer->nextPageToken, "t2");
    // Also covers an OK answer without a results list: it is still an answer, and the absent token
    // means that no page follows.
    EXPECT_FALSE(PlaceSearch::readAnswer(R"({"status":"OK"})")->nextPageToken);
}

}  // namespace
}  // namespace quenta
