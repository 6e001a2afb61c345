/*
 * Covers the controls that react to touches: button, switch, segmented control and page control.
 * Touches go through the router or the test driver to the control under the point, which then
 * sends its events to the registered targets. The fixture can log those events by name, so the
 * tests check their order and number. The remaining checks concern which title and image a button
 * state selects, where insets place them, and how values outside the valid range are handled.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Platform/UIKit/TouchRouter.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIPageControl.h"
#include "Platform/UIKit/UISegmentedControl.h"
#include "Platform/UIKit/UISwitch.h"
#include "Platform/UIKit/UIWindow.h"
#include "tests/support/ScreenTest.h"

namespace quenta {
namespace {

// The width tells pictures apart when they are created and sets the size used in the inset layout;
// the height is 1.
std::shared_ptr<UIImage> picture(int width) {
    return UIImage::imageWithBitmap(Bitmap(width, 1));
}

class UIControlTest : public test::ScreenTest {
protected:
    // The window has to be on screen before touches can reach the controls added to it.
    UIControlTest() { window->makeKeyAndVisible(); }

    // Records the events a control sends, by name.
    void record(UIControl& control) {
        const std::pair<unsigned, const char*> names[] = {{UIControl::touchDown, "down"},
                                                          {UIControl::touchUpInside, "up inside"},
                                                          {UIControl::touchUpOutside, "up outside"},
                                                          {UIControl::touchCancel, "cancel"},
                                                          {UIControl::valueChanged, "changed"}};
        for (const auto& [event, name] : names) {
            // One target per event, all appending to the same list, so the list gives the order
            // across events. The closure holds its own copy of the name.
            control.addTarget(this, [this, name = std::string(name)](UIControl&) { events.push_back(name); }, event);
        }
    }

    std::shared_ptr<UIWindow> window = std::make_shared<UIWindow>(makeRect(0, 0, 320, 480));
    std::vector<std::string> events;
};

TEST_F(UIControlTest, ButtonShowsTheTitleAndImagesOfItsStateFallingBackToNormal) {
    auto button = std::make_shared<UIButton>(makeRect(0, 0, 100, 40));
    const auto normalImage = picture(1), selectedImage = picture(2), disabledBackground = picture(3);
    button->setTitle("normal", UIControl::normal);
    button->setTitle("pressed", UIControl::highlighted);
    button->setImage(normalImage, UIControl::normal);
    button->setImage(selectedImage, UIControl::selected);
    button->setBackgroundImage(disabledBackground, UIControl::disabled);
    struct Case {
        const char* name;
        bool highlighted, selected, enabled;
        std::string title;
        std::shared_ptr<UIImage> image, background;
    };
    // A state without a value of its own falls back to normal and not to a related state. Selected
    // and highlighted together therefore shows "normal" and the normal image, although each of the
    // two states alone has a value set.
    const Case cases[] = {
        {"normal", false, false, true, "normal", normalImage, nullptr},
        {"highlighted", true, false, true, "pressed", normalImage, nullptr},
        {"selected", false, true, true, "normal", selectedImage, nullptr},
        {"selected and highlighted: no value of its own", true, true, true, "normal", normalImage, nullptr},
        {"disabled", false, false, false, "normal", normalImage, disabledBackground},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        button->setEnabled(c.enabled);
        button->setSelected(c.selected);
        button->setHighlighted(c.highlighted);
        EXPECT_EQ(button->currentTitle(), c.title);
        // The label and the image view follow at once, with no layout pass between the state
        // change and the check.
        EXPECT_EQ(button->titleLabel()->text(), c.title);
        EXPECT_EQ(button->currentImage(), c.image);
        EXPECT_EQ(button->imageView()->image(), c.image);
        EXPECT_EQ(button->currentBackgroundImage(), c.background);
    }
}

// Image and title are centred as a pair, but each within its own inset area. In the side by side
// case the title area starts at 30 and is 130 wide: 30 + (130 - 10 - 30) / 2 + 10 = 85. The image
// area is 140 wide, so the image starts at (140 - 40) / 2 = 50.
TEST_F(UIControlTest, EdgeInsetsMoveTheAreaAButtonPartIsCentredInAndKeepTheTitleWhole) {
    // A 160 x 55 button titled "设置": 30 x 18 points in the default 15-point font.
    struct Case {
        const char* name;
        UIEdgeInsets titleInsets, imageInsets;
        int imageWidth;
        Rect title, image;
    };
    // Insets are given as top, left, bottom, right. A title cut to 20 also moves the image, since
    // the pair is narrower: (160 - 20) / 2 = 70. The 80 x 1 picture shrinks in proportion to its
    // 40-wide area, giving 40 x 0.5, and starts at 20 + (40 - 40 - 30) / 2 = 5.
    const Case cases[] = {
        {"no insets", {}, {}, 0, makeRect(65, 18.5, 30, 18), makeRect(65, 27.5, 0, 0)},
        {"a pop-up menu's insets leave room for the title", {16, 30, 16, 5}, {}, 0, makeRect(77.5, 18.5, 30, 18),
         makeRect(65, 27.5, 0, 0)},
        {"a narrow area cuts the title's width only", {0, 100, 0, 40}, {}, 0, makeRect(100, 18.5, 20, 18),
         makeRect(70, 27.5, 0, 0)},
        {"image and title side by side, each in its own area", {0, 30, 0, 0}, {10, 0, 0, 20}, 10,
         makeRect(85, 18.5, 30, 18), makeRect(50, 32, 10, 1)},
        {"an image larger than its area shrinks to it", {0, 60, 0, 0}, {0, 20, 0, 100}, 80,
         makeRect(115, 18.5, 30, 18), makeRect(5, 27.25, 40, 0.5)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto button = std::make_shared<UIButton>(makeRect(0, 0, 160, 55));
        button->setTitle("设置", UIControl::normal);
        if (c.imageWidth > 0) button->setImage(picture(c.imageWidth), UIControl::normal);
        button->setTitleEdgeInsets(c.titleInsets);
        button->setImageEdgeInsets(c.imageInsets);
        // The frames are computed in the layout pass, so it must run after the insets are set.
        button->layoutIfNeeded();
        EXPECT_EQ(button->titleLabel()->frame(), c.title);
        EXPECT_EQ(button->imageView()->frame(), c.image);
    }
}

TEST_F(UIControlTest, ATapSendsTouchDownThenTouchUpInsideAndADisabledControlLetsTheTouchThrough) {
    auto behind = std::make_shared<UIButton>(makeRect(0, 0, 200, 200));
    auto button = std::make_shared<UIButton>(makeRect(50, 50, 100, 40));
    window->addSubview(behind);
    window->addSubview(button);
    record(*button);
    EXPECT_TRUE(driver().tap(*button));
    EXPECT_EQ(events, (std::vector<std::string>{"down", "up inside"}));
    EXPECT_FALSE(button->isHighlighted());

    events.clear();
    // Both controls now write to the same list, so exactly two entries mean that only the one
    // behind received the tap.
    record(*behind);
    button->setEnabled(false);
    EXPECT_FALSE(driver().tap(*button));  // lands on the view behind
    EXPECT_EQ(events, (std::vector<std::string>{"down", "up inside"}));
}

TEST_F(UIControlTest, LiftingOutsideSendsTouchUpOutside) {
    auto button = std::make_shared<UIButton>(makeRect(0, 0, 100, 40));
    window->addSubview(button);
    record(*button);
    auto& router = TouchRouter::shared();
    router.touchDown({50, 20});
    // Leaving the button drops the highlight but keeps the touch with it, which is why the lift
    // below is still reported to this button.
    router.touchMove({50, 300});
    EXPECT_FALSE(button->isHighlighted());
    router.touchUp({50, 300});
    EXPECT_EQ(events, (std::vector<std::string>{"down", "up outside"}));
}

TEST_F(UIControlTest, ValueChangedFiresOncePerChangeAndNeverForChangesInCode) {
    auto toggle = std::make_shared<UISwitch>(makeRect(0, 0, 0, 0));
    auto segments = std::make_shared<UISegmentedControl>(std::vector<std::string>{"a", "b"}, makeRect(0, 100, 200, 30));
    window->addSubview(toggle);
    window->addSubview(segments);
    int switchChanges = 0, segmentChanges = 0;
    toggle->addTarget(this, [&](UIControl&) { ++switchChanges; }, UIControl::valueChanged);
    segments->addTarget(this, [&](UIControl&) { ++segmentChanges; }, UIControl::valueChanged);

    // Created with an empty frame, the switch takes its fixed size by itself.
    EXPECT_EQ(toggle->frame().size, UISwitch::kSize);
    driver().tap(*toggle);
    EXPECT_TRUE(toggle->isOn());
    toggle->setOn(false);
    // Turning it off in code changed the value but sent no event, so the count remains at the one
    // tap.
    EXPECT_EQ(switchChanges, 1);

    auto& router = TouchRouter::shared();
    const auto tapAt = [&](Point point) {
        router.touchDown(point);
        router.touchUp(point);
    };
    // The control covers x from 0 to 200, so 150 falls in the right half.
    tapAt({150, 110});  // second segment
    tapAt({150, 110});  // already selected: no change
    EXPECT_EQ(segments->selectedSegmentIndex(), 1);
    segments->setSelectedSegmentIndex(0);
    // There are two segments, so 7 is out of range and clears the selection.
    segments->setSelectedSegmentIndex(7);
    EXPECT_EQ(segments->selectedSegmentIndex(), UISegmentedControl::kNoSegment);
    EXPECT_EQ(segmentChanges, 1);
}

TEST_F(UIControlTest, PageControlKeepsOneDotViewPerPageAndTapsStepOnePage) {
    auto pages = std::make_shared<UIPageControl>(makeRect(0, 0, 320, 28));
    window->addSubview(pages);
    pages->setNumberOfPages(3);
    EXPECT_EQ(pages->subviews().size(), 3u);
    pages->layoutIfNeeded();
    for (size_t page = 0; page < 3; ++page) {
        const auto dot = std::dynamic_pointer_cast<UIImageView>(pages->subviews()[page]);
        ASSERT_NE(dot, nullptr);  // a page control may give each dot its own image
        // Three dots 7 wide at a spacing of 16 span 2 * 16 + 7 = 39, so the first starts at (320 -
        // 39) / 2 = 140.5. Vertically, (28 - 7) / 2 = 10.5.
        EXPECT_EQ(dot->frame(), makeRect(140.5 + 16.0 * static_cast<double>(page), 10.5, 7, 7));
    }
    // Clamped to the last page, index 2.
    pages->setCurrentPage(9);
    EXPECT_EQ(pages->currentPage(), 2);
    int changes = 0;
    pages->addTarget(this, [&](UIControl&) { ++changes; }, UIControl::valueChanged);
    auto& router = TouchRouter::shared();
    // A tap near the left end steps back one page, from 2 to 1, wherever the dots are.
    router.touchDown({10, 14});
    router.touchUp({10, 14});
    EXPECT_EQ(pages->currentPage(), 1);
    pages->setNumberOfPages(1);
    EXPECT_EQ(pages->subviews().size(), 1u);
    // Fewer pages pull the current page back into range without sending valueChanged; the final
    // count of 1 comes from the tap.
    EXPECT_EQ(pages->currentPage(), 0);
    // A negative number is treated as no pages.
    pages->setNumberOfPages(-4);
    EXPECT_TRUE(pages->subviews().empty());
    EXPECT_EQ(changes, 1);
}

}  // namespace
}  // namespace quenta
