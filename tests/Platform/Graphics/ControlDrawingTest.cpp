/*
 * Draws real views into a window at two pixels per point and judges the picture by its pixels:
 * counts of dark, white or red ones inside a rectangle, or the colour at one point. A test adds
 * its views to the fixture's window, calls render(), which lays the window out before drawing, and
 * samples places given in window points. Frames that a control reports in its own coordinates have
 * to be moved by its origin first.
 */
#include "Platform/Graphics/ViewRenderer.h"
#include "Platform/UIKit/UIActionSheet.h"
#include "Platform/UIKit/UIActivityIndicatorView.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIMenuController.h"
#include "Platform/UIKit/UINavigationBar.h"
#include "Platform/UIKit/UIProgressView.h"
#include "Platform/UIKit/UIScreen.h"
#include "Platform/UIKit/UISegmentedControl.h"
#include "Platform/UIKit/UISwitch.h"
#include "Platform/UIKit/UITabBar.h"
#include "Platform/UIKit/UITableView.h"
#include "Platform/UIKit/UITextView.h"
#include "Platform/UIKit/UIToastView.h"
#include "Platform/UIKit/UIWindow.h"
#include "tests/Platform/Graphics/RenderedScreenTest.h"

namespace quenta::test {
namespace {

// The views under test in a white window, drawn as the screen shows them.
class ControlDrawingTest : public RenderedScreenTest {
protected:
    ControlDrawingTest() {
        window->setBackgroundColor(UIColor::white(1));
        window->makeKeyAndVisible();
    }
    // renderScreen is given a size and a scale but no window, so it draws what is on the screen;
    // that is why the constructor has to show the window. The size matches the window's frame.
    QImage render() {
        window->layoutIfNeeded();
        return ViewRenderer::renderScreen({320, 568}, 2);
    }
    static bool isRed(const QColor& pixel) { return pixel.red() > 180 && pixel.green() < 80 && pixel.blue() < 80; }
    // Green is not looked at. With red below 80 the last condition matters only just above the
    // blue limit: red 79 needs a blue of at least 159, while red 75 is met by any blue over 150.
    static bool isBlue(const QColor& pixel) { return pixel.blue() > 150 && pixel.red() < 80 && pixel.blue() > 2 * pixel.red(); }

