/*
 * Checks how a map view converts points, moves under a drag, selects annotations, shows callouts
 * and places the user, and how a reverse geocoder's answer is read. The fixture puts a 320 by 400
 * map in a window and appends each delegate event to the one list `heard`, so tests can compare
 * the order of different kinds of event. Touches go through the shared TouchRouter or the screen
 * driver, and the user's position arrives only when the test runs the loop. The geocoder test
 * stands apart and parses literal answers without the fixture.
 */
#include "Platform/MapKit/MKMapView.h"

#include <cmath>

#include <gtest/gtest.h>

#include "Platform/MapKit/CLLocationManager.h"
#include "Platform/MapKit/MKAnnotationView.h"
#include "Platform/MapKit/MKCalloutView.h"
#include "Platform/MapKit/MKPointAnnotation.h"
#include "Platform/MapKit/MKReverseGeocoder.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UITouch.h"
#include "Platform/UIKit/TouchRouter.h"
#include "Platform/UIKit/UIWindow.h"
#include "tests/support/ScreenTest.h"

namespace quenta {
namespace {

class MKMapViewTest : public test::ScreenTest {
protected:
    MKMapViewTest() {
        window->makeKeyAndVisible();
        window->addSubview(map);
        MKMapViewDelegate events;
        events.regionWillChangeAnimated = [this](MKMapView&, bool) { heard.push_back("will"); };
        events.regionDidChangeAnimated = [this](MKMapView&, bool) { heard.push_back("did"); };
        // Reads the title when the event happens, so an annotation renamed while selected is heard
        // under its new name.
        events.didSelectAnnotationView = [this](MKMapView&, MKAnnotationView& view) {
            heard.push_back("select " + view.annotation()->title());
        };
        events.didDeselectAnnotationView = [this](MKMapView&, MKAnnotationView& view) {
            heard.push_back("deselect " + view.annotation()->title());
        };
        events.calloutAccessoryControlTapped = [this](MKMapView&, MKAnnotationView& view, UIControl& control) {
            heard.push_back("tap " + std::to_string(control.tag()) + " " + view.annotation()->title());
        };
        map->setDelegate(std::move(events));
        // Puts the centre coordinate at (160, 200) and spreads 0.01 degrees of longitude over 320
        // points, which is 32000 points to a degree.
        map->setRegion({{39.9, 116.4}, {0.01, 0.01}}, false);
        // Drops whatever setting the delegate and the first region reported, so a test hears only
        // what it causes itself.
        heard.clear();
    }

    std::shared_ptr<MKPointAnnotation> place(const std::string& title, CLLocationCoordinate2D at) {
        auto annotation = std::make_shared<MKPointAnnotation>();
        annotation->setTitle(title);
        annotation->setCoordinate(at);
        map->addAnnotation(annotation);
        return annotation;
    }
    // Moves in two steps, halfway and then to the end, and lifts where the last move stopped, so
    // the whole distance is covered before the finger leaves.
    void drag(Point from, Point to) {
        auto& router = TouchRouter::shared();
        router.touchDownOn(map, from);
        router.touchMove({(from.x + to.x) / 2, (from.y + to.y) / 2});
        router.touchMove(to);
        router.touchUp(to);
    }

