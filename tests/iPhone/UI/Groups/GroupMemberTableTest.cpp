/*
 * Checks the member list table through an owner that holds the table and its group, carries the
 * choosing flag and records searches and waits. Cases set the group's fields either in open or
 * later on owner->group; rows pick the change up at the next reload, while a removal checks the
 * rules at the moment it is committed. Row numbers are indexes into membersMuArray, in the order
 * shown. Removals go out as packets, and the service's change comes back later through a
 * notification that rebuilds the list, so those steps are awaited with waitFor.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "Core/Business/HVSyncConversationGroupReq.h"
#include "Core/Utils/HVSettings.h"
#include "Platform/UIKit/UIAlertView.h"
#include "iPhone/UI/Shared/GroupMemberRules.h"
#include "tests/iPhone/UI/Groups/GroupMemberTableTest.h"
#include "tests/support/RecordingScreenNavigation.h"

namespace quenta::test {
namespace {

TEST_F(GroupMemberTableTest, TheUserAndTheCreatorStandFirstAndRemovedMembersAreNotShown) {
    // The creator belongs to the group without being listed here, which makes five people. 波 has
    // status 1 and is left out, so four are shown, and 次 is the one registered member in the
    // header.
    const int64_t id = makeGroup("13700000009", {person("13700000001", "阿"), person(kMobile, "我"),
                                                 person("13700000002", "波", {{"status", 1}}),
                                                 person("13700000003", "次", {{"registered", 1}})});
    const auto owner = open(id);
    const auto& shown = owner->table->membersMuArray();
    ASSERT_EQ(shown.size(), 4u);
    // Only the first two places are compared; the order of the other two is left open.
    EXPECT_EQ(loginNames({shown.begin(), shown.begin() + 2}),
              (std::vector<std::string>{kMobile, "13700000009"}))
        << "the one of the two met later in the group's order stands first";
    EXPECT_EQ(owner->table->headerText(), "群成员 4 人(上限20人)  已注册 1 人") << "the service's free capacity";
}

TEST_F(GroupMemberTableTest, HeaderCountsShownAndRegisteredMembersAgainstTheCapacity) {
    using Member = GroupMemberRules::Member;
    // The header is computed from the members and the capacity alone, so bare records with a
    // status and a registration type are enough and no group or screen is needed.
    const auto member = [](int64_t status, int64_t registered) {
        auto made = std::make_shared<HVModelMessageGroupMember>();
        made->setStatus(status);
        made->setRegType(registered);
        return made;
    };
    std::vector<Member> twelve;
    // Members 0, 1 and 2 are registered, which gives 3 of 12.
    for (int i = 0; i < 12; ++i) twelve.push_back(member(0, i < 3 ? 1 : 0));
    // A capacity of -1 is written as 不限人, while 100 below appears as the number.
    EXPECT_EQ(GroupMemberRules::headerText(twelve, -1), "群成员 12 人(上限不限人)  已注册 3 人");
    EXPECT_EQ(GroupMemberRules::headerText({member(0, 0), member(0, 0)}, 100), "群成员 2 人(上限100人)  已注册 0 人");
}

// Hidden numbers are hidden everywhere: in the rows and in what a search can find.
TEST_F(GroupMemberTableTest, HiddenNumbersAreNeitherShownNorSearchedForAnOrdinaryMember) {
    const int64_t id = makeGroup(kMobile, {person("13700000001", "张三"), person("13700000002", "李四")});
    struct Case {
        const char* name;
        bool privacy;
        bool manager;
        bool numbersFound;
    };
    for (const Case c : {Case{"open group", false, false, true}, Case{"hidden, member", true, false, false},
                         Case{"hidden, manager", true, true, true}}) {
        SCOPED_TRACE(c.name);
        const auto owner = open(id, [&](HVModelMessageGroup& group) {
            group.privacyFlag = c.privacy ? 1 : 0;
            group.selfIsManager = c.manager;
            // Naming another creator leaves the manager flag as the only thing that sets the user
            // apart from an ordinary member.
            group.converGroupCreatorLoginName = "13700000009";
        });
        // Row 1 is used because row 0 is the user's own, and the rule concerns other people's
        // numbers.
        const auto texts = rowTexts(*owner->table, 1);
        const auto number = owner->table->membersMuArray().at(1)->loginName().value_or("");
        EXPECT_EQ(std::find(texts.begin(), texts.end(), number) != texts.end(), c.numbersFound)
            << ::testing::PrintToString(texts);
        // The fragment occurs in the numbers of both other members, so a search allowed to look at
        // numbers finds two and one that is not finds none. The search by name below must work in
        // all three cases.
        EXPECT_EQ(search(*owner->table, "137000000").size(), c.numbersFound ? 2u : 0u);
        EXPECT_EQ(search(*owner->table, "李"), std::vector<std::string>{"13700000002"});
        EXPECT_TRUE(owner->searching);
        navigation->popToRootViewControllerAnimated(false);
        advance(1s);
    }
}

// A login name of megabytes is kept whole, but the row's label gets only its first 1,024 bytes.
TEST_F(GroupMemberTableTest, ALoginNameOfMegabytesHandsTheRowOnlyItsFirstKilobyte) {
    // 6 * 1024 * 1024 is 6,291,456 bytes. Each digit is a single byte, so cutting after 1,024
    // bytes cannot split a character. The name is left empty, so the row has only the number to
    // identify the member.
    const std::string loginName(6 * 1024 * 1024, '7');
    const int64_t id = makeGroup(kMobile, {person(loginName, "")});
    const auto owner = open(id);
    const auto& shown = owner->table->membersMuArray();
    // The match is on the whole login name, which also proves that the stored record was not
    // shortened.
    const auto row = std::find_if(shown.begin(), shown.end(), [&](const auto& m) { return m->loginName() == loginName; });
    ASSERT_NE(row, shown.end());
    const auto texts = rowTexts(*owner->table, static_cast<int>(row - shown.begin()));
    for (const auto& text : texts) EXPECT_LE(text.size(), 1024u);
    EXPECT_NE(std::find(texts.begin(), texts.end(), loginName.substr(0, 1024)), texts.end());
}

// The table takes its rows back from its pool after each reload, so a row often gets the cell of
// another member: it shows its own member only, in each of the table's modes.
TEST_F(GroupMemberTableTest, ARowTakenBackFromThePoolShowsOnlyItsOwnMember) {
    const int64_t id = makeGroup("13700000009", {person(kMobile, "我自己"), person("13700000001", "甲"),
                                                 person("13700000002", "乙", {{"forbidSmsDown", 1}, {"title", "经理"}})});
    const auto owner = open(id);
    auto& table = *owner->table;
    ASSERT_EQ(loginNames(table.membersMuArray()), (std::vector<std::string>{kMobile, "13700000009", "13700000001", "13700000002"}));
    const std::string creatorName = table.membersMuArray()[1]->name().value_or("");
    // The texts a row shows, sorted, and where its name stands.
    const auto shown = [&](int row) {
        // Hidden and empty labels are skipped, so a reused cell may either hide or clear a label
        // it does not need. A visible text left from another member would be an extra entry and
        // fail the comparison. Sorting makes the order of the labels irrelevant.
        std::vector<std::string> texts;
        for (const auto& label : findViews<UILabel>(table.cellForRowAtIndexPath({0, row})))
            if (!label->isHidden() && !label->text().empty()) texts.push_back(label->text());
        std::sort(texts.begin(), texts.end());
        return texts;
    };
    // An empty text (the creator, whom the service leaves unnamed here) shows nothing.
    const auto sorted = [](std::vector<std::string> texts) {
        std::erase(texts, std::string());
        std::sort(texts.begin(), texts.end());
        return texts;
    };
    // The first button in a cell is its choosing mark; front needs every cell to have one, even
    // while it is hidden.
    const auto choice = [&](int row) { return findViews<UIButton>(table.cellForRowAtIndexPath({0, row})).front(); };
    // The addresses identify the cells. Equal sets mean that the same objects were used again,
    // whichever row each one landed in.
    const auto cells = [&] {
        std::set<UITableViewCell*> made;
        for (const auto& cell : table.visibleCells()) made.insert(cell.get());
        return made;
    };
    struct Case {
        const char* name;
        bool choosing;
        bool privacy;
        std::vector<std::vector<std::string>> rows;
    };
    // 乙 carries two extras, 静音 from forbidSmsDown and 经理 from the title. With numbers hidden only
    // the numbers disappear; these extras and the labels 我 and 群主 stay.
    const Case cases[] = {
        {"list", false, false,
         {{"我自己", kMobile, "我"}, {creatorName, "13700000009", "群主"}, {"甲", "13700000001"},
          {"乙", "13700000002", "静音", "经理"}}},
        {"choosing", true, false,
         {{"我自己", kMobile, "我"}, {creatorName, "13700000009", "群主"}, {"甲", "13700000001"},
          {"乙", "13700000002", "静音", "经理"}}},
        {"numbers hidden", false, true, {{"我自己", "我"}, {creatorName, "群主"}, {"甲"}, {"乙", "静音", "经理"}}},
    };
    // This first load fixes the set of cells that every later reload is compared with.
    table.reloadData();
    const auto first = cells();
    ASSERT_EQ(first.size(), 4u);
    // The mark is put on the record of row 3 directly. It lasts through the loop because
    // reloadData redraws the rows without replacing the member records.
    table.selectedMemberSet().insert(table.membersMuArray()[3]);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The flags must be set before the reload that reads them. The modes run from list to
        // choosing and back to not choosing, so the same cells have to show their buttons and then
        // hide them again.
        owner->choosing = c.choosing;
        owner->group->privacyFlag = c.privacy ? 1 : 0;
        table.reloadData();
        EXPECT_EQ(cells(), first) << "the rows are the same cells again";
        for (int row = 0; row < 4; ++row) {
            SCOPED_TRACE(row);
            EXPECT_EQ(shown(row), sorted(c.rows[static_cast<size_t>(row)]));
            EXPECT_EQ(choice(row)->isHidden(), !c.choosing);
            if (!c.choosing) continue;
            // The tag holds the row number and must be rewritten on reuse: a cell that last served
            // row 0 and now serves row 3 has to report 3.
            EXPECT_EQ(choice(row)->tag(), row);
            EXPECT_EQ(choice(row)->isSelected(), row == 3);
        }
    }
}

TEST_F(GroupMemberTableTest, RemovalIsOfferedByTheGroupsRules) {
    // 管 has QUN-MANAGER as the second entry of a comma-separated roleCode, and is not removable in
    // any of the cases below.
    const int64_t id = makeGroup(kMobile, {person("13700000001", "员"), person("13700000002", "管", {{"roleCode", "A,QUN-MANAGER"}})});
    struct Case {
        const char* name;
        int64_t maintainType;
        bool manager;
        std::string creator;
        std::vector<std::string> removable;
    };
    // In an open group an ordinary member may remove 员. With maintainType 1 that takes the manager
    // flag. In the last case 员 is the creator, so nobody is left to remove.
    const Case cases[] = {
        {"open group", 0, false, "13700000009", {"13700000001"}},
        {"managers only, member", 1, false, "13700000009", {}},
        {"managers only, manager", 1, true, "13700000009", {"13700000001"}},
        {"the creator is kept", 0, false, "13700000001", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto owner = open(id, [&](HVModelMessageGroup& group) {
            group.maintainType = c.maintainType;
            group.selfIsManager = c.manager;
            group.converGroupCreatorLoginName = c.creator;
        });
        owner->table->setMembersEdit(true);
        std::vector<std::string> removable;
        for (int row = 0; row < static_cast<int>(owner->table->membersMuArray().size()); ++row) {
            // Every row is asked, the user's own included, so a row that is wrongly editable shows
            // up as an extra number in the list.
            if (owner->table->dataSource()->canEditRowAtIndexPath(*owner->table, {0, row}))
                removable.push_back(owner->table->membersMuArray()[static_cast<size_t>(row)]->loginName().value_or(""));
        }
        EXPECT_EQ(removable, c.removable);
        navigation->popToRootViewControllerAnimated(false);
        advance(1s);
    }
}

// A removal: refused on the device without a packet, else sent; the member goes with the service's
// change and the marks of those who stay are kept.
TEST_F(GroupMemberTableTest, RemovingAMemberRebuildsTheListAndKeepsTheMarksOfThoseWhoStay) {
    const int64_t id = makeGroup(kMobile, {person("13700000001", "甲"), person("13700000002", "乙")});
    const auto owner = open(id);
    // With choosing set, selecting a row marks the member; without it, the same selection opens
    // the member's card, as the last case shows.
    owner->choosing = true;
    const auto& table = *owner->table;
    ASSERT_EQ(loginNames(table.membersMuArray()), (std::vector<std::string>{kMobile, "13700000001", "13700000002"}));
    for (int row : {1, 2}) select(*owner->table, row);
    EXPECT_EQ(owner->table->selectedMemberSet().size(), 2u);
    owner->table->setMembersEdit(true);

    // The rule is tightened after removal mode is already on, so the refusal has to come from the
    // commit itself and not only from entering the mode.
    owner->group->maintainType = 1;
    owner->group->selfIsManager = false;
    owner->table->dataSource()->commitEditingStyle(*owner->table, UITableViewCell::EditingStyle::remove, {0, 1});
    ASSERT_TRUE(driver().currentAlert());
    EXPECT_EQ(driver().currentAlert()->message(), GroupMemberRules::kManagersOnlyText);
    UIAlertView::dismissAll();
    // Leaves time for a packet to appear before the count is taken as zero. The owner must not
    // have been told to wait either, since no answer would ever end that wait.
    advance(2s);
    EXPECT_EQ(removals(), 0u);
    EXPECT_EQ(owner->waits, 0);

    // The manager flag stays false: opening the group is enough for an ordinary member to remove
    // someone.
    owner->group->maintainType = 0;
    ASSERT_TRUE(driver().tapDeleteControl(*owner->table, {0, 1}));
    EXPECT_EQ(owner->waits, 1);
    waitFor([&] { return removals() == 1; }, "the removal sent");

    // The service's change reaches the list through the member notification.
    groups.removeMembers(id, {"13700000001"}, false);
    // The array is read afresh on each poll, and falls from three members to two once the
    // notification has been handled.
    waitFor([&] { return table.membersMuArray().size() == 2; }, "the member gone");
    // A result of 0 from rfind with position 0 means that the header starts with this text; the
    // capacity and the registered count are left open.
    EXPECT_EQ(table.headerText().rfind("群成员 2 人", 0), 0u);
    // Of the two marks, the one on 甲 goes with the member. The set must not be empty, because its
    // first element is dereferenced next.
    ASSERT_EQ(owner->table->selectedMemberSet().size(), 1u);
    // Marks are held as pointers to member records and the rebuild creates new records, so the
    // mark on 乙 has to be moved to the new one or the row would no longer appear selected.
    const auto kept = *owner->table->selectedMemberSet().begin();
    EXPECT_EQ(kept->loginName(), "13700000002");
    EXPECT_EQ(kept, table.membersMuArray()[1]) << "the mark follows the member's new record";
    EXPECT_TRUE(findViews<UIButton>(owner->table->dataSource()->cellForRowAtIndexPath(*owner->table, {0, 1}))
                    .front()
                    ->isSelected());

    // Row 1 is now 乙 and the group is still open to removals, so only the lost login can be the
    // reason for this refusal.
    HVSettings::getInstance()->updateSysStatusLogout();
    owner->table->dataSource()->commitEditingStyle(*owner->table, UITableViewCell::EditingStyle::remove, {0, 1});
    ASSERT_TRUE(driver().currentAlert());
    EXPECT_EQ(driver().currentAlert()->message(), Table::kOfflineText);
    advance(2s);
    EXPECT_EQ(removals(), 1u) << "offline, nothing more is sent";
}

// The member's card is another area's screen: the tap asks the navigation for it and pushes what it
// answers (what the card shows is checked with the frame's tests).
TEST_F(GroupMemberTableTest, ATapAsksTheNavigationForTheMembersCardAndPushesIt) {
    const int64_t id = makeGroup(kMobile, {person("13700000001", "甲")});
    const auto owner = open(id);
    select(*owner->table, 1);
    advance(1s);
    // Comparing with a list of one entry also proves that the card was asked for exactly once.
    EXPECT_EQ(RecordingScreenNavigation::installed().asked(), std::vector<std::string>{"groupMemberCard"});
    // The recording navigation answers with a screen titled like the request, so the title on top
    // shows that this very answer was pushed.
    EXPECT_EQ(topController()->title(), "groupMemberCard");
}

}  // namespace
}  // namespace quenta::test
