/*
 * Drives the map screen in its two modes, a picker that hands a location token to a composing
 * screen and a viewer that shows one given place. A local web site plays the places service, and
 * the tests count its requests to see which lookups and searches were really sent. Most paths
 * start from the pin's callout: its right button confirms or opens the web map, its left one
 * searches nearby, and a search pushes a list screen. Environment variables carry the service
 * address, so they must be set before a request and stay set until background work has ended.
 */
#include "iPhone/UI/Documents/MapViewController.h"

#include <cstdlib>

#include <gtest/gtest.h>

#include "Platform/Foundation/Configuration.h"
#include "Platform/MapKit/CLLocationManager.h"
#include "Platform/MapKit/MKAnnotationView.h"
#include "Platform/MapKit/MKCalloutView.h"
#include "Platform/MapKit/MKMapView.h"
#include "Platform/MapKit/MKPointAnnotation.h"
#include "Platform/MapKit/MKReverseGeocoder.h"
#include "Platform/Net/HTTPGetRequest.h"
#include "Platform/Net/NetworkActivityIndicator.h"
#include "Platform/UIKit/UIActivityIndicatorView.h"
#include "Platform/UIKit/UIAlertView.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UINavigationController.h"
#include "Platform/UIKit/UISearchBar.h"
#include "Platform/UIKit/UITableView.h"
#include "Platform/UIKit/UIToastView.h"
#include "Platform/UIKit/UIWindow.h"
#include "iPhone/UI/CustomUIkit/HVWaitingView.h"
#include "iPhone/UI/Documents/MapCalloutParts.h"
#include "iPhone/UI/Documents/MapCategoryPanel.h"
#include "iPhone/UI/Documents/PointOfInterestDetailViewController.h"
#include "tests/support/ScreenTest.h"
#include "tests/support/TinyHTTPServer.h"
#include "tools/local-service/ServiceWebSite.h"

namespace quenta {
namespace {

using namespace std::chrono_literals;

constexpr CLLocationCoordinate2D kTiananmen{39.908722, 116.397499};
constexpr CLLocationCoordinate2D kBeijingStation{39.902477, 116.427002};

// A composing screen that keeps the tokens it is given.
class Composer : public UIViewController, public MapViewControllerDelegate {
public:
    void insertMsgText(const std::string& text) override { tokens.push_back(text); }
    std::vector<std::string> tokens;
};

// Holds the service, the window and a navigation stack whose root is the composer. Tests push a
// map on top and wait with the helpers, which run the loop instead of sleeping.
class MapViewControllerTest : public test::ScreenTest {
protected:
    MapViewControllerTest() {
        // Starting the site yields its port, so the address can be set only now. The key set below
        // matches the one the site was built with.
        setPlacesURL("http://127.0.0.1:" + std::to_string(site.start()));
        ::setenv(Configuration::kPlacesKey, "test-key", 1);
        ::setenv(Configuration::kWebMapHost, "map.test", 1);
        // The position is reported before a map exists, so a picker finds it at its first run of
        // the loop. A test that wants no fix must overwrite it before it opens the picker.
        CLLocationManager::reportLocation(kTiananmen);
        window->setRootViewController(navigation);
        window->makeKeyAndVisible();
    }
    // The order matters: the screens go first, then the work they started is drained, and only
    // then does the configuration vanish. Unsetting it earlier could leave a running task without
    // its address or key.
    ~MapViewControllerTest() override {
        navigation->popToRootViewControllerAnimated(false);
        settleBackgroundWork();
        ::unsetenv(Configuration::kPlacesURL);
        ::unsetenv(Configuration::kPlacesKey);
        ::unsetenv(Configuration::kWebMapHost);
        // The indicator is static state, so it is reset here to keep one test's requests from
        // showing in the next.
        NetworkActivityIndicator::setVisible(false);
    }
    static void setPlacesURL(const std::string& url) { ::setenv(Configuration::kPlacesURL, url.c_str(), 1); }

