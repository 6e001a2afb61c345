#include "Core/DB/DAO-NEW/HVSysMessageDatabase.h"

#include "tests/Core/DB/DAO-NEW/StoreTestFixture.h"

namespace quenta {
namespace {

HVModelSysMessage message(int64_t id, int64_t mark = 2) {
    HVModelSysMessage message;
    message.sysMsgID = id;
    message.createTime = 1700000000000 + id;
    message.type = 3;
    message.msg = "message " + std::to_string(id);
    message.fromCode = "13800000001";
    message.paramID = id * 10;
    message.mark = mark;
    message.updateTime = 12345;  // not written by the insert
    return message;
}

class HVSysMessageDatabaseTest : public test::ContactStoreTest {
protected:
    HVSysMessageDatabase store() { return manager().getSysMessageDatabase(); }

    std::vector<int64_t> storedIDs() {
        std::vector<int64_t> ids;
        for (const auto& read : store().findAllSysMsg()) ids.push_back(*read->sysMsgID);
        return ids;
    }
};

TEST_F(HVSysMessageDatabaseTest, MessagesAreKeptByIdInAscendingOrder) {
    EXPECT_EQ(store().getMaxID(), 0);
    EXPECT_FALSE(store().findLastSysMsg());
    store().insertSysMsg(message(12));
    store().insertSysMsg(message(7, 0));
    EXPECT_EQ(store().getMaxID(), 12);
    EXPECT_EQ(store().findLastSysMsg()->sysMsgID, 12);
    EXPECT_EQ(storedIDs(), (std::vector<int64_t>{7, 12}));

    const auto read = store().findSysMsgWithID(12);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->createTime, 1700000000012);
    EXPECT_EQ(read->type, 3);
    EXPECT_EQ(read->msg, "message 12");
    EXPECT_EQ(read->fromCode, "13800000001");
    EXPECT_EQ(read->toCode, std::nullopt);
    EXPECT_EQ(read->fromCardID, 0);
    EXPECT_EQ(read->paramID, 120);
    EXPECT_EQ(read->mark, 2);
    EXPECT_EQ(read->updateTime, 0);
    EXPECT_FALSE(store().findSysMsgWithID(8));

    store().updateSysMsgParamID(5, 12);
    EXPECT_EQ(store().findSysMsgWithID(12)->paramID, 5);
}

TEST_F(HVSysMessageDatabaseTest, MarksCountAndStampTheUpdateTime) {
    store().insertSysMsg(message(1));
    store().insertSysMsg(message(2));
    store().insertSysMsg(message(3, 0));
    EXPECT_EQ(store().getCountForState(2), 2);
    EXPECT_EQ(store().getCountForState(9), 0);

    clock().setWallMillis(kNow + 42);
    store().markSysMsgWithID(1, 0);
    EXPECT_EQ(store().getCountForState(2), 1);
    EXPECT_EQ(store().findSysMsgWithID(1)->mark, 0);
    EXPECT_EQ(store().findSysMsgWithID(1)->updateTime, kNow + 42);
    EXPECT_EQ(store().findSysMsgWithID(2)->updateTime, 0);
}

TEST_F(HVSysMessageDatabaseTest, AStoredIdIsNotOverwrittenAndDeletesNeedNoRow) {
    store().insertSysMsg(message(1));
    HVModelSysMessage again = message(1, 0);
    again.msg = "replacement";
    EXPECT_EQ(test::thrownName([&] { store().insertSysMsg(again); }), "HVSysMessageDatabase exception");
    EXPECT_EQ(store().findSysMsgWithID(1)->msg, "message 1");

    store().deleteSysMsgWithID(99);
    store().insertSysMsg(message(2));
    store().deleteSysMsgWithID(1);
    EXPECT_EQ(storedIDs(), std::vector<int64_t>{2});
    store().deleteAllSysMSg();
    EXPECT_TRUE(storedIDs().empty());

    refuse("update", "sys_msg");
    store().insertSysMsg(message(3));
    EXPECT_EQ(test::thrownName([&] { store().markSysMsgWithID(3, 0); }), "HVSysMessageDatabase exception");
    EXPECT_EQ(store().findSysMsgWithID(3)->mark, 2);
}

}  // namespace
}  // namespace quenta
