// A group synchronisation answer of 500 new groups with 4 members each, applied by the group
// manager (one transaction, the cache refreshed after it) into the signed-in user's file, against raw prepared inserts of the same
// rows in one transaction (goal: at most 2 times the raw inserts).

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <filesystem>
#include <string>
#include <vector>

#include "Core/Business/HVMessageGroupBuzManager.h"
#include "Core/DB/DAO-NEW/HVDatabaseManager.h"
#include "Core/DB/DAO-NEW/HVDbHelper.h"
#include "Core/DB/DAO-NEW/HVDbSchema.h"
#include "Core/DB/DAO-NEW/HVMessageStoreIndexes.h"
#include "Core/DB/DAO-NEW/HVSettingsDatabaseStorage.h"
#include "Core/Utils/HVSettings.h"
#include "bench/Core/Business/BenchSupport.h"

namespace quenta {
namespace {

constexpr int kGroups = 500;
constexpr int kMembers = 4;
constexpr const char* kGroupInsert =
        "insert into message_group(type,unreaded,conver_group_id,group_dialog_id,group_type,group_name,"
        "group_resource_id,group_remark_name,group_create_time,group_create_user_id,group_create_login_name,"
        "group_create_name,update_time,vip_flag,vip_capatity,account_type,pay_account,mode,maintain_type,"
        "privacy_flag,group_sign) values (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)";
constexpr const char* kMemberInsert =
        "insert into message_group_member (group_id,address,name,sign,header_res_id,reg_type,status,invited_url,"
        "forbid_sms_down,title,sequence,loginname,company,position,fax,telephone,email,role_code) values "
        "(?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)";

std::vector<std::shared_ptr<HVPTModelSyncConversationGroupCmd>> makeCommands() {
    std::vector<std::shared_ptr<HVPTModelSyncConversationGroupCmd>> commands;
    for (int n = 0; n < kGroups; ++n) {
        auto group = std::make_shared<HVModelMessageGroup>();
        group->msgGroupID = 9'000'000'000 + n;
        group->converDialogID = "Qun-" + std::to_string(*group->msgGroupID);
        group->setConverGroupName("group number " + std::to_string(n));
        group->converGroupCreateTime = 1'700'000'000'000 + n;
        group->converGroupCreatorLoginName = "13800000000";
        group->type = 2;
        for (int m = 0; m < kMembers; ++m) {
            auto member = std::make_shared<HVModelMessageGroupMember>();
            member->setGroupID(group->msgGroupID);
            member->setLoginName("1380000" + std::to_string(1000 + m));
            member->setName("member " + std::to_string(m));
            group->groupMemberList.push_back(member);
        }
        auto command = std::make_shared<HVPTModelSyncConversationGroupCmd>();
        command->serverRecID = *group->msgGroupID;
        command->conversationGroup = group;
        commands.push_back(command);
    }
    return commands;
}

void BM_RawPreparedInserts(benchmark::State& state) {
    BenchHome home("quenta-bench-group-sync");
    const auto commands = makeCommands();
    // The file as the database manager opens it: schema and the stores' indexes.
    const auto queue = HVDbHelper("Halvo18.db", HVDbSchema::kVersion, home.path()).getDataBase();
    HVMessageStoreIndexes::createIndexes(*queue);
    HVContacterDatabase::createIndexes(*queue);
    sqlite3* db = openLikeTheStore(home.path() / "Halvo18.db");
    sqlite3_stmt* groupInsert = nullptr;
    sqlite3_stmt* memberInsert = nullptr;
    sqlite3_prepare_v2(db, kGroupInsert, -1, &groupInsert, nullptr);
    sqlite3_prepare_v2(db, kMemberInsert, -1, &memberInsert, nullptr);
    for (auto _ : state) {
        state.PauseTiming();
        sqlite3_exec(db, "delete from message_group; delete from message_group_member", nullptr, nullptr, nullptr);
        state.ResumeTiming();
        sqlite3_exec(db, "begin exclusive transaction", nullptr, nullptr, nullptr);
        for (const auto& command : commands) {
            HVModelMessageGroup& g = *command->conversationGroup;
            const Text name = g.converGroupName();
            const Number values[] = {g.type, g.unReadedCount, g.msgGroupID};
            for (int i = 0; i < 3; ++i) bindOrNull(groupInsert, i + 1, values[i]);
            bindOrNull(groupInsert, 4, g.converDialogID);
            bindOrNull(groupInsert, 5, g.converType);
            bindOrNull(groupInsert, 6, name);
            for (int i = 7; i <= 21; ++i) sqlite3_bind_null(groupInsert, i);
            bindOrNull(groupInsert, 9, g.converGroupCreateTime);
            bindOrNull(groupInsert, 11, g.converGroupCreatorLoginName);
            bindOrNull(groupInsert, 13, g.converGroupCreateTime);
            sqlite3_step(groupInsert);
            sqlite3_reset(groupInsert);
            for (const auto& member : g.groupMemberList) {
                for (int i = 1; i <= 18; ++i) sqlite3_bind_null(memberInsert, i);
                bindOrNull(memberInsert, 1, member->groupID());
                bindOrNull(memberInsert, 2, member->loginName());
                bindOrNull(memberInsert, 3, member->name());
                bindOrNull(memberInsert, 12, member->loginName());
                sqlite3_step(memberInsert);
                sqlite3_reset(memberInsert);
            }
        }
        if (sqlite3_exec(db, "commit transaction", nullptr, nullptr, nullptr) != SQLITE_OK) {
            state.SkipWithError(sqlite3_errmsg(db));
        }
    }
    sqlite3_finalize(groupInsert);
    sqlite3_finalize(memberInsert);
    sqlite3_close(db);
}
BENCHMARK(BM_RawPreparedInserts)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ProcessSyncCommands(benchmark::State& state) {
    BenchHome home("quenta-bench-group-sync");
    HVSettingsDatabaseStorage::install();
    HVSettings::getInstance()->setLoginMobileNumber("13900000001");
    HVDatabaseManager::resetInstance();
    const auto queue = HVDatabaseManager::getInstance()->innerDatabase();
    const auto commands = makeCommands();
    for (auto _ : state) {
        state.PauseTiming();
        queue->updateDatabase([](SQLiteDatabase& db) {
            db.executeUpdate("delete from message_group");
            db.executeUpdate("delete from message_group_member");
        });
        HVMessageGroupBuzManager::resetCache();
        state.ResumeTiming();
        if (!HVMessageGroupBuzManager().processSyncMsgGroupCmds(commands, 1)) state.SkipWithError("not applied");
    }
    HVDatabaseManager::resetInstance();
}
BENCHMARK(BM_ProcessSyncCommands)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace quenta
