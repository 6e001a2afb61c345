/*
 * Drives a single contact row cell directly, with no table around it, and checks its text colours,
 * subview frames and content offset after each state change. The same cell is used throughout the
 * case, so later expectations build on the states set before them.
 */
#include <gtest/gtest.h>

#include "Platform/UIKit/UITableView.h"
#include "iPhone/UI/Base/Palette.h"
#include "iPhone/UI/Contacts/UITableCellContacterListItem.h"
#include "tests/iPhone/UI/Contacts/ContactsScreenFixture.h"

namespace quenta {
namespace {

class ContactCellsTest : public test::ContactsScreenFixture {};

TEST_F(ContactCellsTest, ContactRowTextsTurnWhiteWhenSelectedOrHighlightedAndTheContentMovesWhileEditing) {
    UITableCellContacterListItem cell(UITableViewCell::Style::defaultStyle, "Contact");
    const UIColor white = UIColor::white(1), name = Palette::rgb(49, 49, 49), detail = Palette::rgb(128, 128, 128);
    EXPECT_EQ(cell.headerImgBtn()->frame(), (Rect{9, 10, 36, 36}));
    EXPECT_EQ(cell.nameLabel()->frame(), (Rect{55, 10, 200, 18}));
    EXPECT_TRUE(cell.bgView()->isHidden());

    cell.setSelected(true, false);
    EXPECT_EQ(cell.nameLabel()->textColor(), white);
    EXPECT_EQ(cell.onlineLabel()->textColor(), white);
    cell.setSelected(false, false);
    EXPECT_EQ(cell.nameLabel()->textColor(), name);
    EXPECT_EQ(cell.detailLabel()->textColor(), detail);
    EXPECT_EQ(cell.onlineLabel()->textColor(), white) << "the online label keeps its colour";

    cell.setHighlighted(true, false);
    EXPECT_EQ(cell.detailLabel()->textColor(), white);
    cell.setHighlighted(false, false);
    // Ending a highlight, unlike ending a selection, recolours the online label: white(0) while
    // nothing is shown as online, and rgb(0, 88, 0) once setShowsOnline(true) is followed by
    // another setHighlighted(false).
    EXPECT_EQ(cell.onlineLabel()->textColor(), UIColor::white(0));
    cell.setShowsOnline(true);
    cell.setHighlighted(false, false);
    EXPECT_EQ(cell.onlineLabel()->textColor(), Palette::rgb(0, 88, 0));

    cell.setEditing(true, false);
    // Layout is forced so that the frame read next reflects the editing state.
    cell.layoutIfNeeded();
    EXPECT_EQ(cell.contentView()->frame().origin.x, 35);
    cell.setEditing(false, false);
    cell.layoutIfNeeded();
    EXPECT_EQ(cell.contentView()->frame().origin.x, 0);
}

}  // namespace
}  // namespace quenta
