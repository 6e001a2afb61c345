/*
 * Tests a row of the conversation list: how much room its name gets and what a tap on its head
 * opens. Two helpers build the group and one-to-one entries that rows are fed with. Names are
 * measured on a bare cell, while taps go to a cell that a table in the window has asked for
 * through the fixture's data source. Two subclasses make protected steps of the cell callable, so
 * a test can run one step without those that normally surround it.
 */
#include <chrono>

#include <gtest/gtest.h>

#include "Core/Utils/CoreUtils.h"
#include "Core/Model/HVModelContact.h"
#include "Core/Model/HVModelMessageGroup.h"
#include "Core/Model/HVModelPersonalMsgGroup.h"
#include "Platform/Foundation/AtomicFile.h"
#include "Platform/UIKit/Bitmap.h"
#include "Platform/UIKit/PNGCodec.h"
#include "Platform/UIKit/UITableView.h"
#include "iPhone/UI/Organization/HVUIOrgMemberDetailInfoController.h"
#include "iPhone/UI/Chat/HVMessageListAdapter.h"
#include "iPhone/UI/Chat/UITableCellContactWayListItems.h"
#include "tests/iPhone/UI/Contacts/ContactsScreenFixture.h"

namespace quenta {
namespace {

using namespace std::chrono_literals;

// The name step alone: the base's later steps lay the name out again for the date and the marks.
class NameStepCell : public UITableCellContactWayListItems {
public:
    using UITableCellContactWayListItems::UITableCellContactWayListItems;
    using UITableCellContactWayListItems::setParameterContacterName;
};

// The steps a row runs on its own, reached without an entry.
class StepsCell : public UITableCellContactWayListItems {
public:
    using UITableCellContactWayListItems::UITableCellContactWayListItems;
    using UITableCellContactWayListItems::imageClick;
    using UITableCellContactWayListItems::setParameterContacterName;
};

// The picture id is set only when one is passed, so a group without a picture keeps the model's
// own default for it.
std::shared_ptr<HVMessageListAdapter> groupEntry(const std::string& name, const std::string& picture = "") {
    auto group = std::make_shared<HVModelMessageGroup>();
    group->msgGroupID = 5;
    group->mode = 3;
    group->setConverGroupName(name);
    if (!picture.empty()) group->converGroupHeaderResourceID = picture;
    return HVMessageListAdapter::adapterWithMessageGroup(group);
}

// A one-to-one conversation; with a name, its peer is known by that name.
std::shared_ptr<HVMessageListAdapter> personalEntry(const std::string& mobile, int64_t unread, const std::string& name = "") {
    // The name travels as the alias of a card inside the contact. Without a name no contact is
    // attached at all, which leaves the entry with the number alone.
    auto personal = std::make_shared<HVModelPersonalMsgGroup>();
    personal->currMobile = mobile;
    personal->unReadCount = unread;
    if (!name.empty()) {
        auto card = std::make_shared<HVModelContactCard>();
        card->setAlias(name);
        personal->contact = std::make_shared<HVModelContact>();
        personal->contact->setInActivedCard(card);
    }
    return HVMessageListAdapter::adapterWithPersonal(personal);
}

// The conversation list's rows in a table of the key window, as the list shows them.
class ConversationCellTest : public test::ContactsScreenFixture {
protected:
    // The data source reads entries at the moment it is asked, so show() can exchange the content
    // and reload without setting it up again. It makes a new cell for each request instead of
    // reusing one, so nothing from an earlier case is left in the row.
    ConversationCellTest() {
        source->numberOfRowsInSection = [this](UITableView&, int) { return static_cast<int>(entries.size()); };
        source->cellForRowAtIndexPath = [this](UITableView&, NSIndexPath at) -> std::shared_ptr<UITableViewCell> {
            auto cell = std::make_shared<UITableCellContactWayListItems>(UITableViewCell::Style::defaultStyle, "Entry");
            cell->setViewCtrl(screen);
            cell->setAdapter(entries.at(at.row));
            return cell;
        };
        table->setRowHeight(64);
        table->setDataSource(source);
        push(screen);
        screen->view()->addSubview(table);
    }

    // Shows one entry as the whole list and returns its row. entries has to be replaced before the
    // reload, since both the row count and the cell are taken from it. The cast gives null when
    // the table has no such cell, hence the check in the caller.
    std::shared_ptr<UITableCellContactWayListItems> show(std::shared_ptr<HVMessageListAdapter> entry) {
        entries = {std::move(entry)};
        table->reloadData();
        return std::dynamic_pointer_cast<UITableCellContactWayListItems>(table->cellForRowAtIndexPath({0, 0}));
    }

