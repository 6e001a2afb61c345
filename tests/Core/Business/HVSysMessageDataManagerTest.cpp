/*
 * Tests how system messages are stored, counted, marked as read and deleted. A mark of 2 stands
 * for unread and 0 for read. Two tests put triggers on the sys_msg table that abort updates, to
 * see what reading does when it must not write or when a write fails halfway.
 */
#include <gtest/gtest.h>

#include "Core/Business/HVSysMessageDataManager.h"
#include "tests/Core/Business/BusinessStoreFixture.h"

namespace quenta {
namespace {

class HVSysMessageDataManagerTest : public test::BusinessStoreFixture {
protected:
    // Builds the record in memory only. It is shared because readAllSysMessages also changes the
    // marks of the records it is given.
    static std::shared_ptr<HVModelSysMessage> message(int64_t id, int64_t mark) {
        auto result = std::make_shared<HVModelSysMessage>();
        result->sysMsgID = id;
        result->msg = "message " + std::to_string(id);
        result->mark = mark;
        return result;
    }

    // A row without a mark shows up as -1, so it cannot pass for a read one.
    std::vector<int64_t> storedMarks() const {
        std::vector<int64_t> marks;
        for (const auto& stored : messages.getAllSysMessages()) marks.push_back(stored->mark.value_or(-1));
        return marks;
    }

    HVSysMessageDataManager messages;
};

TEST_F(HVSysMessageDataManagerTest, TheLastMessageIsTheOneWithTheHighestId) {
    EXPECT_EQ(messages.getMaxID(), 0);
    EXPECT_FALSE(messages.getLastSysMessage());

    // The highest id is neither the first nor the last one inserted, so insertion order cannot
    // give the right answer by chance.
    messages.insertSysMessages({message(3, 2), message(9, 0), message(5, 2)});

    EXPECT_EQ(messages.getMaxID(), 9);
    EXPECT_EQ(messages.getLastSysMessage()->msg, "message 9");
    EXPECT_EQ(messages.getUnReadCount(), 2);
}

TEST_F(HVSysMessageDataManagerTest, ReadingMarksOnlyTheUnreadMessagesAndTheirRecords) {
    const auto list = std::vector{message(1, 2), message(2, 0), message(3, 2)};
    messages.insertSysMessages(list);

    EXPECT_TRUE(messages.readAllSysMessages(list));

    EXPECT_EQ(storedMarks(), (std::vector<int64_t>{0, 0, 0}));
    for (const auto& record : list) EXPECT_EQ(record->mark, 0);
}

// Both marks are 0 already, so there is nothing to change and the answer is false, as it is for an
// empty list.
TEST_F(HVSysMessageDataManagerTest, AListWithoutUnreadMessagesAnswersNoAndWritesNothing) {
    const auto list = std::vector{message(1, 0), message(2, 0)};
    messages.insertSysMessages(list);
    executeOnStore("create trigger no_writes before update on sys_msg begin select raise(abort, 'written'); end");

    EXPECT_FALSE(messages.readAllSysMessages(list));
    EXPECT_FALSE(messages.readAllSysMessages({}));
}

// The trigger refuses only the row with id 2, so the change to row 1 has to be undone with it. The
// records in memory must keep 2 as well, or they would show a reading that the store does not
// have.
TEST_F(HVSysMessageDataManagerTest, RecordsOfAnUndoneReadingStayUnread) {
    const auto list = std::vector{message(1, 2), message(2, 2)};
    messages.insertSysMessages(list);
    executeOnStore("create trigger refuse_second before update on sys_msg when old.id=2 "
                   "begin select raise(abort, 'refused'); end");

    EXPECT_FALSE(messages.readAllSysMessages(list));

    EXPECT_EQ(storedMarks(), (std::vector<int64_t>{2, 2}));
    for (const auto& record : list) EXPECT_EQ(record->mark, 2);
}

TEST_F(HVSysMessageDataManagerTest, DeletingRemovesOnlyThatMessage) {
    messages.insertSysMessages({message(1, 2), message(2, 2)});

    messages.deleteSysMessageWithID(1);

    const auto left = messages.getAllSysMessages();
    // The count alone would also fit if the wrong message had been deleted, hence the check of the
    // id.
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0]->sysMsgID, 2);
}

}  // namespace
}  // namespace quenta
