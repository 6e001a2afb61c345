/*
 * Checks how the organisation row cell lays itself out and which buttons it shows for a given
 * level and mode flag. Each cell comes from Cell::create, and setters called later have to place
 * the labels again. Expected frames are mostly written as sums on the 320-point row, so the
 * margins behind them stay visible.
 */
#include <gtest/gtest.h>

#include "iPhone/UI/Organization/HVUIOrganizationContacterTableViewCell.h"
#include "tests/support/ScreenTest.h"

namespace quenta::test {
namespace {

using Cell = HVUIOrganizationContacterTableViewCell;

class RowCellTest : public ScreenTest {};

// Titles are 12 points: a narrow character is 6 wide, a wide one 12, a line 14 high. The member's
// name label ends at 175, so a row 320 wide leaves 125 for the title.
TEST_F(RowCellTest, TitleTakesOneLineWhenItFitsElseWrapsWithoutCoveringTheName) {
    const struct {
        const char* why;
        std::string title;
        unsigned level;
        int modeFlag;
        Rect frame;
    } cases[] = {
        {"fits on one line", "Manager", 0, 0, {320 - 10 - 42, 21, 42, 14}},
        {"half of it fits", std::string(15 * 3, '\0'), 0, 0, {320 - 10 - 96, 14, 96, 28}},
        {"not even half fits", std::string(20 * 3, '\0'), 0, 0, {185, 14, 125, 28}},
        {"indented and ticked", "Manager", 2, 1, {261 - 10 - 42, 21, 42, 14}},
    };
    // Taken by value because the title is rewritten below. The zero bytes only carry a length: 45
    // of them stand for 15 characters of three bytes each.
    for (auto c : cases) {
        SCOPED_TRACE(c.why);
        if (c.title.front() == '\0') {  // that many wide characters
            std::string wide;
            for (size_t n = 0; n < c.title.size() / 3; ++n) wide += "职";
            c.title = wide;
        }
        const auto cell = Cell::create(c.level, c.modeFlag, Cell::kMemberIdentifier);
        cell->setContacterTitle(c.title);
        EXPECT_EQ(cell->titleLabel()->frame(), c.frame);
    }
}

TEST_F(RowCellTest, LevelAndModesPlaceTheRowAndShowItsButtons) {
    // Bit 1 of the flag shows the tick button and bit 2 the edit button. Each level indents by 10,
    // ticking adds 39 on the left and editing takes 41 on the right. Level 3 with both starts at
    // 30 + 39 = 69 and is 320 - 69 - 41 = 210 wide.
    const struct {
        unsigned level;
        int modeFlag;
        Rect indentation;
    } cases[] = {{0, 0, {0, 0, 320, 56}}, {2, 1, {59, 0, 261, 56}}, {1, 2, {10, 0, 269, 56}}, {3, 3, {69, 0, 210, 56}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.modeFlag);
        const auto cell = Cell::create(c.level, c.modeFlag, Cell::kBranchIdentifier);
        EXPECT_EQ(cell->indentationView()->frame(), c.indentation);
        EXPECT_EQ(cell->selectBtn()->isHidden(), (c.modeFlag & 1) == 0);
        EXPECT_EQ(cell->editBtn()->isHidden(), (c.modeFlag & 2) == 0);
    }
    const auto cell = Cell::create(0, 0, Cell::kMemberIdentifier);
    cell->setContacterTitle("Manager");
    // Switching modes after the title is set narrows the row to 320 - 39 = 281, so the title has
    // to move with it.
    cell->setSelectMode(true);
    EXPECT_EQ(cell->indentationView()->frame(), (Rect{39, 0, 281, 56}));
    EXPECT_EQ(cell->titleLabel()->frame().origin.x, 281 - 10 - 42);  // laid out again
}

TEST_F(RowCellTest, BranchCountFollowsItsNameWhichYieldsRoomToIt) {
    const auto cell = Cell::create(0, 0, Cell::kBranchIdentifier);
    cell->setName("Sales", 12);
    EXPECT_EQ(cell->memberCount()->text(), "(12)");
    EXPECT_EQ(cell->nameLabel()->frame(), (Rect{20, 0, 50, 56}));
    EXPECT_EQ(cell->memberCount()->frame(), (Rect{72, 0, 32, 56}));

    // The name is cut to 320 - 32 - 2 - 5 - 20 = 261 points, which keeps the whole count visible
    // at the right edge.
    cell->setName(std::string(40, 'x'), 12);  // 400 points of name
    EXPECT_EQ(cell->nameLabel()->frame().size.width, 320 - 32 - 2 - 5 - 20);
    EXPECT_EQ(cell->memberCount()->frame().origin.x, 320 - 32 - 5);
}

TEST_F(RowCellTest, UnfoldTurnsTheArrowAndTicksSwapTheImage) {
    const auto cell = Cell::create(0, 1, Cell::kBranchIdentifier);
    EXPECT_TRUE(cell->arrow()->transform().isIdentity());
    cell->setUnfold(true, true);
    EXPECT_FALSE(cell->arrow()->transform().isIdentity());
    cell->setUnfold(false);
    EXPECT_TRUE(cell->arrow()->transform().isIdentity());
    cell->setSelectState(true);
    EXPECT_TRUE(cell->selectState());
}

}  // namespace
}  // namespace quenta::test