    std::shared_ptr<UIViewController> screen = std::make_shared<UIViewController>();
    std::shared_ptr<UITableView> table = std::make_shared<UITableView>(Rect{0, 0, 320, 400});
    std::shared_ptr<UITableViewDataSource> source = std::make_shared<UITableViewDataSource>();
    std::vector<std::shared_ptr<HVMessageListAdapter>> entries;
};

// Twelve characters are 192 points: they fit the group's box of 194 but exceed 170, so the name is
// cut. Three are 48. The one-to-one name has ten characters, 160 points. With unread messages it
// has 194 - 35 - 20 = 139, room for eight, or 128; without them it has 159, one point too few for
// the tenth, so the line holds nine, or 144.
TEST_F(ConversationCellTest, TheNameIsMeasuredInTheRoomItsEntryLeavesAndCutAt170) {
    // 16-point text: a wide character is 16 points. Box: 194, less 35 for a one-to-one
    // conversation, less 20 with unread messages; a name wider than 170 is cut to (66, 9, 170, 18).
    const struct {
        const char* what;
        std::shared_ptr<HVMessageListAdapter> entry;
        Rect frame;
    } cases[] = {
        {"a long group name", groupEntry("一二三四五六七八九十一二"), {66, 9, 170, 18}},
        {"a short group name", groupEntry("产品组"), {66, 14, 48, 18}},
        {"a one-to-one name with unread messages wraps within 139", personalEntry("13800138000", 2, "欧阳一二三四五六七八"), {66, 14, 128, 18}},
        {"the same without unread messages within 159", personalEntry("13800138000", 0, "欧阳一二三四五六七八"), {66, 14, 144, 18}},
    };
    for (const auto& c : cases) {
        NameStepCell cell(UITableViewCell::Style::defaultStyle, "Entry");
        cell.setAdapter(c.entry);
        // No expected frame starts at x 67 or is 60 wide, so a step that left the label where it
        // was would fail in each case.
        cell.nameLabel()->setFrame({67, 14, 60, 18});
        cell.setParameterContacterName();
        EXPECT_EQ(cell.nameLabel()->frame(), c.frame) << c.what;
    }
}

TEST_F(ConversationCellTest, ATapOnTheHeadOpensTheGroupPictureOrTheDirectoryCardOfTheMobile) {
    // The one member in the directory has the number of the "card" case. The number ending in 1 is
    // just as well formed but belongs to nobody there, which separates "not found" from "not a
    // mobile".
    addDirectoryMembers(300, 1, "13800138000");
    // The group's picture is on the device (a picture still loading ignores taps).
    const std::string picture = "0f8fad5b-d9cb-469f-a165-70867728950e";
    // Two by two pixels are enough for a picture that only has to be there. The same bytes are
    // written under the header, normal and message names, so whichever of these files is read, it
    // exists.
    const Bytes png = PNGCodec::encode(Bitmap(2, 2));
    for (const auto& path : {CoreUtils::getHeaderFileNameWithResID(picture), CoreUtils::getNormalImgWithResID(picture),
                             CoreUtils::getMsgImgWithResID(picture)})
        ASSERT_TRUE(AtomicFile::write(path, ByteView(png.data(), png.size())));
    const struct {
        const char* what;
        std::shared_ptr<HVMessageListAdapter> entry;
        const char* opens;  // "viewer", "card" or nothing
    } cases[] = {
        {"a group with a picture", groupEntry("产品组", picture), "viewer"},
        {"a group without one", groupEntry("产品组"), ""},
        {"a directory member's number", personalEntry("13800138000", 0), "card"},
        {"a number not in the directory", personalEntry("13800138001", 0), ""},
        {"a number that is no mobile", personalEntry("0215555666", 0), ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto cell = show(c.entry);
        ASSERT_TRUE(cell);
        ASSERT_TRUE(driver().tap(*cell->headerImage()));
        advance(1s);
        // The two outcomes are looked for in different places: the viewer comes as a navigation
        // controller presented over this one, the card as a controller pushed on the stack.
        const std::string opens = std::dynamic_pointer_cast<UINavigationController>(navigation->presentedViewController()) ? "viewer"
                                  : std::dynamic_pointer_cast<HVUIOrgMemberDetailInfoController>(top())                  ? "card"
                                                                                                                        : "";
        EXPECT_EQ(opens, c.opens);
        // Both ways back are conditional: in a case that opens nothing, an unconditional pop would
        // be aimed at screen itself, which holds the table for the next case.
        if (navigation->presentedViewController()) navigation->dismissViewControllerAnimated(false);
        if (top() != screen) navigation->popViewControllerAnimated(false);
        advance(1s);
    }
}

// The list can hand out a row before it has an entry: naming it and tapping its head do nothing.
TEST_F(ConversationCellTest, ARowWithoutAnEntryNamesNothingAndOpensNothing) {
    // Unlike the rows made by the data source, this cell never gets setAdapter(). The old text put
    // in the label shows whether naming touches it: clearing it would fail as much as writing a
    // new name.
    StepsCell cell(UITableViewCell::Style::defaultStyle, "Entry");
    cell.setViewCtrl(screen);
    cell.nameLabel()->setText("旧");
    cell.setParameterContacterName();
    EXPECT_EQ(cell.nameLabel()->text(), "旧");
    // The cell is in no table or window, so the handler is called directly instead of through a
    // tap. Time is then advanced, to let a screen that was wrongly opened come up before the
    // checks.
    cell.imageClick(*cell.headerImage());
    advance(1s);
    EXPECT_EQ(top(), screen);
    EXPECT_FALSE(navigation->presentedViewController());
}

}  // namespace
}  // namespace quenta
