/*
 * Sets up what the contacts screens are tested on: an organisation row, a key window with a
 * navigation controller, and helpers that fill the stores. Groups and their members are stored
 * through HVMessageGroupBuzManager, while directory rows are inserted as SQL on the queue of
 * HVOrganizaionManager. The helpers that check their result use ASSERT_TRUE, which returns from
 * the helper alone, so the calling case still runs on after a failure.
 */
#include "tests/iPhone/UI/Contacts/ContactsScreenFixture.h"

#include <chrono>

#include <gtest/gtest.h>

#include "Core/Business/HVMessageGroupBuzManager.h"
#include "Core/Business/HVOrganizaionManager.h"
#include "Core/DB/DAO-NEW/HVDatabaseManager.h"
#include "Core/Model/HVModelMessageGroup.h"
#include "Core/Model/HVModelMessageGroupMember.h"
#include "Platform/Foundation/RunLoop.h"
#include "Platform/Foundation/ScreenWrites.h"

namespace quenta::test {

using namespace std::chrono_literals;

// Members are initialised in declaration order, so the window, the navigation controller and
// store_ exist before this body runs. The reset precedes getInstance(), so the row is written
// through the manager as it stands after the reset.
ContactsScreenFixture::ContactsScreenFixture() {
    HVOrganizaionManager::reset();
    HVOrganizaionManager::getInstance()->dbQueue()->updateDatabase(
        [](SQLiteDatabase& db) { db.executeUpdate("insert into organization(org_id, name) values (?, 'Org')", kOrg); });
    window->setRootViewController(navigation);
    window->makeKeyAndVisible();
    advance(1s);
}

// Screens are let go first and their work is settled while store_ still exists, since members are
// destroyed after this body. The queue source is cleared last, once that work is done.
ContactsScreenFixture::~ContactsScreenFixture() {
    navigation.reset();
    window.reset();
    root.reset();
    settleBackgroundWork();
    HVDatabaseManager::setOrganizationQueueSource({});
}

void ContactsScreenFixture::addGroup(int64_t id, const std::string& name, int64_t privacyFlag, bool manager) {
    auto group = std::make_shared<HVModelMessageGroup>();
    group->msgGroupID = id;
    group->mode = 3;
    group->converDialogID = "Qun-" + std::to_string(id);
    // The id doubles as creation time, so a higher id means a later group.
    group->converGroupCreateTime = id;
    group->privacyFlag = privacyFlag;
    group->converGroupCreatorLoginName = manager ? Text(kMobile) : Text("13000000000");
    group->setConverGroupName(name);
    ASSERT_TRUE(HVMessageGroupBuzManager().addMessageGroupWithGroup(group));
}

void ContactsScreenFixture::addMember(int64_t groupId, const std::string& name, const std::string& mobile) {
    auto member = std::make_shared<HVModelMessageGroupMember>();
    member->setName(name);
    member->setLoginName(mobile);
    member->setStatus(0);
    member->setGroupID(groupId);
    ASSERT_TRUE(HVMessageGroupBuzManager().addMembers({member}, groupId));
}

void ContactsScreenFixture::addMembers(int64_t groupId, int count, const std::string& prefix, int removed) {
    HVMessageGroupBuzManager::Members members;
    for (int n = 1; n <= count; ++n) {
        auto member = std::make_shared<HVModelMessageGroupMember>();
        member->setName(prefix + std::to_string(n));
        // Group 112 with n = 3 gives "1370000" + "12" + "13". Groups whose ids are equal modulo
        // 100 get the same numbers.
        member->setLoginName("1370000" + std::to_string(groupId % 100) + std::to_string(10 + n));
        // With count 5 and removed 2, n = 4 and 5 get status 1 and the others 0.
        member->setStatus(n > count - removed ? 1 : 0);
        member->setGroupID(groupId);
        members.push_back(member);
    }
    ASSERT_TRUE(HVMessageGroupBuzManager().addMembers(members, groupId));
}

void ContactsScreenFixture::addDirectoryMembers(int64_t firstId, int count, const std::string& mobile) {
    HVOrganizaionManager::getInstance()->dbQueue()->inTransaction([&](SQLiteDatabase& db, bool&) {
        for (int64_t id = firstId; id < firstId + count; ++id) {
            // "auto" derives a distinct number from the id: 900 gives 13810000900. Another
            // non-empty mobile is shared by the whole range.
            const Text number = mobile == "auto" ? Text("138" + std::to_string(10000000 + id)) : mobile.empty() ? Text() : Text(mobile);
            // The id serves as struct_id and member_id alike, under the fixed parent 1. Type 1 is
            // a member's row; addBranch writes type 0.
            db.executeUpdate("insert into organizationTree(struct_id, parent_id, org_id, name, type, member_id) "
                             "values (?, 1, ?, ?, 1, ?)",
                             id, kOrg, "员工" + std::to_string(id), id);
            db.executeUpdate("insert into organizationMember(member_id, org_id, name, mobile) values (?, ?, ?, ?)", id, kOrg,
                             "员工" + std::to_string(id), number);
        }
    });
}

void ContactsScreenFixture::addBranch(int64_t id, int64_t parent, const std::string& name) {
    HVOrganizaionManager::getInstance()->dbQueue()->updateDatabase([&](SQLiteDatabase& db) {
        db.executeUpdate("insert into organizationTree(struct_id, parent_id, org_id, name, type) values (?, ?, ?, ?, 0)", id,
                         parent, kOrg, name);
    });
}

void ContactsScreenFixture::selectDirectoryMember(int64_t memberId) {
    HVModelOrganizationMember member;
    member.setMemberID(memberId);
    HVOrganizaionManager::getInstance()->selectTheMember(member);
}

void ContactsScreenFixture::selectDirectoryMembers(int64_t firstId, int count) {
    // After the marks a screen queued (an opening chooser's clearing), as a later writer.
    ASSERT_TRUE(ScreenWrites::waitUntilWritten(std::chrono::seconds(30)));
    RunLoop::main().runPending();
    HVOrganizaionManager::getInstance()->dbQueue()->updateDatabase([&](SQLiteDatabase& db) {
        // The range is half open: firstId 100 and count 3 mark members 100 to 102.
        db.executeUpdate("update organizationTree set selected = 1 where member_id >= ? and member_id < ?", firstId,
                         firstId + count);
    });
}

void ContactsScreenFixture::push(const std::shared_ptr<UIViewController>& screen) {
    navigation->pushViewController(screen, false);
    advance(1s);
}

}  // namespace quenta::test
