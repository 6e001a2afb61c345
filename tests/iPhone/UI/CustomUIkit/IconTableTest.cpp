/*
 * Checks a grid that lays icons out in table rows, and the row used for contacts. The grid splits
 * its list of IconInfo objects into rows of maxIconNumInRow; a row cell holds that many controls
 * and hides those without an icon. A tap on a control ends in the grid's iconClick, which
 * MemberGrid overrides to record the name. showGrid puts such a grid into a visible window and
 * lays it out, so that cells exist to be inspected and tapped.
 */
#include <gtest/gtest.h>

#include "Platform/UIKit/UIWindow.h"
#include "iPhone/UI/CustomUIkit/CustomTableViewCell.h"
#include "iPhone/UI/CustomUIkit/HVUIIconTableView.h"
#include "iPhone/UI/CustomUIkit/HVUIIconTableViewCell.h"
#include "tests/support/ScreenTest.h"

namespace quenta {
namespace {

struct Person : IconInfo {
    explicit Person(std::string name, std::optional<std::string> position = std::nullopt)
        : name(std::move(name)), position(std::move(position)) {}
    Text iconResId() const override { return std::string(); }
    Text iconName() const override { return name; }
    int64_t iconType() const override { return 3; }
    // The tag follows the optional, so a Person made without a position has none.
    bool hasIconTag() const override { return position.has_value(); }
    Text iconTag() const override { return position; }

    std::string name;
    std::optional<std::string> position;
};

// A member grid as the organisation screens derive it: it records the icons tapped.
class MemberGrid : public HVUIIconTableView {
public:
    using HVUIIconTableView::HVUIIconTableView;
    void iconClick(HVUIIconControl& control) override { tapped.push_back(control.iconInfo()->iconName().value_or("")); }
    std::vector<std::string> tapped;
};

std::vector<std::shared_ptr<IconInfo>> people(int count) {
    std::vector<std::shared_ptr<IconInfo>> infos;
    // Names count from 1 while positions count from 0, so "成员2" is the icon at index 1.
    for (int n = 1; n <= count; ++n) infos.push_back(std::make_shared<Person>("成员" + std::to_string(n), "职员"));
    return infos;
}

class IconTableTest : public test::ScreenTest {
protected:
    IconTableTest() { window->makeKeyAndVisible(); }

    std::shared_ptr<MemberGrid> showGrid(int icons) {
        auto grid = std::make_shared<MemberGrid>(Rect{0, 20, 320, 460}, people(icons));
        window->addSubview(grid);
        grid->reloadData();
        grid->layoutIfNeeded();
        return grid;
    }
    // Asks the grid for the cell of a row, which need not be the one on screen. The case that taps
    // takes its cell from visibleCells instead.
    static std::shared_ptr<HVUIIconTableViewCell> row(MemberGrid& grid, int index) {
        return std::dynamic_pointer_cast<HVUIIconTableViewCell>(grid.cellForRowAtIndexPath(NSIndexPath{0, index}));
    }

