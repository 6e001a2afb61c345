/*
 * Starts a ServiceWebSite on a loopback port and asks it over HTTP for its pages, survey, payment
 * report, place search and reverse geocoding. Tests check the reply and often also what the site
 * recorded, through requests() and surveyAnswers(). GoogleTest builds the fixture anew for each
 * test, so neither records nor scripted failures pass from one test to another. JSON answers
 * mostly go through getJson, which expects status 200; tests that expect another status use the
 * client directly.
 */
#include "tools/local-service/ServiceWebSite.h"

#include <algorithm>

#include <gtest/gtest.h>
#include <httplib.h>
#include <nlohmann/json.hpp>

#include "Platform/Foundation/Base64.h"

namespace quenta::service {
namespace {

class ServiceWebSiteTest : public ::testing::Test {
protected:
    ServiceWebSiteTest() : client("127.0.0.1", site.start()) {}

    // Uses EXPECT because ASSERT cannot return from a function with a result. Without a reply it
    // returns null JSON, on which a caller's at() throws; a body that is not JSON makes parse
    // throw.
    nlohmann::json getJson(const std::string& target) {
        const auto result = client.Get(target);
        EXPECT_TRUE(result) << target;
        if (!result) return {};
        EXPECT_EQ(result->status, 200) << target;
        return nlohmann::json::parse(result->body);
    }
    // Keeps the order of the answer, so the first name is the nearest place when the search ranks
    // by distance.
    static std::vector<std::string> names(const nlohmann::json& answer) {
        std::vector<std::string> out;
        for (const auto& place : answer.at("results")) out.push_back(place.at("name"));
        return out;
    }

