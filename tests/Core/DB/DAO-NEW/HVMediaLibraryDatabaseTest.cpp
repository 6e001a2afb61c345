/*
 * Covers the media store: paging through one library of a group, adding, updating and removing
 * items, and the exception raised when a write is refused. Items are built by one function and
 * passed to the store, which writes the row id and a missing date back into them; later calls rely
 * on that id to find the row. Direct row counts confirm what the store's own lookups report.
 */
#include "Core/DB/DAO-NEW/HVMediaLibraryDatabase.h"

#include "Platform/Foundation/NamedException.h"
#include "tests/Core/DB/DAO-NEW/StoreTestFile.h"

namespace quenta {
namespace {

HVModelMessage mediaItem(int64_t groupId, Number serverId, Number date = 1000) {
    HVModelMessage message;
    message.groupID = groupId;
    message.serverID = serverId;
    message.date = date;
    message.attachResID = "res";
    message.attachmentName = "picture.jpg";
    message.mimeType = "image/jpeg";
    message.contentType = 1;
    message.readed = 0;
    message.state = 0;
    return message;
}

class HVMediaLibraryDatabaseTest : public test::StoreTest {
protected:
    HVMediaLibraryDatabase store{queue};
};

TEST_F(HVMediaLibraryDatabaseTest, PagesOf24OfOneLibraryOverTheWhole64BitRange) {
    // Server ids on both sides of the 32-bit limit, plus items of the other library and group.
    for (int n = 0; n < 30; ++n) {
        // The first fifteen ids, 2147483000 to 2147483014, lie below the 32-bit limit of
        // 2147483647 and the rest far above it, so an id cut to 32 bits would break the order.
        const int64_t serverId = n < 15 ? 2'147'483'000 + n : 9'000'000'000'000 + n;
        HVModelMessage image = mediaItem(1, serverId);
        store.addMedia(image, "image");
        HVModelMessage document = mediaItem(1, 100 + n);
        store.addMedia(document, "doc");
        HVModelMessage otherGroup = mediaItem(2, 200 + n);
        store.addMedia(otherGroup, "image");
    }
    HVModelMessage withoutServerId = mediaItem(1, std::nullopt);
    store.addMedia(withoutServerId, "image");

    const auto first = store.getMoreLocalMedia(1, std::nullopt, "image");
    ASSERT_EQ(first.size(), 24u);
    EXPECT_EQ(first.front()->serverID, 9'000'000'000'029);
    // Highest server id first: the fifteen large ids, then nine small ones, ending at offset 6.
    EXPECT_EQ(first.back()->serverID, 2'147'483'000 + 6);
    // The cursor itself is excluded, which leaves offsets 5 to 0. The item without a server id is
    // on neither page.
    const auto second = store.getMoreLocalMedia(1, first.back()->serverID, "image");
    ASSERT_EQ(second.size(), 6u);
    EXPECT_EQ(second.back()->serverID, 2'147'483'000);
    EXPECT_TRUE(store.getMoreLocalMedia(1, second.back()->serverID, "image").empty());
    // A cursor of 0 starts at the newest item, just like an absent one.
    EXPECT_EQ(store.getMoreLocalMedia(1, 0, "doc").size(), 24u);
    EXPECT_TRUE(store.getMoreLocalMedia(1, 0, "voice").empty());
}

TEST_F(HVMediaLibraryDatabaseTest, AddingAStoredServerIdUpdatesItsRowAndKeepsItsLibrary) {
    HVModelMessage first = mediaItem(1, 77, std::nullopt);
    const int64_t id = store.addMedia(first, "image");
    EXPECT_EQ(first.msgID, id);
    EXPECT_EQ(first.date, now());

    HVModelMessage again = mediaItem(1, 77, 5000);
    again.readed = 1;
    again.state = -2;
    again.category = 3;
    again.attachmentName = "not written";
    // The row is found by server id 77 and keeps the library it was first added to; the "doc"
    // passed here has no effect.
    EXPECT_EQ(store.addMedia(again, "doc"), id);
    EXPECT_EQ(again.msgID, id);
    EXPECT_EQ(integer("select count(*) from media"), 1);
    const auto stored = store.getMediaMsgByServerID(77);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->date, 5000);
    EXPECT_EQ(stored->readed, 1);
    EXPECT_EQ(stored->state, -2);
    EXPECT_EQ(stored->category, 3);
    EXPECT_EQ(stored->attachmentName, "picture.jpg");
    EXPECT_EQ(store.getMoreLocalMedia(1, 0, "image").size(), 1u);
    EXPECT_EQ(stored->refId, std::nullopt);  // media rows have no reference id

    // Items without a server id (or with 0) are always new rows.
    for (Number serverId : {Number(), Number(), Number(0), Number(0)}) {
        HVModelMessage local = mediaItem(1, serverId);
        store.addMedia(local, "image");
    }
    EXPECT_EQ(integer("select count(*) from media"), 5);
    EXPECT_FALSE(store.getMediaMessageByID(0));
    EXPECT_FALSE(store.getMediaMsgByServerID(0));

    // The update finds the row by its local id, which is why the server id itself can change. A
    // missing date is filled with the current time.
    stored->serverID = 78;
    stored->date.reset();
    store.updateMedia(*stored);
    EXPECT_EQ(store.getMediaMessageByID(id)->serverID, 78);
    EXPECT_EQ(store.getMediaMessageByID(id)->date, now());
}

TEST_F(HVMediaLibraryDatabaseTest, Removals) {
    HVModelMessage first = mediaItem(1, 5);
    store.addMedia(first, "image");
    HVModelMessage second = mediaItem(1, 6);
    store.addMedia(second, "image");

    // The server id matches a stored row, but this removal goes by msgID alone.
    store.removeMedia(mediaItem(1, 5));  // without msgID: nothing
    store.removeMediabyServerId(std::nullopt);
    EXPECT_EQ(integer("select count(*) from media"), 2);
    store.removeMedia(first);
    store.removeMediabyServerId(6);
    EXPECT_EQ(integer("select count(*) from media"), 0);

    HVModelMessage refused = mediaItem(1, 7);
    refuseWrites("media");
    try {
        store.addMedia(refused, "image");
        ADD_FAILURE() << "no exception";
    } catch (const NamedException& e) {
        EXPECT_EQ(e.name(), "HVMediaLibraryDatabase exception");
    }
    // After a failed write the caller's item must not carry the id of a row that was never stored.
    EXPECT_EQ(refused.msgID, std::nullopt);
}

}  // namespace
}  // namespace quenta