    // Pushes without animation and runs the pending work once, so the map is on top and has its
    // fix on return. The address lookup may still be running; callers that need its answer use
    // waitForLookup or pickerWithAddress.
    std::shared_ptr<MapViewController> openPicker() {
        auto map = MapViewController::initWithDelegate(std::static_pointer_cast<MapViewControllerDelegate>(composer));
        map->setHidesBottomBarWhenPushed(true);
        navigation->pushViewController(map, false);
        loop().runPending();  // the first position fix
        return map;
    }
    // The picker after its first lookup: the map stands on the user's position.
    std::shared_ptr<MapViewController> pickerWithAddress() {
        auto map = openPicker();
        EXPECT_TRUE(map->centerAnnotation());
        waitForLookup(*map);
        advance(1s);  // the centre callout opens
        return map;
    }
    // A map without a geocoder counts as finished. After a failed lookup this also returns, since
    // a waiting repetition is not a running query; lookupRetryPending tells the two apart.
    void waitForLookup(const MapViewController& map) {
        ASSERT_TRUE(loop().runUntil([&] { return !map.geoCoder() || !map.geoCoder()->isQuerying(); })) << "the lookup";
    }
    // Waits until the top screen is a place list. On a timeout the expectation fails and the
    // result is null, so a caller that goes on would dereference null.
    std::shared_ptr<PointOfInterestDetailViewController> waitForList() {
        EXPECT_TRUE(loop().runUntil([&] {
            return std::dynamic_pointer_cast<PointOfInterestDetailViewController>(navigation->topViewController()) != nullptr;
        })) << "the place list";
        return std::dynamic_pointer_cast<PointOfInterestDetailViewController>(navigation->topViewController());
    }
    static std::vector<std::string> titles(const PointOfInterestDetailViewController& list) {
        std::vector<std::string> out;
        for (const auto& place : list.poiList()) out.push_back(place->title());
        return out;
    }
    // Matches the path alone, without the query, and keeps the order of the site's record, so
    // front() is the earliest request to that path.
    std::vector<service::ServiceWebSite::Request> requestsOf(const std::string& path) const {
        std::vector<service::ServiceWebSite::Request> found;
        for (const auto& request : site.requests()) {
            if (request.path == path) found.push_back(request);
        }
        return found;
    }
    static std::shared_ptr<MKCalloutView> callout(const MapViewController& map) { return map.mapView()->shownCallout(); }
    // The right accessory comes in two forms: a holder that wraps the button, or the button
    // itself. Both are handled, so tests can tap it in the picker and in the viewer alike; any
    // other view gives null.
    static std::shared_ptr<UIButton> detailButtonOf(const MapViewController& map, const MKPointAnnotation& annotation) {
        const auto view = map.mapView()->viewForAnnotation(&annotation);
        if (const auto holder = std::dynamic_pointer_cast<MapLookupHolder>(view->rightCalloutAccessoryView())) {
            return holder->detailButton();
        }
        return std::dynamic_pointer_cast<UIButton>(view->rightCalloutAccessoryView());
    }
    // The cast gives null when the left accessory is of another type.
    static std::shared_ptr<MapNearbyButton> nearbyButtonOf(const MapViewController& map, const MKPointAnnotation& annotation) {
        return std::dynamic_pointer_cast<MapNearbyButton>(
            map.mapView()->viewForAnnotation(&annotation)->leftCalloutAccessoryView());
    }