    // The site must be declared before the client: members are built in this order, and the
    // client's initializer calls site.start() for its port. They are destroyed in reverse, the
    // client first.
    ServiceWebSite site{"test-key"};
    httplib::Client client;
};

TEST_F(ServiceWebSiteTest, ServesTheServicePagesAsUtf8HtmlWithTheirTitles) {
    // `title` is any text the page must hold, not just a title element: the advertisement and
    // organisation rows look for the id from their own address. It stays empty for the 404 row,
    // whose body is not checked.
    const struct {
        std::string target;
        int status;
        std::string title;
    } cases[] = {
        {"/page/about/contract.jsp", 200, "<title>服务条款</title>"},
        {"/page/about/privacy.jsp", 200, "<title>隐私政策</title>"},
        {"/mobileclient/static/getFile.do?name=iphoneHelp", 200, "<title>帮助</title>"},
        {"/mobileclient/static/getFile.do?name=orgFunHelp", 200, "<title>组织功能帮助</title>"},
        {"/mobileclient/static/getFile.do?name=other", 404, ""},
        {"/b/requestAd?adId=7&loginName=13800000000", 200, "广告 7"},
        {"/page/org/42", 200, "组织 42"},
        {"/page/seehvqun", 200, "<title>了解Quenta群</title>"},
    };
    for (const auto& c : cases) {
        const auto result = client.Get(c.target);
        ASSERT_TRUE(result) << c.target;
        EXPECT_EQ(result->status, c.status) << c.target;
        if (c.status != 200) continue;
        EXPECT_EQ(result->get_header_value("Content-Type"), "text/html; charset=UTF-8") << c.target;
        EXPECT_NE(result->body.find("<meta charset=\"UTF-8\">"), std::string::npos) << c.target;
        EXPECT_NE(result->body.find(c.title), std::string::npos) << c.target;
    }
    // The refused page is recorded too, so the count equals the number of rows. Index 5 below is
    // the requestAd row; a row added above it shifts that index.
    EXPECT_EQ(site.requests().size(), std::size(cases));
    EXPECT_EQ(site.requests()[5].params.at("adId"), "7");
}

TEST_F(ServiceWebSiteTest, TheSurveyPagePostsItsAnswerBackAndTheAnswerIsRecorded) {
    // The survey's parameters travel as one Base64 path segment. The id holds angle brackets so
    // that the form must show it escaped.
    const std::string query = Base64::encode("type=1&surveyId=<9>&loginName=13800000000&sId=s-1");
    const auto form = client.Get("/m/activity/mobileJoin/" + query);
    ASSERT_TRUE(form);
    EXPECT_EQ(form->status, 200);
    EXPECT_NE(form->body.find("<form method=\"post\">"), std::string::npos);
    EXPECT_NE(form->body.find("调查问卷 &lt;9&gt;"), std::string::npos) << "what the query brings is escaped";

    const auto posted = client.Post("/m/activity/mobileJoin/" + query, httplib::Params{{"answer", "都很好 & 谢谢"}});
    ASSERT_TRUE(posted);
    EXPECT_EQ(posted->status, 200);
    EXPECT_NE(posted->body.find("提交成功"), std::string::npos);
    ASSERT_EQ(site.surveyAnswers().size(), 1u);
    // The query is recorded as it came, still in Base64, while the answer is recorded with its
    // form encoding undone.
    EXPECT_EQ(site.surveyAnswers()[0].query, query);
    EXPECT_EQ(site.surveyAnswers()[0].answer, "都很好 & 谢谢");

    // The first segment has characters outside the Base64 alphabet; the second decodes well but
    // has no surveyId. Both must give 400.
    for (const std::string& bad : std::vector<std::string>{"not-base64!", Base64::encode("type=1&loginName=1")}) {
        const auto refused = client.Post("/m/activity/mobileJoin/" + bad, httplib::Params{{"answer", "x"}});
        ASSERT_TRUE(refused);
        EXPECT_EQ(refused->status, 400) << bad;
    }
    EXPECT_EQ(site.surveyAnswers().size(), 1u) << "an answer without a survey is not recorded";
}

TEST_F(ServiceWebSiteTest, ThePaymentReportIsRecordedAndAnswered) {
    // The value of "data" is a string that itself holds JSON, hence the escaped quotes; the site
    // must return it without unpacking it.
    site.setPaymentReply(R"({"data":"{\"payMoney\":1234}"})");
    // The plus is sent as %2B because a bare plus in a query is commonly read as a space.
    EXPECT_EQ(getJson("/b/notifypayresult?data=abc%2Bdef"), nlohmann::json::parse(R"({"data":"{\"payMoney\":1234}"})"));
    EXPECT_EQ(site.requests().back().params.at("data"), "abc+def");
    const auto missing = client.Get("/b/notifypayresult");
    ASSERT_TRUE(missing);
    EXPECT_EQ(missing->status, 400);
}

TEST_F(ServiceWebSiteTest, PlacesAreFoundByKeywordNearestFirstAndPagedByToken) {
    // Near the Forbidden City: every place, nearest first, in pages.
    auto answer = getJson("/maps/api/place/search/json?location=39.916345,116.397155&rankby=distance&key=test-key");
    EXPECT_EQ(answer.at("status"), "OK");
    ASSERT_EQ(answer.at("results").size(), NearbyPlaces::kPageSize);
    EXPECT_EQ(names(answer)[0], "故宫博物院");
    std::vector<std::string> all = names(answer);
    // Each further page is asked for by token and key alone, without position or ranking, and the
    // last page is the one with no token. The token is encoded because it may hold characters that
    // have a meaning in a query.
    while (answer.contains("next_page_token")) {
        const std::string token = answer.at("next_page_token");
        answer = getJson("/maps/api/place/search/json?pagetoken=" + httplib::detail::encode_query_param(token) +
                         "&key=test-key");
        EXPECT_EQ(answer.at("status"), "OK");
        for (const auto& name : names(answer)) all.push_back(name);
    }
    // std::unique compares neighbours only, so equal names must first be sorted together. It does
    // not shrink the vector, so the size checked below still counts every name received.
    std::sort(all.begin(), all.end());
    EXPECT_EQ(std::unique(all.begin(), all.end()), all.end()) << "no place twice";
    EXPECT_EQ(all.size(), NearbyPlaces().places().size()) << "every place";
    EXPECT_EQ(getJson("/maps/api/place/search/json?pagetoken=unknown&key=test-key").at("status"), "INVALID_REQUEST");

    // A keyword holding "&" arrives whole when it is encoded.
    answer = getJson("/maps/api/place/search/json?keyword=A%26B&location=39.9,116.4&key=test-key");
    EXPECT_EQ(names(answer), std::vector<std::string>{"A&B 咖啡"});
    EXPECT_EQ(site.requests().back().params.at("keyword"), "A&B");
    // A search that finds nothing is still HTTP 200, as getJson checks; only the status field
    // tells it apart.
    EXPECT_EQ(getJson("/maps/api/place/search/json?keyword=%E6%B2%A1%E6%9C%89&location=39.9,116.4&key=test-key").at("status"),
              "ZERO_RESULTS");
}

TEST_F(ServiceWebSiteTest, PlacesRefuseAWrongKeyOrPositionAndReverseGeocodingNamesTheNearestPlace) {
    // A wrong key and a malformed position are also refused with HTTP 200 and a status in the
    // body.
    EXPECT_EQ(getJson("/maps/api/place/search/json?location=39.9,116.4&key=wrong").at("status"), "REQUEST_DENIED");
    EXPECT_EQ(getJson("/maps/api/place/search/json?location=north&key=test-key").at("status"), "INVALID_REQUEST");
    const auto place = getJson("/maps/api/geocode/json?latlng=39.9087,116.3975&key=test-key");
    EXPECT_EQ(place.at("status"), "OK");
    EXPECT_EQ(place.at("results")[0].at("name"), "天安门");
    EXPECT_EQ(place.at("results")[0].at("formatted_address"), "北京市东城区长安街");
    // The whole object is compared, so an address without a house number must leave out
    // subThoroughfare rather than send it empty.
    EXPECT_EQ(place.at("results")[0].at("placemark"),
              (nlohmann::json{{"country", "中国"}, {"administrativeArea", "北京市"}, {"locality", "北京市"},
                              {"subLocality", "东城区"}, {"thoroughfare", "长安街"}}));
    // Here the address has a number, and the street and "4号" must arrive as separate fields.
    const auto numbered = getJson("/maps/api/geocode/json?latlng=39.91634,116.39715&key=test-key");
    EXPECT_EQ(numbered.at("results")[0].at("placemark").at("thoroughfare"), "景山前街");
    EXPECT_EQ(numbered.at("results")[0].at("placemark").at("subThoroughfare"), "4号");

    // The label before the "@" decodes to text with a <b> tag, which the page must show as text,
    // not as markup.
    const auto map = client.Get("/maps?q=%3Cb%3E%E4%B8%9C%E9%97%A8@39.902477,116.427002");
    ASSERT_TRUE(map);
    EXPECT_NE(map->body.find("&lt;b&gt;东门@39.902477,116.427002"), std::string::npos) << "the label shown escaped";
}

TEST_F(ServiceWebSiteTest, ScriptedFailuresAnswerTheirStatusThenTheSiteServesAgain) {
    // The failure is set for the path without its query and lasts two requests: the same request
    // gets 500, 500, then 200.
    site.failNext("/maps/api/geocode/json", 500, 2);
    for (int status : {500, 500, 200}) {
        const auto result = client.Get("/maps/api/geocode/json?latlng=39.9,116.4&key=test-key");
        ASSERT_TRUE(result);
        EXPECT_EQ(result->status, status);
    }
}

}  // namespace
}  // namespace quenta::service