    std::shared_ptr<UIWindow> window = std::make_shared<UIWindow>(makeRect(0, 0, 320, 568));
};

TEST_F(ControlDrawingTest, ATextViewWrapsItsTextWithinItsInsets) {
    auto text = std::make_shared<UITextView>(makeRect(20, 20, 200, 120));
    text->setText("第一行的文字很长 a line long enough to wrap onto the next one");
    window->addSubview(text);
    auto secret = std::make_shared<UITextView>(makeRect(20, 200, 200, 60));
    secret->setText("pw");
    secret->setSecureTextEntry(true);
    window->addSubview(secret);
    const QImage image = render();
    const double line = TextMeasurer::current().lineHeight(text->font());
    EXPECT_EQ(darkPixels(image, makeRect(20, 20, 200, UITextView::kTextInset - 1)), 0) << "the top inset";
    // The literals suppose an inset of 8 points: 20 + 8 = 28 for the origin and 200 - 2 * 8 = 184
    // for the width. They have to change together with kTextInset.
    EXPECT_GT(darkPixels(image, makeRect(28, 28, 184, line)), 100) << "the first line";
    EXPECT_GT(darkPixels(image, makeRect(28, 28 + line, 184, line)), 50) << "the wrapped rest";
    const Rect secretLine = makeRect(28, 208, 60, line);
    // The same rectangle is counted twice, masked and then plain. Filled bullets cover far more
    // pixels than thin letters, and the check that letters exceeds 10 keeps the comparison from
    // passing against an empty field.
    const int bullets = darkPixels(image, secretLine);
    secret->setSecureTextEntry(false);
    const int letters = darkPixels(render(), secretLine);
    EXPECT_GT(letters, 10);
    EXPECT_GT(bullets, letters * 2) << "two bullets, not the letters";
}

// The input method's composition is underlined in a text view as in a text field: under the
// composed characters only, on every line they cover.
TEST_F(ControlDrawingTest, ATextViewUnderlinesTheCompositionOnTheLinesItCovers) {
    auto text = std::make_shared<UITextView>(makeRect(20, 20, 200, 120));
    window->addSubview(text);
    ASSERT_TRUE(text->becomeFirstResponder());
    text->insertText("ab");
    const double line = TextMeasurer::current().lineHeight(text->font());
    const double inset = UITextView::kTextInset;
    const double typedWidth = sizeWithFont("ab", text->font(), {1000, 1000}).width;
    // Counts dark pixels in the last point of a line's height, about two pixel rows, between from
    // and to measured from the left edge of the text. lineTop is 0 for the first line and line for
    // the second.
    const auto underlinedOn = [&](const QImage& image, double lineTop, double from, double to) {
        return darkPixels(image, makeRect(20 + inset + from, 20 + inset + lineTop + line - 1, to - from, 1));
    };

    text->setMarkedText("中文");
    QImage image = render();
    const double composedEnd = typedWidth + sizeWithFont("中文", text->font(), {1000, 1000}).width;
    EXPECT_EQ(underlinedOn(image, 0, 0, typedWidth - 1), 0) << "the typed text is not underlined";
    // One solid pixel row is enough. The strip is the composition less a point at each end, so a
    // composition 28 points wide gives 26 * 2 - 4 = 48, the 4 allowing for soft ends.
    EXPECT_GT(underlinedOn(image, 0, typedWidth + 1, composedEnd - 1), (composedEnd - typedWidth - 2) * 2 - 4);

    // Long enough to wrap: the underline now starts after "ab" on the first line and at the left
    // edge on the second.
    text->setMarkedText("中文输入法的候选词很长很长很长很长很长很长很长很长");
    image = render();
    EXPECT_GT(underlinedOn(image, 0, typedWidth + 1, 150), 200) << "the first line, from the composition on";
    EXPECT_GT(underlinedOn(image, line, 0, 100), 150) << "the line it runs on to";
}

TEST_F(ControlDrawingTest, TableCellsDrawSelectionAccessoryMarksAndSeparators) {
    auto table = std::make_shared<UITableView>(makeRect(0, 0, 320, 300));
    auto source = std::make_shared<UITableViewDataSource>();
    source->numberOfRowsInSection = [](UITableView&, int) { return 3; };
    source->cellForRowAtIndexPath = [](UITableView&, NSIndexPath path) {
        auto cell = std::make_shared<UITableViewCell>(UITableViewCell::Style::defaultStyle, "");
        using Accessory = UITableViewCell::AccessoryType;
        // Row 1 gets no mark, row 0 the plain disclosure mark and row 2 the blue one, so each kind
        // is looked for in its own row.
        cell->setAccessoryType(path.row == 0 ? Accessory::disclosureIndicator
                               : path.row == 2 ? Accessory::detailDisclosureButton
                                               : Accessory::none);
        return cell;
    };
    table->setDataSource(source);
    window->addSubview(table);
    table->reloadData();
    table->selectRowAtIndexPath(NSIndexPath::indexPathForRow(1, 0), false, UITableView::ScrollPosition::none);
    const QImage image = render();

    const double row = UITableView::kDefaultRowHeight;
    // Row n runs from row * n to row * (n + 1), so 1.5 is the middle of the second row, the
    // selected one.
    EXPECT_TRUE(isBlue(at(image, 100, row * 1.5))) << "the selected row";
    EXPECT_TRUE(nearAt(image, {100, row * 0.5}, UIColor::white(1))) << "an unselected row";
    // A quarter point above the lower edge falls in the row's last pixel row. With rows of 44
    // points, 43.75 points is 87.5 pixels, inside the last of 88.
    EXPECT_LT(at(image, 100, row - 0.25).lightness(), 240) << "the separator under the first row";
    EXPECT_TRUE(nearAt(image, {100, row * 3 + 10}, UIColor::white(1))) << "below the last row";
    EXPECT_GT(countPixels(image, makeRect(320 - UITableViewCell::kAccessoryWidth, 0, UITableViewCell::kAccessoryWidth, row),
                          [](const QColor& pixel) { return pixel.lightness() < 200; }),
              20)
        << "the disclosure mark";
    // Six points left of the strip's middle, to hit the blue of the mark and not the light arrow
    // in it.
    EXPECT_TRUE(isBlue(at(image, 320 - UITableViewCell::kAccessoryWidth / 2 - 6, row * 2.5))) << "the detail-disclosure mark";

    table->setSeparatorStyle(UITableView::SeparatorStyle::none);
    // The point that was darker before must now be white, which ties the earlier shade to the
    // separator.
    EXPECT_TRUE(nearAt(render(), {100, row - 0.25}, UIColor::white(1)));
}

TEST_F(ControlDrawingTest, BarsDrawTheirTitlesButtonsTabsAndBadges) {
    auto navigation = std::make_shared<UINavigationBar>(makeRect(0, 0, 320, UINavigationBar::kHeight));
    auto back = std::make_shared<UINavigationItem>(), top = std::make_shared<UINavigationItem>();
    back->setTitle("消息");
    top->setTitle("设置");
    navigation->setItems({back, top});
    window->addSubview(navigation);

    auto tabs = std::make_shared<UITabBar>(makeRect(0, 568 - UITabBar::kHeight, 320, UITabBar::kHeight));
    std::vector<std::shared_ptr<UITabBarItem>> items;
    for (const char* title : {"消息", "联系人", "设置"}) items.push_back(std::make_shared<UITabBarItem>(title, nullptr, 0));
    tabs->setItems(items);
    tabs->setSelectedIndex(1);
    window->addSubview(tabs);
    // Takes the redraw request left by the set-up, so that the one seen below comes from the
    // badge.
    window->takeNeedsDisplay();
    items[0]->setBadgeValue("99+");
    EXPECT_TRUE(window->needsDisplay()) << "a badge changed on a shown bar";
    const QImage image = render();

    const auto isWhite = [](const QColor& pixel) { return pixel.lightness() > 230; };
    EXPECT_GT(countPixels(image, makeRect(130, 10, 60, 24), isWhite), 40) << "the title's glyphs, centred";
    const Rect backButton = navigation->leftButtonFrame();
    // An empty frame would make the samples below meaningless, so the test stops here if no back
    // button is shown.
    ASSERT_FALSE(backButton.size.isEmpty());
    // Both samples are at the same height, so a shade that changes down the bar cannot decide the
    // result: one is 3 points inside the button, the other 10 points past its right edge.
    EXPECT_LT(at(image, backButton.minX() + 3, backButton.center().y).lightness(),
              at(image, backButton.maxX() + 10, backButton.center().y).lightness())
        << "the back button's box";
    EXPECT_GT(countPixels(image, backButton, isWhite), 20) << "its title";

    // badgeFrame is in the tab bar's coordinates. Adding the bar's top gives window coordinates; x
    // needs no change because the bar starts at 0.
    const Rect badge = tabs->badgeFrame(0).offsetBy(0, tabs->frame().minY());
    EXPECT_TRUE(isRed(at(image, badge.minX() + 3.5, badge.center().y))) << "the badge";
    EXPECT_GT(countPixels(image, badge, isWhite), 10) << "the badge's value";
    EXPECT_TRUE(tabs->badgeFrame(1).size.isEmpty());
    const double tabsTop = tabs->frame().minY();
    // Three tabs share 320 points, about 106.7 each, so x 160 is the middle of the selected second
    // tab and 53 that of the first. The rectangle below, 107 to 213, spans the second.
    EXPECT_GT(at(image, 160, tabsTop + 5).lightness(), at(image, 53, tabsTop + 5).lightness()) << "the selected tab";
    EXPECT_GT(countPixels(image, makeRect(107, tabsTop + 34, 106, 13), isWhite), 10) << "the selected tab's title";
}

TEST_F(ControlDrawingTest, ControlsDrawTheirState) {
    // The switches are given no size, so the samples 10 points in from their left edges rely on a
    // switch having a size of its own.
    auto on = std::make_shared<UISwitch>(makeRect(20, 20, 0, 0)), off = std::make_shared<UISwitch>(makeRect(120, 20, 0, 0));
    on->setOn(true);
    auto segments = std::make_shared<UISegmentedControl>(std::vector<std::string>{"全部", "未读"}, makeRect(20, 80, 200, 30));
    segments->setSelectedSegmentIndex(1);
    auto progress = std::make_shared<UIProgressView>(UIProgressView::Style::standard, makeRect(20, 140, 200, 10));
    // Half of 200 points from x 20 ends at x 120: the sample at 60 is in the filled part, the one
    // at 180 beyond it.
    progress->setProgress(0.5);
    auto spinner = std::make_shared<UIActivityIndicatorView>(UIActivityIndicatorView::Style::gray);
    spinner->setCenter({160, 200});
    spinner->startAnimating();
    auto detail = std::make_shared<UIButton>(makeRect(250, 20, 24, 24), UIButton::ButtonType::detailDisclosure);
    auto pressed = std::make_shared<UIButton>(makeRect(280, 20, 24, 24), UIButton::ButtonType::detailDisclosure);
    pressed->setHighlighted(true);
    for (const auto& view : std::vector<std::shared_ptr<UIView>>{on, off, segments, progress, spinner, detail, pressed}) {
        window->addSubview(view);
    }
    const QImage image = render();

    EXPECT_TRUE(isBlue(at(image, 30, 33))) << "a switch that is on";
    EXPECT_GT(at(image, 130, 33).lightness(), 200) << "one that is off";
    // The segments are 100 points wide, from 20 and from 120, so 70 and 175 are their middles. A y
    // of 82 is 2 points below the top edge, clear of the titles.
    EXPECT_TRUE(isBlue(at(image, 125 + 50, 82))) << "the selected segment";
    EXPECT_GT(at(image, 70, 82).lightness(), 200) << "the other";
    EXPECT_TRUE(isBlue(at(image, 60, 145))) << "the part done";
    EXPECT_FALSE(isBlue(at(image, 180, 145))) << "the part to come";
    EXPECT_GT(countPixels(image, spinner->frame(), [](const QColor& pixel) { return pixel.lightness() < 200; }), 30);
    EXPECT_TRUE(isBlue(at(image, 256, 32))) << "a detail-disclosure button's mark";
    EXPECT_GT(countPixels(image, detail->frame(), [](const QColor& pixel) { return pixel.lightness() > 240; }), 10) << "its arrow";
    // 256 and 286 are the same spot in the two buttons, 6 points from the left edge, so only the
    // pressed state differs.
    EXPECT_LT(at(image, 286, 32).lightness(), at(image, 256, 32).lightness()) << "pressed, darker";
}

TEST_F(ControlDrawingTest, ASheetRisesOverAVeilAndAToastShowsItsText) {
    auto sheet = std::make_shared<UIActionSheet>("选择", std::weak_ptr<UIActionSheetDelegate>{}, "取消", "删除",
                                                 std::vector<std::string>{"拍照"});
    sheet->showInView(window);
    QImage image = render();
    // White at 0.6 is what a black veil of 40 per cent leaves of the white window: 0.4 * 0 + 0.6 *
    // 1.
    EXPECT_TRUE(nearAt(image, {10, 10}, UIColor::white(0.6))) << "the veil";
    const Rect box = sheet->frame();
    EXPECT_EQ(box.maxY(), UIScreen::mainScreen().bounds().maxY());
    // buttonFrame is relative to the sheet, so its origin is added to sample the picture and taken
    // off again for buttonIndexAtPoint, which expects the sheet's own coordinates.
    const Rect destructive = sheet->buttonFrame(sheet->destructiveButtonIndex()).offsetBy(box.minX(), box.minY());
    EXPECT_GT(at(image, destructive.minX() + 4, destructive.center().y).lightness(), 240) << "a light button";
    EXPECT_GT(countPixels(image, destructive, isRed), 20) << "the destructive title";
    EXPECT_EQ(sheet->buttonIndexAtPoint({destructive.center().x - box.minX(), destructive.center().y - box.minY()}),
              sheet->destructiveButtonIndex());
    // Takes the sheet down so that it is not in the picture drawn for the toast.
    UIActionSheet::dismissAll();

    const auto toast = UIToastView::show(window, "已复制 copied", 2, "center");
    image = render();
    EXPECT_GT(countPixels(image, toast->frame(), [](const QColor& pixel) { return pixel.lightness() > 200; }), 20)
        << "white text in the dark box";
}

// Copies, so the edit menu shows over it.
class CopyingView : public UIView {
public:
    using UIView::UIView;
    // The string has to match the action of the menu item set in the test; other actions are
    // refused.
    bool canPerformAction(const std::string& action, const void*) const override { return action == "copy:"; }
};

TEST_F(ControlDrawingTest, TheEditMenuShowsOverItsTargetAndMarksTheScreen) {
    const auto bubble = std::make_shared<CopyingView>(makeRect(40, 300, 200, 60));
    window->addSubview(bubble);
    ASSERT_TRUE(bubble->becomeFirstResponder());
    // The menu is one object for the whole process, so the test hides it again before it ends.
    auto& menu = UIMenuController::sharedMenuController();
    menu.setMenuItems({{"复制", "copy:"}});
    menu.setTargetRect(bubble->bounds(), bubble);
    // Empties the dirty area left by the set-up, so what is taken after showing the menu comes
    // from the menu.
    UIWindow::takeScreenDirtyRect();
    menu.setMenuVisible(true, true);
    const Rect shown = menu.menuFrame();
    // An intersection equal to shown means that the dirty area covers the whole menu; it may be
    // larger.
    EXPECT_EQ(UIWindow::takeScreenDirtyRect().intersection(shown), shown);
    const QImage image = render();
    EXPECT_LT(at(image, shown.minX() + 3, shown.center().y).lightness(), 60) << "the dark strip";
    EXPECT_GT(countPixels(image, shown, [](const QColor& pixel) { return pixel.lightness() > 200; }), 20) << "its title";
    menu.setMenuVisible(false, true);
    // Hiding has to mark the same place again, or the strip would stay on the screen. The frame
    // was kept in shown while the menu was visible.
    EXPECT_EQ(UIWindow::takeScreenDirtyRect().intersection(shown), shown) << "gone: drawn again";
    EXPECT_GT(at(render(), shown.minX() + 3, shown.center().y).lightness(), 240);
}

}  // namespace
}  // namespace quenta::test
