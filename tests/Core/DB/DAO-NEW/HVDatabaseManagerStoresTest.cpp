/*
 * Checks that the stores reached through HVDatabaseManager share one main file: the indexes it has
 * once opened, and a transaction that spans several stores. The fixture supplies the signed-in
 * number through a callback reading `mobile`, so a test switches user by assigning that field. Raw
 * SQL through innerDatabase() counts indexes, plants old ones and makes a write fail.
 */
#include "Core/DB/DAO-NEW/HVDatabaseManager.h"

#include "Core/DB/DAO-NEW/HVMessageStoreIndexes.h"
#include "tests/support/TestEnvironment.h"

namespace quenta {
namespace {

class HVDatabaseManagerStoresTest : public test::ManualClockTest {
protected:
    // The callback captures this and reads `mobile` when called, so later assignments take effect.
    // The destructor must replace it, or it would outlive the fixture it points to.
    HVDatabaseManagerStoresTest() { HVDatabaseManager::setLoginMobileSource([this] { return mobile; }); }
    ~HVDatabaseManagerStoresTest() override { HVDatabaseManager::setLoginMobileSource({}); }
    HVDatabaseManager& manager() { return *HVDatabaseManager::getInstance(); }
    // The main file's own indexes (not those SQLite makes for constraints), narrowed by `andWhere`.
    int64_t indexCount(const std::string& andWhere = "") {
        int64_t indexes = -1;
        manager().innerDatabase()->queryInDatabase([&](SQLiteDatabase& db) {
            SQLiteResultSet rows =
                    db.executeQuery("select count(*) from sqlite_master where type='index' and sql is not null " + andWhere);
            if (rows.next()) indexes = rows.longForColumn(0);
        });
        return indexes;
    }

    std::string mobile = "13800000001";
};

// The middle term follows HVMessageStoreIndexes::statements() by itself; 17 and 5 are fixed and
// need changing by hand when those indexes change.
TEST_F(HVDatabaseManagerStoresTest, TheMainFileOpensWithTheStoresIndexes) {
    // The schema's 17, the message stores' and the contact store's own.
    EXPECT_EQ(indexCount(), 17 + static_cast<int64_t>(HVMessageStoreIndexes::statements().size()) + 5);
}

TEST_F(HVDatabaseManagerStoresTest, TheUnreadIndexesOfEarlierVersionsGiveWayToTheCountingOnesWhenTheFileOpens) {
    const int64_t current = indexCount();
    manager().innerDatabase()->updateDatabase([](SQLiteDatabase& db) {
        ASSERT_TRUE(db.executeUpdate("CREATE INDEX message_unread_index ON message(group_id) WHERE readed=0"));
        ASSERT_TRUE(db.executeUpdate(
                "CREATE INDEX message_personal_unread_index ON message_personal(address) WHERE readed=0"));
    });
    // Dropping the instance makes the next manager() call open the file again, which is when the
    // two planted indexes have to go. Had they survived, the count would be current + 2.
    HVDatabaseManager::resetInstance();

    EXPECT_EQ(indexCount(), current);
    EXPECT_EQ(indexCount("and name in ('message_unread_index', 'message_personal_unread_index')"), 0);
}

TEST_F(HVDatabaseManagerStoresTest, AStoreWriteThatFailsRollsBackTheWholeBusinessTransaction) {
    HVModelMessage message;
    message.groupID = 1;
    message.serverID = 10;
    HVModelAudioConference conference;
    conference.conId = 3;
    conference.creatorLoginName = "13800000001";
    manager().innerDatabase()->updateDatabase([](SQLiteDatabase& db) {
        // The trigger aborts every insert into media, so the third write below fails after the
        // message and the conference were already written.
        db.executeUpdate("create trigger refuse before insert on media begin select raise(abort, 'full'); end");
    });

    const bool committed = manager().inTransactionCatchException([&] {
        manager().getMsgGroupMessageDatabase().insertMessage(message);
        manager().getAudioConferenceDatabase().updateConference(conference);
        HVModelMessage item = message;
        manager().getMediaLibraryDatabase().addMedia(item, "image");
    });
    EXPECT_FALSE(committed);
    EXPECT_FALSE(manager().getMsgGroupMessageDatabase().getMessageByServerID(10));
    EXPECT_FALSE(manager().getAudioConferenceDatabase().getConferenceById(3));

    EXPECT_TRUE(manager().inTransactionCatchException([&] {
        manager().getMsgGroupMessageDatabase().insertMessage(message);
        manager().getAudioConferenceDatabase().updateConference(conference);
    }));
    EXPECT_EQ(manager().getMsgGroupMessageDatabase().getMessageByServerID(10)->msgID, message.msgID);
    // Its own conferences are those of the signed-in user.
    EXPECT_EQ(manager().getAudioConferenceDatabase().getSelfConferenceListByLastConId(std::nullopt, 24).size(), 1u);
    // Only the number changes, with no reset: the conference created by 13800000001 is no longer
    // listed for 13900000000.
    mobile = "13900000000";
    EXPECT_TRUE(manager().getAudioConferenceDatabase().getSelfConferenceListByLastConId(std::nullopt, 24).empty());
}

}  // namespace
}  // namespace quenta
