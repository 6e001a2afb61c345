/*
 * Checks text with links and places inside it, where each becomes a button in the view. A link
 * goes out to the system as an escaped URL, while a place written as {name|latitude,longitude}
 * pushes a map. fixSizeWithWidth() has to run after the text is set and before the buttons are
 * looked for.
 */
#include <gtest/gtest.h>

#include "iPhone/UI/Documents/MapViewController.h"
#include "tests/iPhone/UI/Shared/HVHypertextTest.h"

namespace quenta::test {
namespace {

TEST_F(HVHypertextViewTest, ATappedLinkIsOpenedAndATappedPlacePushesTheMap) {
    view->setHypertext(std::make_shared<HVHypertext>("看 http://a.cn/新 和 http:// 在{北京站|39.9,116.4}"));
    // The returned size, the text's own size and the frame must agree, while the frame's origin
    // stays where it was.
    const Size fitted = view->fixSizeWithWidth(300);
    EXPECT_EQ(fitted, view->hypertext()->curSize());
    EXPECT_EQ(view->hypertext()->maxWidth(), 300);
    EXPECT_EQ(view->frame().size, view->hypertext()->curSize());
    EXPECT_EQ(view->frame().origin, (Point{10, 100}));

    ASSERT_TRUE(buttonWithTitle("http://a.cn/新"));
    ASSERT_TRUE(driver().tap(*buttonWithTitle("http://a.cn/新")));
    ASSERT_TRUE(driver().tap(*buttonWithTitle("http://")));  // no host: nothing to open
    EXPECT_EQ(driver().openedURLs(), std::vector<std::string>{"http://a.cn/%E6%96%B0"});

    ASSERT_TRUE(buttonWithTitle("北京站"));
    ASSERT_TRUE(driver().tap(*buttonWithTitle("北京站")));
    const auto map = std::dynamic_pointer_cast<MapViewController>(navigation->topViewController());
    ASSERT_TRUE(map);
    EXPECT_EQ(map->cacheName(), "北京站");
    EXPECT_DOUBLE_EQ(map->cacheCoordinate().latitude, 39.9);
    EXPECT_DOUBLE_EQ(map->cacheCoordinate().longitude, 116.4);
    EXPECT_TRUE(map->hidesBottomBarWhenPushed());
}

// The map goes on the navigation of the screen that shows the text, not on whichever tab is selected.
TEST_F(HVHypertextViewTest, APlaceOpensOnItsOwnersNavigationNotOnTheSelectedTab) {
    const auto otherTab = std::make_shared<UINavigationController>(std::make_shared<UIViewController>());
    tabs->setViewControllers({navigation, otherTab});
    tabs->setSelectedIndex(1);
    view->setHypertext(std::make_shared<HVHypertext>("在{北京站|39.9,116.4}"));
    view->fixSizeWithWidth(300);
    ASSERT_TRUE(buttonWithTitle("北京站"));
    // With the other tab selected, the handler is called directly instead of through a tap.
    view->locationClick(*buttonWithTitle("北京站"));
    EXPECT_TRUE(std::dynamic_pointer_cast<MapViewController>(navigation->topViewController()));
    // One controller means that just the root is there, so no map was pushed on the selected tab.
    EXPECT_EQ(otherTab->viewControllers().size(), 1u);
}

}  // namespace
}  // namespace quenta::test