    std::shared_ptr<UIWindow> window = std::make_shared<UIWindow>(makeRect(0, 0, 320, 480));
    std::shared_ptr<MKMapView> map = std::make_shared<MKMapView>(makeRect(0, 0, 320, 400));
    std::vector<std::string> heard;
};

TEST_F(MKMapViewTest, TheRegionSpansTheWidthAndPointsAndCoordinatesConvertBothWays) {
    EXPECT_EQ(map->convertCoordinate({39.9, 116.4}), (Point{160, 200}));
    // 0.005 degrees east of the centre is 0.005 × 32000 = 160 points, and 160 + 160 is the right
    // edge at 320.
    EXPECT_NEAR(map->convertCoordinate({39.9, 116.405}).x, 320, 1e-6) << "half the span to the right edge";
    // Two opposite corners and a point with fractions, so a conversion that rounds to whole points
    // would fail.
    for (const Point point : {Point{0, 0}, Point{320, 400}, Point{17.5, 301.25}}) {
        const Point back = map->convertCoordinate(map->convertPoint(point));
        EXPECT_NEAR(back.x, point.x, 1e-6);
        EXPECT_NEAR(back.y, point.y, 1e-6);
    }
    EXPECT_GT(map->convertCoordinate({39.902, 116.4}).y, 0);
    EXPECT_LT(map->convertCoordinate({39.902, 116.4}).y, 200) << "north is up";
}

TEST_F(MKMapViewTest, ADragMovesTheMapUnderTheFingerAndATapDeselects) {
    const auto pin = place("甲", {39.9, 116.4});
    const CLLocationCoordinate2D under = map->convertPoint({100, 100});
    // The drag ends on the map's centre, (160, 200). The coordinate that was under the finger at
    // (100, 100) must therefore have become the centre coordinate.
    drag({100, 100}, {160, 200});
    // One pair for the whole drag, although it moved twice.
    EXPECT_EQ(heard, (std::vector<std::string>{"will", "did"}));
    EXPECT_NEAR(map->centerCoordinate().latitude, under.latitude, 1e-9);
    EXPECT_NEAR(map->centerCoordinate().longitude, under.longitude, 1e-9);
    const Point foot = map->convertCoordinate(pin->coordinate());
    const auto view = map->viewForAnnotation(pin.get());
    // An annotation's view stands on its coordinate with its bottom edge. The pin began at the
    // centre and is carried along by (60, 100), to about (220, 300).
    EXPECT_NEAR(view->frame().maxY(), foot.y, 1e-6) << "the pin's point stays on its place";

    heard.clear();
    map->selectAnnotation(pin, false);
    // Far from the pin, so the touch lands on the bare map and clears the selection.
    TouchRouter::shared().touchDownOn(map, {300, 380});
    TouchRouter::shared().touchUp({301, 380});  // too short a move for a drag
    EXPECT_EQ(heard, (std::vector<std::string>{"select 甲", "deselect 甲"}));
    EXPECT_TRUE(map->selectedAnnotations().empty());
}

TEST_F(MKMapViewTest, TheSelectedViewShowsItsCalloutWhoseControlsReachTheDelegate) {
    const auto first = place("甲", {39.9, 116.4});
    const auto second = place("乙", {39.901, 116.401});
    auto button = std::make_shared<UIButton>(makeRect(0, 0, 24, 24));
    // The tag comes back in the "tap 7" event, which shows that the delegate was given this very
    // control.
    button->setTag(7);
    for (const auto& annotation : {first, second}) {
        const auto view = map->viewForAnnotation(annotation.get());
        view->setCanShowCallout(true);
    }
    map->viewForAnnotation(second.get())->setRightCalloutAccessoryView(button);
    ASSERT_TRUE(driver().tap(*map->viewForAnnotation(first.get())));
    ASSERT_TRUE(map->shownCallout());
    EXPECT_EQ(map->shownCallout()->titleLabel()->text(), "甲");
    // Only one annotation is selected at a time: selecting the second first deselects the other,
    // in the order that `heard` is checked for.
    map->selectAnnotation(second, false);
    EXPECT_EQ(map->selectedAnnotations(), std::vector<std::shared_ptr<MKPointAnnotation>>{second});
    second->setTitle("乙二");
    EXPECT_EQ(map->shownCallout()->titleLabel()->text(), "乙二") << "the callout follows its annotation";
    ASSERT_TRUE(driver().tap(*button));
    // The rename itself is not an event, and tapping the accessory doesn't deselect its
    // annotation.
    EXPECT_EQ(heard, (std::vector<std::string>{"select 甲", "deselect 甲", "select 乙", "tap 7 乙二"}));
    // Removing the selected annotation takes its callout down too, without a separate deselect
    // call.
    map->removeAnnotation(second);
    EXPECT_FALSE(map->shownCallout());
    EXPECT_EQ(map->annotations().size(), 1u);
}

TEST_F(MKMapViewTest, TheUserPositionArrivesAfterTheMapIsShownAndIsHiddenWithoutAFix) {
    CLLocationManager::reportLocation(CLLocationCoordinate2D{39.95, 116.3});
    int fixes = 0;
    map->userLocation()->setLocationObserver([&] { ++fixes; });
    map->setShowsUserLocation(true);
    // The view exists as soon as the position is asked for, but stays hidden until there is a fix
    // to place it by.
    const auto view = map->viewForAnnotation(map->userLocation().get());
    ASSERT_TRUE(view);
    EXPECT_TRUE(view->isHidden());
    EXPECT_FALSE(map->userLocation()->hasFix());
    // The location was reported before the map asked for it, yet it is delivered only from the
    // loop; before this line `fixes` is still 0.
    loop().runPending();
    EXPECT_EQ(fixes, 1);
    EXPECT_FALSE(view->isHidden());
    EXPECT_DOUBLE_EQ(map->userLocation()->coordinate().latitude, 39.95);
    map->setShowsUserLocation(false);
    EXPECT_FALSE(map->viewForAnnotation(map->userLocation().get()));
}

TEST(MKReverseGeocoderAnswerTest, APlacemarkIsReadOnlyFromAnOKAnswerWithOne) {
    MKPlacemark placemark;
    EXPECT_FALSE(placemarkFromAnswer(R"({"status":"ZERO_RESULTS","results":[]})", placemark));
    // An OK status isn't enough: the result must also hold a placemark. The other refusals are an
    // empty result list, text that isn't JSON and a status that is a number.
    EXPECT_FALSE(placemarkFromAnswer(R"({"status":"OK","results":[{"name":"x"}]})", placemark));
    EXPECT_FALSE(placemarkFromAnswer("not json", placemark));
    EXPECT_FALSE(placemarkFromAnswer(R"({"status":1,"results":[]})", placemark));
    // The numeric thoroughfare is left empty and doesn't spoil the answer: the country and the
    // locality are still read.
    ASSERT_TRUE(placemarkFromAnswer(
        R"({"status":"OK","results":[{"placemark":{"country":"中国","locality":"北京市","thoroughfare":7}}]})", placemark));
    EXPECT_EQ(placemark.country, "中国");
    EXPECT_EQ(placemark.locality, "北京市");
    EXPECT_EQ(placemark.thoroughfare, "") << "a part of the wrong type is absent";
}

}  // namespace
}  // namespace quenta
