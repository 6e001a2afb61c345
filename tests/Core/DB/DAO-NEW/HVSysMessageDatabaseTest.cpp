/*
 * Tests the store of system messages: rows are kept by id, counted by mark, stamped when marked
 * and deleted singly or together. Much of the file is about the newest message, which is held
 * between reads and so must follow the table. Those tests read it, change the table or undo a
 * change, and read it again. The store is fetched from the manager for each call, so no test leans
 * on one store object living on.
 */
#include "Core/DB/DAO-NEW/HVSysMessageDatabase.h"

#include <functional>
#include <utility>

#include "tests/Core/DB/DAO-NEW/StoreTestFixture.h"

namespace quenta {
namespace {

// The fields are derived from the id, so a row read back shows which message it was: id 12 gives
// createTime 1700000000012, "message 12" and paramID 120. The mark is 2 unless the test asks for
// another.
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

    // The ids stay in the order findAllSysMsg returned them, so comparing this list checks the
    // order as well as the contents.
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
    // The smaller id goes in second, so the checks below can tell the highest id from the latest
    // insert.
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
    // message() sets neither toCode nor fromCardID. The missing text comes back as no value, the
    // missing number as 0.
    EXPECT_EQ(read->toCode, std::nullopt);
    EXPECT_EQ(read->fromCardID, 0);
    EXPECT_EQ(read->paramID, 120);
    EXPECT_EQ(read->mark, 2);
    // The 12345 set by message() is not stored, so the column reads as 0 until the message is
    // marked.
    EXPECT_EQ(read->updateTime, 0);
    EXPECT_FALSE(store().findSysMsgWithID(8));

