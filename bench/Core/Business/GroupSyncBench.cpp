// A group synchronisation answer of 500 new groups with 4 members each, applied by the group
// manager (one transaction, the cache refreshed after it) into the signed-in user's file, against
// raw prepared inserts of the same rows in one transaction into the same file, both sides
// alternately in the same run (goal: at most 2 times the raw inserts; the "ratio" counter holds
// the figure and "goal" the bound).

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <filesystem>
#include <string>
#include <vector>

#include "Core/Business/HVMessageGroupBuzManager.h"
#include "Core/DB/DAO-NEW/HVDatabaseManager.h"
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

// Raw prepared inserts through a connection of its own, opened as the store opens its own.
class RawInserts {
public:
    explicit RawInserts(const std::filesystem::path& file) : db_(openLikeTheStore(file)) {
        sqlite3_prepare_v2(db_, kGroupInsert, -1, &groupInsert_, nullptr);
        sqlite3_prepare_v2(db_, kMemberInsert, -1, &memberInsert_, nullptr);
    }
    ~RawInserts() {
        sqlite3_finalize(groupInsert_);
        sqlite3_finalize(memberInsert_);
        sqlite3_close(db_);
    }

    bool store(const std::vector<std::shared_ptr<HVPTModelSyncConversationGroupCmd>>& commands) {
        sqlite3_exec(db_, "begin exclusive transaction", nullptr, nullptr, nullptr);
        for (const auto& command : commands) {
            HVModelMessageGroup& g = *command->conversationGroup;
            const Text name = g.converGroupName();
            const Number values[] = {g.type, g.unReadedCount, g.msgGroupID};
            for (int i = 0; i < 3; ++i) bindOrNull(groupInsert_, i + 1, values[i]);
            bindOrNull(groupInsert_, 4, g.converDialogID);
            bindOrNull(groupInsert_, 5, g.converType);
            bindOrNull(groupInsert_, 6, name);
            for (int i = 7; i <= 21; ++i) sqlite3_bind_null(groupInsert_, i);
            bindOrNull(groupInsert_, 9, g.converGroupCreateTime);
            bindOrNull(groupInsert_, 11, g.converGroupCreatorLoginName);
            bindOrNull(groupInsert_, 13, g.converGroupCreateTime);
            sqlite3_step(groupInsert_);
            sqlite3_reset(groupInsert_);
            for (const auto& member : g.groupMemberList) {
                for (int i = 1; i <= 18; ++i) sqlite3_bind_null(memberInsert_, i);
                bindOrNull(memberInsert_, 1, member->groupID());
                bindOrNull(memberInsert_, 2, member->loginName());
                bindOrNull(memberInsert_, 3, member->name());
                bindOrNull(memberInsert_, 12, member->loginName());
                sqlite3_step(memberInsert_);
                sqlite3_reset(memberInsert_);
            }
        }
        return sqlite3_exec(db_, "commit transaction", nullptr, nullptr, nullptr) == SQLITE_OK;
    }

private:
    sqlite3* db_;
    sqlite3_stmt* groupInsert_ = nullptr;
    sqlite3_stmt* memberInsert_ = nullptr;
};

// Each side from empty tables; the time reported is the manager's.
void BM_SyncAgainstRawInserts(benchmark::State& state) {
    BenchHome home("quenta-bench-group-sync");
    HVSettingsDatabaseStorage::install();
    HVSettings::getInstance()->setLoginMobileNumber("13900000001");
    HVDatabaseManager::resetInstance();
    const auto queue = HVDatabaseManager::getInstance()->innerDatabase();
    RawInserts raw(queue->path());
    const auto commands = makeCommands();
    // Each side starts from empty tables and an empty log: the automatic checkpoint, due every
    // 1,000 logged pages, would otherwise fall on whichever side's commit crosses that line (with
    // today's page counts always the manager's, every fourth iteration).
    const auto clear = [&] {
        queue->updateDatabase([](SQLiteDatabase& db) {
            db.executeUpdate("delete from message_group");
            db.executeUpdate("delete from message_group_member");
        });
        queue->updateDatabase([](SQLiteDatabase& db) { db.executeUpdate("PRAGMA wal_checkpoint(TRUNCATE)"); });
    };
    double system = 0;
    double baseline = 0;
    for (auto _ : state) {
        clear();
        baseline += secondsOf([&] { return raw.store(commands); }, state);
        clear();
        HVMessageGroupBuzManager::resetCache();
        const double seconds = secondsOf([&] { return HVMessageGroupBuzManager().processSyncMsgGroupCmds(commands, 1); }, state);
        system += seconds;
        state.SetIterationTime(seconds);
    }
    reportAgainstRaw(state, system, baseline, 2);
    HVDatabaseManager::resetInstance();
}
BENCHMARK(BM_SyncAgainstRawInserts)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(20);

}  // namespace
}  // namespace quenta