    // Members are built in this order: navigation takes composer as its root, so composer must
    // stand before it. The site comes first and is therefore destroyed last, after the screens
    // that may talk to it.
    service::ServiceWebSite site{"test-key"};
    std::shared_ptr<UIWindow> window = std::make_shared<UIWindow>(makeRect(0, 0, 320, 480));
    std::shared_ptr<Composer> composer = std::make_shared<Composer>();
    std::shared_ptr<UINavigationController> navigation = std::make_shared<UINavigationController>(composer);
};

TEST_F(MapViewControllerTest, ThePickerLooksUpTheAddressUnderThePinAndConfirmingSendsTheToken) {
    const auto map = openPicker();
    EXPECT_EQ(map->title(), "选择位置");
    EXPECT_FALSE(map->goToUserLocation()) << "the first fix centred the map on the user";
    // The span is compared as well as the centre, since the fix must also zoom the map, here to
    // 0.01 degrees of latitude.
    EXPECT_DOUBLE_EQ(map->mapView()->region().span.latitudeDelta, 0.01);
    const auto center = map->centerAnnotation();
    ASSERT_TRUE(center);
    EXPECT_TRUE(NetworkActivityIndicator::isVisible());
    EXPECT_TRUE(map->geoCoder()->isQuerying());
    // Up to this point the query is still open, which is why the indicator could be seen above;
    // after the wait both have ended.
    waitForLookup(*map);
    EXPECT_FALSE(NetworkActivityIndicator::isVisible());
    EXPECT_EQ(center->title(), "中国北京市");
    EXPECT_EQ(center->subtitle(), "北京市,东城区,长安街");
    EXPECT_DOUBLE_EQ(center->coordinate().latitude, kTiananmen.latitude);
    EXPECT_FALSE(callout(*map)) << "the callout opens a second later";
    advance(1s);
    ASSERT_TRUE(callout(*map));
    EXPECT_EQ(callout(*map)->subtitleLabel()->text(), "北京市,东城区,长安街");

    ASSERT_TRUE(driver().tap(*detailButtonOf(*map, *center)));
    const auto alert = driver().currentAlert();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->title(), "选择此位置");
    EXPECT_EQ(alert->message(), "北京市,东城区,长安街");
    ASSERT_TRUE(driver().pressAlertButton(0));  // "取消"
    // Cancelling must leave the map open with its callout usable, because the same button is
    // tapped again right after.
    EXPECT_TRUE(composer->tokens.empty());
    ASSERT_TRUE(driver().tap(*detailButtonOf(*map, *center)));
    ASSERT_TRUE(driver().pressAlertButton(1));  // "确定"
    // The token is the label, a bar, then latitude and longitude with six decimals, all in braces.
    // The label is the callout's subtitle, not its title.
    EXPECT_EQ(composer->tokens, std::vector<std::string>{"{北京市,东城区,长安街|39.908722,116.397499}"});
    advance(1s);
    EXPECT_EQ(navigation->topViewController(), composer);
    EXPECT_FALSE(NetworkActivityIndicator::isVisible());
}

// Covers the two texts a pin has before an address is known. Without a fix it opens with dots
// after the title and a blank label; after a move the title has no dots.
TEST_F(MapViewControllerTest, AConfirmBeforeAnyLookupSendsTheBlankLabelAndADragLooksUpTheNewCentre) {
    CLLocationManager::reportLocation(std::nullopt);  // no fix: the map stays where it opened
    const auto map = openPicker();
    const auto center = map->centerAnnotation();
    ASSERT_TRUE(center);
    EXPECT_EQ(center->title(), "查询位置...");
    // Gives the callout its second to open, so that the button can be tapped.
    advance(1s);
    ASSERT_TRUE(driver().tap(*detailButtonOf(*map, *center)));
    ASSERT_TRUE(driver().pressAlertButton(1));
    ASSERT_EQ(composer->tokens.size(), 1u);
    // Five characters are compared: the brace, three spaces and the bar. The coordinate after them
    // is left open, as it depends on where the map starts.
    EXPECT_EQ(composer->tokens[0].substr(0, 5), "{   |");

    // A drag to Beijing Station's neighbourhood looks up the new centre.
    const auto second = openPicker();
    second->mapView()->setCenterCoordinate(kBeijingStation, false);
    EXPECT_EQ(second->centerAnnotation()->title(), "查询位置");
    waitForLookup(*second);
    EXPECT_EQ(second->centerAnnotation()->subtitle(), "北京市,东城区,毛家湾胡同甲,13号");
}

// A confirm after the map moved, before the move's look-up answered, sends the centre's empty label
// as it is: the token begins "{|", not with the coordinate.
TEST_F(MapViewControllerTest, AConfirmAfterAMoveBeforeItsLookupSendsTheEmptyLabel) {
    const auto map = pickerWithAddress();
    // One answer fails with status 500, so the move's lookup ends without an address and a
    // repetition is scheduled.
    site.failNext("/maps/api/geocode/json", 500, 1);
    map->mapView()->setCenterCoordinate(kBeijingStation, false);
    ASSERT_TRUE(loop().runUntil([&] { return map->lookupRetryPending(); }));
    advance(900ms);  // the callout opens again; the repetition waits a second
    const auto center = map->centerAnnotation();
    // The move cleared the earlier address, so the old street cannot be sent with the new
    // coordinate.
    ASSERT_EQ(center->subtitle(), "");
    ASSERT_TRUE(driver().tap(*detailButtonOf(*map, *center)));
    ASSERT_TRUE(driver().currentAlert());
    EXPECT_EQ(driver().currentAlert()->message(), "");
    ASSERT_TRUE(driver().pressAlertButton(1));
    EXPECT_EQ(composer->tokens, std::vector<std::string>{"{|39.902477,116.427002}"});
}

TEST_F(MapViewControllerTest, AKeywordSearchListsPlacesAndAPickedPlaceIsConfirmedByItsName) {
    const auto map = pickerWithAddress();
    // Taken after the opening lookup has ended, as the baseline for the last line of this test:
    // the count must not grow when a picked place moves the map.
    const size_t lookups = requestsOf("/maps/api/geocode/json").size();
    ASSERT_TRUE(driver().tap(*map->topSearchBar()->searchField()));
    EXPECT_DOUBLE_EQ(map->menuView()->frame().minY(), UISearchBar::kHeight) << "the panel covers the map";
    // The ampersand would split the query if it were sent raw; the site must receive it as one
    // parameter.
    driver().typeText(*map->topSearchBar()->searchField(), "A&B");
    map->searchKeyword();
    EXPECT_FALSE(map->hvWaiting()->isHidden());
    map->searchKeyword();  // ignored while the first runs
    const auto list = waitForList();
    EXPECT_TRUE(map->hvWaiting()->isHidden());
    const auto searches = requestsOf("/maps/api/place/search/json");
    // Two calls were made above, so a single request proves that the second was dropped rather
    // than queued.
    ASSERT_EQ(searches.size(), 1u);
    EXPECT_EQ(searches[0].params.at("keyword"), "A&B");
    EXPECT_EQ(searches[0].params.at("location"), "39.908722,116.397499") << "the user's position";
    EXPECT_EQ(titles(*list), std::vector<std::string>{"A&B 咖啡"});
    // The delegate decides where a pick goes. Here it is the map, so the pick comes back for
    // confirmation; the nearby list gets the composer instead.
    EXPECT_EQ(list->delegate(), map);

    ASSERT_TRUE(driver().selectRow(*list->tableView(), {0, 0}));
    advance(1s);
    EXPECT_EQ(navigation->topViewController(), map);
    // The map moves to the picked place. An ordinary move starts a lookup, which would overwrite
    // the place's name with a street address, so this one must not.
    EXPECT_DOUBLE_EQ(map->mapView()->centerCoordinate().latitude, 39.9099);
    EXPECT_EQ(map->centerAnnotation()->subtitle(), "A&B 咖啡");
    EXPECT_EQ(map->centerAnnotation()->title(), "北京市东城区王府井大街1号");
    EXPECT_FALSE(map->refreshFlag());
    EXPECT_FALSE(map->geoCoder() && map->geoCoder()->isQuerying()) << "no lookup replaces the picked name";
    // A top edge equal to the view's height puts the panel just below the visible area.
    EXPECT_DOUBLE_EQ(map->menuView()->frame().minY(), map->view()->bounds().size.height) << "the search closed";

    ASSERT_TRUE(driver().tap(*detailButtonOf(*map, *map->centerAnnotation())));
    ASSERT_TRUE(driver().pressAlertButton(1));
    EXPECT_EQ(composer->tokens, std::vector<std::string>{"{A&B 咖啡|39.909900,116.411200}"});
    // Lets late requests arrive first; counting at once could miss a lookup that was already on
    // its way.
    settleBackgroundWork();
    EXPECT_EQ(requestsOf("/maps/api/geocode/json").size(), lookups);
}

TEST_F(MapViewControllerTest, ANearbySearchPagesThroughEveryPlaceAndAPickGoesStraightToTheComposer) {
    const auto map = pickerWithAddress();
    const auto nearby = nearbyButtonOf(*map, *map->centerAnnotation());
    ASSERT_TRUE(driver().tap(*nearby));
    EXPECT_TRUE(nearby->spinner()->isAnimating());
    const auto list = waitForList();
    EXPECT_FALSE(nearby->spinner()->isAnimating());
    EXPECT_EQ(list->delegate(), composer);
    EXPECT_EQ(list->title(), "选择位置");
    // The first 19 characters are "accounting|" with 11 and "airport|" with 8. The site hands out
    // decoded parameters, so the bars appear as they are.
    EXPECT_EQ(requestsOf("/maps/api/place/search/json").front().params.at("types").substr(0, 19), "accounting|airport|");
    // The list opens with what the first answer gave and grows as further pages arrive. Its
    // request becomes null when no page is left, so both conditions together mean that paging has
    // ended at 11 places.
    ASSERT_TRUE(loop().runUntil([&] { return list->poiList().size() == 11 && !list->nearByReq(); })) << "every page";
    EXPECT_EQ(list->poiList().front()->title(), "天安门");
    EXPECT_EQ(list->tableView()->numberOfRowsInSection(0), 11);

    ASSERT_TRUE(driver().selectRow(*list->tableView(), {0, 1}));
    advance(1s);
    ASSERT_EQ(composer->tokens.size(), 1u);
    // Cuts the token before its bar and compares the label with the second row's title, since row
    // 1 was selected.
    EXPECT_EQ(composer->tokens[0].substr(0, composer->tokens[0].find('|')), "{" + list->poiList()[1]->title());
    EXPECT_EQ(navigation->topViewController(), composer) << "the map is skipped";
}

TEST_F(MapViewControllerTest, SearchesThatFindNothingOrAreRefusedEndSilentlyAndOnlyALostOneSaysSo) {
    const auto map = pickerWithAddress();
    // Runs one search to its end. The request must exist straight after the call, which shows that
    // the search started, and become null once it is answered. A failed ASSERT leaves the lambda
    // only, not the test.
    const auto search = [&](const std::string& keyword) {
        map->topSearchBar()->setText(keyword);
        map->searchKeyword();
        EXPECT_TRUE(map->nearByReq());
        ASSERT_TRUE(loop().runUntil([&] { return !map->nearByReq(); }));
    };
    search("没有这个地方");
    // A 500 is still an answer from the server, so it ends quietly like an empty result; the toast
    // is kept for a connection that fails.
    site.failNext("/maps/api/place/search/json", 500);
    search("天安门");
    map->topSearchBar()->setText("");
    map->searchKeyword();
    EXPECT_FALSE(map->nearByReq()) << "an empty keyword is not searched";
    EXPECT_EQ(navigation->topViewController(), map);
    EXPECT_TRUE(driver().toasts().empty());
    EXPECT_TRUE(map->hvWaiting()->isHidden());

    // Nothing listens on this port, so the connection itself fails. The map is already open, so
    // the new address works only if it is read for each search.
    setPlacesURL("http://127.0.0.1:" + std::to_string(test::TinyHTTPServer::closedPort()));
    search("天安门");
    // The list was empty before this search, so the one toast belongs to the lost connection.
    ASSERT_EQ(driver().toasts().size(), 1u);
    EXPECT_EQ(driver().toasts()[0]->text(), "搜索失败");
    EXPECT_DOUBLE_EQ(driver().toasts()[0]->duration(), 2.0);
    EXPECT_TRUE(map->hvWaiting()->isHidden());
    EXPECT_EQ(navigation->topViewController(), map);
}

TEST_F(MapViewControllerTest, AFailedLookupIsRepeatedAfterGrowingPausesUntilItSucceedsOrTheMapMoves) {
    // Three failures cover the first lookup and two repetitions; the third repetition, the fourth
    // request, gets the address.
    site.failNext("/maps/api/geocode/json", 500, 3);
    const auto map = openPicker();
    const auto center = map->centerAnnotation();
    const auto lookups = [&] { return requestsOf("/maps/api/geocode/json").size(); };
    ASSERT_TRUE(loop().runUntil([&] { return map->lookupRetryPending(); }));
    EXPECT_EQ(lookups(), 1u);
    EXPECT_EQ(center->title(), "查询位置") << "the callout keeps its text";
    // Each pause doubles: 1 s, then 2 s, then 4 s.
    for (const auto& [pause, expected] : std::vector<std::pair<Duration, size_t>>{{1s, 2}, {2s, 3}, {4s, 4}}) {
        // Stops 100 ms short of the pause, then adds the rest. For the first pair, 900 ms still
        // shows 1 request and the full second shows 2.
        advance(pause - 100ms);
        EXPECT_EQ(lookups(), expected - 1) << "not before the pause ends";
        advance(100ms);
        // The next pause starts when this lookup has failed, so its answer must be in before the
        // next round measures time.
        waitForLookup(*map);
        EXPECT_EQ(lookups(), expected);
    }
    EXPECT_FALSE(map->lookupRetryPending());
    EXPECT_EQ(center->subtitle(), "北京市,东城区,长安街");

    // A move cancels a waiting repetition.
    site.failNext("/maps/api/geocode/json", 500, 1);
    map->mapView()->setCenterCoordinate(kBeijingStation, false);
    ASSERT_TRUE(loop().runUntil([&] { return map->lookupRetryPending(); }));
    // The repetition belonged to the other centre; left alive, it could put an address on a pin
    // that has moved on.
    map->mapView()->setCenterCoordinate(kTiananmen, false);
    EXPECT_FALSE(map->lookupRetryPending());
}

// The viewer has no delegate, so its buttons and its nearby list lead to the web map where the
// picker would send a token.
TEST_F(MapViewControllerTest, TheViewerShowsThePlaceAndOpensTheWebMapAlsoFromItsNearbyList) {
    auto map = MapViewController::initWithName("北京站 东门", kBeijingStation.latitude, kBeijingStation.longitude);
    navigation->pushViewController(map, false);
    loop().runPending();
    EXPECT_EQ(map->title(), "位置详情");
    EXPECT_FALSE(map->topSearchBar());
    const auto place = map->mapView()->annotations().front();
    EXPECT_EQ(place->title(), "TA的位置");
    EXPECT_EQ(place->subtitle(), "北京站 东门");
    EXPECT_TRUE(std::dynamic_pointer_cast<MKPinAnnotationView>(map->mapView()->viewForAnnotation(place.get())));
    EXPECT_FALSE(callout(*map));
    advance(200ms);
    ASSERT_TRUE(callout(*map)) << "the place's callout opens by itself";

    ASSERT_TRUE(driver().tap(*detailButtonOf(*map, *place)));
    // The name is escaped as UTF-8 and its space becomes %20, while the "@", the comma and the
    // coordinate stay readable.
    EXPECT_EQ(driver().openedURLs().back(),
              "http://map.test/maps?q=%E5%8C%97%E4%BA%AC%E7%AB%99%20%E4%B8%9C%E9%97%A8@39.902477,116.427002");

    ASSERT_TRUE(driver().tap(*nearbyButtonOf(*map, *place)));
    const auto list = waitForList();
    EXPECT_FALSE(list->delegate());
    EXPECT_EQ(list->title(), "位置详情");
    EXPECT_EQ(list->poiList().front()->title(), "北京站");
    ASSERT_TRUE(driver().selectRow(*list->tableView(), {0, 0}));
    // The label in this link is not the row's title: "北京站" would end in %E7%AB%99 before the "@".
    // A row of the list opens the map with other text of the place.
    EXPECT_EQ(driver().openedURLs().back(),
              "http://map.test/maps?q=" "%E5%8C%97%E4%BA%AC%E5%B8%82%E4%B8%9C%E5%9F%8E%E5%8C%BA%E6%AF%9B%E5%AE%B6%E6%B9%BE%E8%83%A1%E5%90%8C%E7%94%B213%E5%8F%B7" "@39.902477,116.427002");
    // Opening a link leaves the stack alone, unlike a pick in the picker, which returns to an
    // earlier screen.
    EXPECT_EQ(navigation->topViewController(), list);
}

// Pops the map while its search is still open and expects the connection to be dropped, with no
// list pushed afterwards.
TEST_F(MapViewControllerTest, AScreenThatGoesAwayHearsNoLateAnswer) {
    test::TinyHTTPServer slow;  // holds every request open
    const auto map = pickerWithAddress();
    // The address changes only after the opening lookup has finished, so the search is what
    // reaches the slow server.
    setPlacesURL("http://127.0.0.1:" + std::to_string(slow.port()));
    map->topSearchBar()->setText("天安门");
    map->searchKeyword();
    // Waits until the request has arrived; popping earlier could cancel it before it was sent and
    // prove nothing about an open connection.
    ASSERT_TRUE(loop().runUntil([&] { return !slow.requests().empty(); }));
    navigation->popViewControllerAnimated(false);
    ASSERT_TRUE(loop().runUntil([&] { return slow.requests().front().closedByClient; })) << "the search was cancelled";
    settleBackgroundWork();
    EXPECT_EQ(navigation->topViewController(), composer);
    EXPECT_FALSE(NetworkActivityIndicator::isVisible());
}

}  // namespace
}  // namespace quenta