    // The new parameter comes first and the message id second, the other way round from
    // markSysMsgWithID. Swapped, the call would aim at message 5.
    store().updateSysMsgParamID(5, 12);
    EXPECT_EQ(store().findSysMsgWithID(12)->paramID, 5);
}

TEST_F(HVSysMessageDatabaseTest, MarksCountAndStampTheUpdateTime) {
    store().insertSysMsg(message(1));
    store().insertSysMsg(message(2));
    store().insertSysMsg(message(3, 0));
    EXPECT_EQ(store().getCountForState(2), 2);
    EXPECT_EQ(store().getCountForState(9), 0);

    // Moves the clock away from its start, so the stamp checked below can only come from the time
    // of the marking.
    clock().setWallMillis(kNow + 42);
    store().markSysMsgWithID(1, 0);
    EXPECT_EQ(store().getCountForState(2), 1);
    EXPECT_EQ(store().findSysMsgWithID(1)->mark, 0);
    EXPECT_EQ(store().findSysMsgWithID(1)->updateTime, kNow + 42);
    // The other message with the same mark keeps its 0, so the update touched the given id alone.
    EXPECT_EQ(store().findSysMsgWithID(2)->updateTime, 0);
}

TEST_F(HVSysMessageDatabaseTest, AStoredIdIsNotOverwrittenAndDeletesNeedNoRow) {
    store().insertSysMsg(message(1));
    HVModelSysMessage again = message(1, 0);
    again.msg = "replacement";
    // A second insert with id 1 must throw instead of replacing the row; the check below finds the
    // first text still there.
    EXPECT_EQ(test::thrownName([&] { store().insertSysMsg(again); }), "HVSysMessageDatabase exception");
    EXPECT_EQ(store().findSysMsgWithID(1)->msg, "message 1");

    // No message has id 99, and deleting it passes without an exception.
    store().deleteSysMsgWithID(99);
    store().insertSysMsg(message(2));
    store().deleteSysMsgWithID(1);
    EXPECT_EQ(storedIDs(), std::vector<int64_t>{2});
    store().deleteAllSysMSg();
    EXPECT_TRUE(storedIDs().empty());

    // From here updates of the table fail while inserts still work, as the next line needs.
    refuse("update", "sys_msg");
    store().insertSysMsg(message(3));
    EXPECT_EQ(test::thrownName([&] { store().markSysMsgWithID(3, 0); }), "HVSysMessageDatabase exception");
    EXPECT_EQ(store().findSysMsgWithID(3)->mark, 2);
}

// The newest message is kept between reads: every write of the table shows in the next read.
TEST_F(HVSysMessageDatabaseTest, TheNewestMessageFollowsEveryWriteOfTheTable) {
    struct Step {
        const char* what;
        std::function<void()> write;
        int64_t id;  // 0: none stored
        int64_t mark;
        int64_t paramID;
    };
    // The steps build on each other and on message 5, so their order matters. Once 8 is deleted, 5
    // is the newest again and not 1, although 1 was inserted later; its paramID is 5 * 10 = 50.
    const Step steps[] = {
        {"a newer message", [&] { store().insertSysMsg(message(8)); }, 8, 2, 80},
        {"an older message", [&] { store().insertSysMsg(message(1)); }, 8, 2, 80},
        {"read mark", [&] { store().markSysMsgWithID(8, 0); }, 8, 0, 80},
        {"parameter", [&] { store().updateSysMsgParamID(7, 8); }, 8, 0, 7},
        {"the newest deleted", [&] { store().deleteSysMsgWithID(8); }, 5, 2, 50},
        {"all deleted", [&] { store().deleteAllSysMSg(); }, 0, 0, 0},
        {"the first one", [&] { store().insertSysMsg(message(3)); }, 3, 2, 30},
    };
    store().insertSysMsg(message(5));
    for (const auto& step : steps) {
        // Reads the newest message before the write, so that one is already held when the table
        // changes. Without this the read after the write could simply be a first read and prove
        // little.
        store().findLastSysMsg();
        step.write();
        const auto newest = store().findLastSysMsg();
        if (step.id == 0) {
            EXPECT_FALSE(newest) << step.what;
            continue;
        }
        ASSERT_TRUE(newest) << step.what;
        EXPECT_EQ(newest->sysMsgID, step.id) << step.what;
        // Marking or changing the parameter of message 8 leaves its id alone, so comparing the id
        // would not reveal an outdated copy.
        EXPECT_EQ(newest->mark, step.mark) << step.what;
        EXPECT_EQ(newest->paramID, step.paramID) << step.what;
    }
}

// What a transaction read of its own changes is not kept once they are undone, whichever way.
TEST_F(HVSysMessageDatabaseTest, TheNewestMessageOfAnUndoneChangeIsNotKept) {
    store().insertSysMsg(message(12));
    const auto writeAndRead = [&] {
        store().insertSysMsg(message(20));
        // This read is what makes the test hard: it gives the store the chance to hold message 20,
        // which must be forgotten once the insert is undone.
        EXPECT_EQ(store().findLastSysMsg()->sysMsgID, 20) << "the transaction sees its own write";
    };
    const std::pair<const char*, std::function<void()>> undoings[] = {
        {"rollback asked for",
         [&] { queue()->inTransaction([&](SQLiteDatabase&, bool& rollback) { writeAndRead(), rollback = true; }); }},
        {"a later write failed",
         [&] {
             EXPECT_FALSE(manager().inTransactionCatchException([&] {
                 writeAndRead();
                 // Id 12 is already stored, so this insert throws. The exception ends the
                 // transaction, undoes message 20 too and makes the call return false.
                 store().insertSysMsg(message(12));
             }));
         }},
        {"a savepoint undone in a kept transaction",
         [&] {
             queue()->inTransaction([&](SQLiteDatabase&, bool&) {
                 // A transaction begun inside another acts as a savepoint. Its rollback removes
                 // message 20 while the outer one goes on, so the next read must give 12 before
                 // the outer transaction has ended.
                 queue()->inTransaction([&](SQLiteDatabase&, bool& rollback) { writeAndRead(), rollback = true; });
                 EXPECT_EQ(store().findLastSysMsg()->sysMsgID, 12) << "after the savepoint";
             });
         }},
    };
    for (const auto& [what, undo] : undoings) {
        // Puts message 12 in place as the held one before each undoing, and shows that the round
        // before left nothing behind.
        EXPECT_EQ(store().findLastSysMsg()->sysMsgID, 12) << what;
        undo();
        EXPECT_EQ(store().findLastSysMsg()->sysMsgID, 12) << what;
        EXPECT_EQ(storedIDs(), std::vector<int64_t>{12}) << what;
    }
}

// Each user's file has its own newest message.
TEST_F(HVSysMessageDatabaseTest, AnotherUsersFileIsReadForItsOwnNewestMessage) {
    store().insertSysMsg(message(12));
    EXPECT_EQ(store().findLastSysMsg()->sysMsgID, 12);
    // The number has to change before resetDatabase, so that the next store opens the other user's
    // file. That file has no messages, and finding 12 there would mean that the first user's
    // message was carried over.
    HVDatabaseManager::setLoginMobileSource([] { return std::string("13800000010"); });
    manager().resetDatabase();
    EXPECT_FALSE(store().findLastSysMsg());
}

}  // namespace
}  // namespace quenta