    std::shared_ptr<UIWindow> window = std::make_shared<UIWindow>();
};

TEST_F(IconTableTest, NineIconsFillThreeRowsOfFourTheLastShowingOne) {
    auto grid = showGrid(9);
    EXPECT_EQ(grid->numberOfRowsInSection(0), 3);
    const auto first = row(*grid, 0)->iconControlArray();
    ASSERT_EQ(first.size(), 4u);
    // Four icons share a width of 320, so each is 80 wide and the last starts at 240.
    for (size_t i = 0; i < 4; ++i) EXPECT_EQ(first[i]->frame(), (Rect{80.0 * i, 10, 80, 90}));
    EXPECT_EQ(first[1]->iconName()->text(), "成员2");

    const auto last = row(*grid, 2)->iconControlArray();
    ASSERT_EQ(last.size(), 4u);
    EXPECT_FALSE(last[0]->isHidden());
    EXPECT_EQ(last[0]->iconName()->text(), "成员9");
    // The ninth icon stands alone in its row. The three spare controls stay in the cell but must
    // be hidden.
    for (size_t i = 1; i < 4; ++i) EXPECT_TRUE(last[i]->isHidden());
}

TEST_F(IconTableTest, NoIconsNoRows) { EXPECT_EQ(showGrid(0)->numberOfRowsInSection(0), 0); }

TEST_F(IconTableTest, RowsFollowTheNumberOfIconsInARow) {
    auto grid = std::make_shared<MemberGrid>(Rect{0, 20, 320, 460}, people(10));
    grid->setMaxIconNumInRow(3);
    EXPECT_EQ(grid->numberOfRowsInSection(0), 4);  // the tenth icon gets a row of its own
    // Zero icons in a row cannot be laid out, so the grid goes back to 4, and ten icons fill 3
    // rows.
    grid->setMaxIconNumInRow(0);
    EXPECT_EQ(grid->maxIconNumInRow(), 4u);
    EXPECT_EQ(grid->numberOfRowsInSection(0), 3);
}

TEST_F(IconTableTest, AnIconShowsItsPictureNameAndTagAndHandsItsTapToTheGrid) {
    auto grid = showGrid(2);
    const auto control = row(*grid, 0)->iconControlArray()[1];
    // Centred in the 80 wide control: (80 - 62) / 2 = 9. The picture ends at 6 + 62 = 68, just
    // above the name at 70.
    EXPECT_EQ(control->icon()->frame(), (Rect{9, 6, 62, 62}));
    EXPECT_EQ(control->icon()->imageType(), 3);
    EXPECT_EQ(control->iconName()->frame().origin.y, 70);
    EXPECT_EQ(control->iconTag()->frame().origin.y, 84);
    EXPECT_EQ(control->iconTag()->text(), "职员");
    control->setSelected(true);
    EXPECT_FALSE(control->selectMark()->isHidden());
    control->setSelected(false);
    EXPECT_TRUE(control->selectMark()->isHidden());

    const auto shown = grid->visibleCells();
    ASSERT_FALSE(shown.empty());
    const auto onScreen = std::static_pointer_cast<HVUIIconTableViewCell>(shown[0])->iconControlArray()[1];
    ASSERT_TRUE(driver().tap(*onScreen));
    EXPECT_EQ(grid->tapped, (std::vector<std::string>{"成员2"}));
}

TEST_F(IconTableTest, ANewModeTakesItsRowHeight) {
    auto grid = showGrid(5);
    // Both heights are set before the mode, because setModeFlag is what copies the matching one
    // into rowHeight: mode 1 the normal one, mode 2 the selectable one.
    grid->normalRowHeight = 120;
    grid->selectableRowHeight = 100;
    grid->setModeFlag(1);
    EXPECT_EQ(grid->rowHeight(), 120);
    grid->setModeFlag(2);
    EXPECT_EQ(grid->rowHeight(), 100);
}

TEST_F(IconTableTest, ContactRowPutsItsTextsRightOfTheHeadPicture) {
    auto cell = CustomTableViewCell::create(UITableViewCell::Style::subtitle, "Contact");
    cell->setFrame(Rect{0, 0, 320, 56});
    cell->layoutSubviews();
    EXPECT_EQ(cell->headerImageView()->frame(), (Rect{50, 10, 36, 36}));
    EXPECT_EQ(cell->headerImageView()->imageType(), 3);
    // The status picture overlaps the lower right corner of the head picture, which ends at 86 and
    // 46. The texts start at 98, clear of both.
    EXPECT_EQ(cell->statusImgView()->frame(), (Rect{78, 37, 13.5, 13.5}));
    EXPECT_EQ(cell->textLabel()->frame().origin.x, 98);
    EXPECT_EQ(cell->detailTextLabel()->frame().origin.x, 98);
}

}  // namespace
}  // namespace quenta
