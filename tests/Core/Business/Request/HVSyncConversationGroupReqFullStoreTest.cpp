#include <gtest/gtest.h>

#include "Core/Business/HVMessageGroupBuzManager.h"
#include "Core/Business/HVSyncConversationGroupReq.h"
#include "Core/DB/DAO-NEW/HVDatabaseManager.h"
#include "Core/Utils/HVNotificationCenter.h"
#include "Core/Utils/HVSettings.h"
#include "tests/Core/Business/FullStore.h"
#include "tests/Core/Business/Request/SignedInRequestFixture.h"

namespace quenta::test {
namespace {

using namespace std::chrono_literals;

constexpr uint32_t kSyncGroups = 4106;

class SyncGroupsIntoAFullStoreTest : public SignedInRequestFixture {
protected:
    SyncGroupsIntoAFullStoreTest() {
        HVNotificationCenter::addObserver(this, [this](const Notification&) { ++syncEnds; },
                                          HVMessageGroupBuzManager::kSyncGroupEnd);
        HVNotificationCenter::addObserver(this, [this](const Notification&) { ++syncFailures; },
                                          HVSyncConversationGroupReq::kFailed);
    }
    ~SyncGroupsIntoAFullStoreTest() override { HVNotificationCenter::removeObserver(this); }

    static HVDatabaseQueue& mainFile() { return *HVDatabaseManager::getInstance()->innerDatabase(); }
    static void executeOnStore(const std::string& sql) {
        mainFile().updateDatabase(
                [&](SQLiteDatabase& db) { ASSERT_TRUE(db.executeUpdate(sql)) << sql << ": " << db.lastErrorMessage(); });
    }
    static std::string syncTime() {
        return HVSettings::getInstance()->getPrivateSettings(HVMessageGroupBuzManager::kSyncConverGroupTimeKey);
    }

    // Groups of the service whose pushes this client missed: made there, then forgotten here.
    // Their members' long names need pages of their own.
    std::vector<int64_t> groupsMissedHere(const std::string& name) {
        std::vector<int64_t> ids;
        for (int g = 0; g < 3; ++g) {
            std::vector<nlohmann::json> members;
            for (int m = 0; m < 15; ++m) {
                members.push_back({{"loginName", "1370000" + std::to_string(1000 + g * 100 + m)},
                                   {"name", name + std::string(1000, static_cast<char>('a' + m))}});
            }
            ids.push_back(groups.createGroup(kMobile, name + std::to_string(g), members));
        }
        for (const int64_t id : ids) {
            waitFor([&] { return HVMessageGroupBuzManager().findMsgGroupWithMsgGroupID(id) != nullptr; },
                    "the pushed group");
        }
        settleBackgroundWork();
        executeOnStore("delete from message_group_member");
        executeOnStore("delete from message_group");
        HVMessageGroupBuzManager::resetCache();
        return ids;
    }

    // The groups that are stored here, each with all the members the service gives it, and cached.
    std::vector<int64_t> storedWhole(const std::vector<int64_t>& ids) const {
        std::vector<int64_t> whole;
        const HVMessageGroupBuzManager manager;
        for (const int64_t id : ids) {
            const auto members = static_cast<size_t>(manager.getMemberCount(id));
            if (members == groups.memberLoginNames(id).size() && manager.findMsgGroupWithMsgGroupID(id)) {
                whole.push_back(id);
            }
        }
        return whole;
    }

    std::shared_ptr<HVSyncConversationGroupReq> synchronise() {
        auto request = std::make_shared<HVSyncConversationGroupReq>();
        request->startSync(30s);
        settleBackgroundWork();
        return request;
    }

    int syncEnds = 0;
    int syncFailures = 0;
};

// The store has no room while the group synchronisation's answer is applied. It must fail as a
// whole, keep its time and keep no group, so that the next synchronisation, with room, brings every
// group. The groups are written all in one first; a row the table refuses makes each be written
// alone, and then the room runs out at a single group.
TEST_F(SyncGroupsIntoAFullStoreTest, ASyncThatCannotBeStoredFailsKeepsItsTimeAndTheNextOneBringsEveryGroup) {
    const struct {
        const char* where;
        bool firstGroupRefused;
    } cases[] = {
            {"all groups in one", false},
            {"a single group after a refused one", true},
    };
    const service::CommandHandler answer = service.handlerOf(kSyncGroups);
    for (const auto& fault : cases) {
        SCOPED_TRACE(fault.where);
        const std::vector<int64_t> ids = groupsMissedHere(fault.where);
        const std::string time = syncTime();
        if (fault.firstGroupRefused) {
            executeOnStore("create trigger refuse_first before insert on message_group when new.conver_group_id=" +
                           std::to_string(ids.front()) + " begin select raise(abort, 'refused'); end");
        }
        service.on(kSyncGroups, [&](const service::ReceivedFrame& request) {
            fillStore(mainFile(), true);
            return answer(request);
        });
        const int endsBefore = syncEnds;
        const int failuresBefore = syncFailures;

        const auto failed = synchronise();
        service.on(kSyncGroups, answer);
        fillStore(mainFile(), false);
        executeOnStore("drop trigger if exists refuse_first");

        EXPECT_TRUE(failed->isFinished());
        EXPECT_EQ(failed->getStatus(), -1);
        EXPECT_EQ(syncEnds, endsBefore);
        EXPECT_EQ(syncFailures, failuresBefore + 1);
        EXPECT_EQ(syncTime(), time);
        EXPECT_EQ(storedWhole(ids), std::vector<int64_t>{});
        EXPECT_TRUE(HVDatabaseManager::getInstance()->getMessageGroupDatabase().loadRawMessageGroupList().empty());

        const auto succeeded = synchronise();
        EXPECT_EQ(succeeded->getStatus(), 0);
        EXPECT_EQ(syncEnds, endsBefore + 1);
        EXPECT_EQ(syncFailures, failuresBefore + 1);
        EXPECT_NE(syncTime(), time);
        EXPECT_EQ(storedWhole(ids), ids);
    }
}

}  // namespace
}  // namespace quenta::test
