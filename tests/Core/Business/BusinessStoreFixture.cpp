/*
 * Prepares a group store for each test and offers helpers to fill it, read it and make its writes
 * fail. The constructor sets up the settings, the login number and the database, then records the
 * group manager's notifications as text lines in `posts`. Groups and members are built in memory
 * only, while messages go straight into the database. Group ids can be read from the database or
 * from the manager, so a test can compare the two.
 */
#include "tests/Core/Business/BusinessStoreFixture.h"

#include <algorithm>

#include "Core/DB/DAO-NEW/HVDatabaseManager.h"
#include "Core/DB/DAO-NEW/HVSettingsDatabaseStorage.h"
#include "Core/Utils/HVNotificationCenter.h"
#include "Core/Utils/HVSettings.h"

namespace quenta::test {

namespace {
// Gives the name, a space, then the pairs split by commas: a number 5 under `a` and a text "x"
// under `b` make "name a=5,b=x". A value of another type leaves its key with nothing after the
// equals sign.
std::string describe(const Notification& notification) {
    std::string line = notification.name();
    char separator = ' ';
    for (const auto& [key, value] : notification.userInfo()) {
        line += separator + key + "=";
        if (const auto* number = std::any_cast<int64_t>(&value)) line += std::to_string(*number);
        if (const auto* text = std::any_cast<std::string>(&value)) line += *text;
        separator = ',';
    }
    return line;
}
}  // namespace

BusinessStoreFixture::BusinessStoreFixture() {
    HVSettingsDatabaseStorage::install();
    HVSettings::getInstance()->setLoginMobileNumber(kMobile);
    HVDatabaseManager::resetInstance();
    // Cleared here and again in the destructor, so that no group stays current from one test to
    // the next.
    manager.setCurrentMsgGroup(nullptr);
    for (const char* name :
         {HVMessageGroupBuzManager::kMsgGroupList, HVMessageGroupBuzManager::kMsgGroupMessageCountChanged,
          HVMessageGroupBuzManager::kMsgGroupUpdate, HVMessageGroupBuzManager::kMsgGroupDismiss,
          HVMessageGroupBuzManager::kMsgGroupExit, HVMessageGroupBuzManager::kMsgGroupMember,
          HVMessageGroupBuzManager::kSyncGroupEnd}) {
        // Observed last, so nothing the setup above announces ends up in `posts`.
        HVNotificationCenter::addObserver(this, [this](const Notification& n) { posts.push_back(describe(n)); }, name);
    }
}

BusinessStoreFixture::~BusinessStoreFixture() {
    // Removed first, so the clean-up below can no longer write to `posts`.
    HVNotificationCenter::removeObserver(this);
    manager.setCurrentMsgGroup(nullptr);
    HVSettings::getInstance()->setLoginMobileNumber("");
}

std::shared_ptr<HVModelMessageGroup> BusinessStoreFixture::group(int64_t id, const std::string& name,
                                                               const std::vector<std::string>& memberMobiles) {
    auto result = std::make_shared<HVModelMessageGroup>();
    result->msgGroupID = id;
    // Group 5 gets the dialog id "Qun-5", the same form storeMessage uses, so messages stored for
    // the group carry its dialog id.
    result->converDialogID = "Qun-" + std::to_string(id);
    result->setConverGroupName(name);
    result->converGroupCreateTime = 1000;
    for (const auto& mobile : memberMobiles) result->groupMemberList.push_back(member(id, mobile, "name " + mobile));
    return result;
}

std::shared_ptr<HVModelMessageGroupMember> BusinessStoreFixture::member(int64_t groupId, const std::string& loginName,
                                                                       const std::string& name) {
    auto result = std::make_shared<HVModelMessageGroupMember>();
    result->setGroupID(groupId);
    result->setLoginName(loginName);
    // An empty name leaves the member's name unset.
    if (!name.empty()) result->setName(name);
    return result;
}

std::vector<int64_t> BusinessStoreFixture::storedGroupIds() const {
    std::vector<int64_t> ids;
    for (const auto& stored : HVDatabaseManager::getInstance()->getMessageGroupDatabase().loadRawMessageGroupList()) {
        ids.push_back(*stored->msgGroupID);
    }
    // Sorted so that a test does not depend on the order in which the database returns its rows;
    // cachedGroupIds keeps the manager's order instead.
    std::sort(ids.begin(), ids.end());
    return ids;
}

std::vector<int64_t> BusinessStoreFixture::cachedGroupIds() const {
    std::vector<int64_t> ids;
    const auto groups = manager.findAllMsgGroups();
    for (const auto& cached : *groups) ids.push_back(*cached->msgGroupID);
    return ids;
}

// Makes SQLite abort each insert, update or delete on this group's row, so a test can see what
// happens when the store refuses. The group id is part of the trigger names (refuse_insert_5 for
// group 5), so several groups can be refused at once, but a second call for the same group fails
// because its triggers exist.
void BusinessStoreFixture::refuseWritesOfGroup(int64_t groupId) {
    const std::string id = std::to_string(groupId);
    HVDatabaseManager::getInstance()->innerDatabase()->updateDatabase([&](SQLiteDatabase& db) {
        for (const std::string when : {"insert", "update"}) {
            ASSERT_TRUE(db.executeUpdate("create trigger refuse_" + when + "_" + id + " before " + when +
                                           " on message_group when new.conver_group_id=" + id +
                                           " begin select raise(abort, 'refused'); end"));
        }
        // A deleted row has only `old` values, so this trigger cannot share the condition on `new`
        // above.
        ASSERT_TRUE(db.executeUpdate("create trigger refuse_delete_" + id +
                                       " before delete on message_group when old.conver_group_id=" + id +
                                       " begin select raise(abort, 'refused'); end"));
    });
}

void BusinessStoreFixture::executeOnStore(const std::string& sql) {
    // A failed ASSERT_TRUE leaves only the lambda: the failure is recorded, but the calling test
    // runs on.
    HVDatabaseManager::getInstance()->innerDatabase()->updateDatabase(
        [&](SQLiteDatabase& db) { ASSERT_TRUE(db.executeUpdate(sql)) << sql; });
}

// Writes past the manager, directly into the message table.
void BusinessStoreFixture::storeMessage(int64_t groupId, int64_t date, bool read) {
    HVModelMessage message;
    message.groupID = groupId;
    message.dialogId = "Qun-" + std::to_string(groupId);
    message.date = date;
    message.readed = read ? 1 : 0;
    HVDatabaseManager::getInstance()->getMsgGroupMessageDatabase().insertMessage(message);
}

}  // namespace quenta::test
