/*
 * Checks HVMediaLibraryBuzManager, which holds the media entries of one group and type in a cache
 * over the stored ones and announces changes by notification. Tests write entries either through
 * the manager or directly to the store behind its back; the difference shows whether an answer
 * came from the cache. The fixture turns each notification into a line of text, so a test can
 * compare names, ids and order at once. The manager is one shared instance, so its cache is reset
 * before and after each test.
 */
#include <gtest/gtest.h>

#include "Core/Business/HVMediaLibraryBuzManager.h"
#include "Core/Business/HVMediaLibraryDataManager.h"
#include "Core/Utils/HVNotificationCenter.h"
#include "tests/Core/Business/BusinessStoreFixture.h"

namespace quenta {
namespace {

constexpr int64_t kMediaGroup = 10;
constexpr int64_t kOtherGroup = 20;

class HVMediaLibraryBuzManagerTest : public test::BusinessStoreFixture {
protected:
    HVMediaLibraryBuzManagerTest() {
        manager.resetCache();
        for (const char* name : {HVMediaLibraryBuzManager::kMediaNew, HVMediaLibraryBuzManager::kMediaHistory,
                                 HVMediaLibraryBuzManager::kDocumentDelete}) {
            // The address of mediaPosts serves as the observer's identity for the three names, so
            // the single removeObserver in the destructor ends all of them.
            HVNotificationCenter::addObserver(&mediaPosts, [this](const Notification& n) { record(n); }, name);
        }
    }
    ~HVMediaLibraryBuzManagerTest() override {
        // Unregistered before the members go away, because the callbacks write to this object's
        // mediaPosts.
        HVNotificationCenter::removeObserver(&mediaPosts);
        manager.resetCache();
    }

    static std::shared_ptr<HVModelMessage> media(int64_t serverId, int64_t groupId = kMediaGroup) {
        auto result = std::make_shared<HVModelMessage>();
        result->serverID = serverId;
        result->groupID = groupId;
        // The date is the same for every entry, so it cannot decide the order; the expected lists
        // follow from the server ids.
        result->date = 1000;
        return result;
    }

    static std::vector<std::shared_ptr<HVModelMessage>> medias(int64_t firstServerId, int count,
                                                               int64_t groupId = kMediaGroup) {
        std::vector<std::shared_ptr<HVModelMessage>> result;
        for (int i = 0; i < count; ++i) result.push_back(media(firstServerId + i, groupId));
        return result;
    }

    static std::vector<int64_t> serverIds(const HVMediaLibraryBuzManager::Items& items) {
        std::vector<int64_t> ids;
        for (const auto& item : items) ids.push_back(*item->serverID);
        return ids;
    }

    // "NAME ids" with the server ids the notification carries.
    void record(const Notification& n) {
        const auto& info = n.userInfo();
        using Items = HVMediaLibraryBuzManager::Items;
        // A deletion carries bare ids, the other two carry the entries themselves. any_cast throws
        // if the payload has another type, so the kind of payload is checked along the way.
        const std::vector<int64_t> ids = n.name() == HVMediaLibraryBuzManager::kDocumentDelete
                                             ? std::any_cast<std::vector<int64_t>>(info.at("msgIdList"))
                                             : serverIds(std::any_cast<Items>(info.at("mediaArray")));
        std::string line = n.name();
        for (const int64_t id : ids) line += " " + std::to_string(id);
        // The group is added when the notification names one, as in "HVNOTIFY_MEDIA_NEW 7
        // group=10"; deletions and additions made without a group have none.
        if (info.contains("groupId")) line += " group=" + std::to_string(std::any_cast<int64_t>(info.at("groupId")));
        mediaPosts.push_back(line);
    }

    HVMediaLibraryBuzManager& manager = HVMediaLibraryBuzManager::getInstance();
    HVMediaLibraryDataManager store;
    std::vector<std::string> mediaPosts;
};

TEST_F(HVMediaLibraryBuzManagerTest, TheFirstPageTakesTheNewestEntriesOverTheWhole64BitRange) {
    // 2 to the power of 40 is 1099511627776. Cut down to 32 bits it would be 0 and no longer come
    // before 5.
    const int64_t above32Bits = int64_t{1} << 40;
    ASSERT_TRUE(store.addMedias({media(5), media(above32Bits)}, "image"));

    EXPECT_EQ(serverIds(manager.getMediaListWithGroupId(kMediaGroup, "image")), (std::vector<int64_t>{above32Bits, 5}));
    EXPECT_TRUE(mediaPosts.empty());
}

TEST_F(HVMediaLibraryBuzManagerTest, TheCachedGroupIsAnsweredWithoutReadingTheStore) {
    ASSERT_TRUE(store.addMedias({media(1)}, "image"));
    ASSERT_EQ(manager.getMediaListWithGroupId(kMediaGroup, "image").size(), 1u);
    // Written past the manager, so the cache knows nothing of entry 2. An answer that still holds
    // just entry 1 therefore came from the cache.
    ASSERT_TRUE(store.addMedias({media(2)}, "image"));

    EXPECT_EQ(serverIds(manager.getMediaListWithGroupId(kMediaGroup, "image")), std::vector<int64_t>{1});

    ASSERT_TRUE(manager.removeMessageByServerId(1));
    // Entry 2 is still in the store, yet the list is empty: a cache that has run empty still
    // counts as loaded for its group and is not read again.
    EXPECT_TRUE(manager.getMediaListWithGroupId(kMediaGroup, "image").empty());
}

TEST_F(HVMediaLibraryBuzManagerTest, AnotherTypeStartsTheCacheAfreshFromTheStore) {
    ASSERT_TRUE(store.addMedias({media(1)}, "image"));
    ASSERT_TRUE(store.addMedias({media(2)}, "doc"));
    ASSERT_EQ(serverIds(manager.getMediaListWithGroupId(kMediaGroup, "image")), std::vector<int64_t>{1});

    // The cache holds one type at a time. Asking for "doc" replaces the image entries instead of
    // adding to them, as the current list confirms.
    EXPECT_EQ(serverIds(manager.getMediaListWithGroupId(kMediaGroup, "doc")), std::vector<int64_t>{2});
    EXPECT_EQ(serverIds(manager.getCurrentMediaList()), std::vector<int64_t>{2});
}

TEST_F(HVMediaLibraryBuzManagerTest, OlderPagesComeFromBelowTheOldestCachedEntryAndAreAnnounced) {
    ASSERT_TRUE(store.addMedias(medias(1, 30), "image"));

    // A page holds 24 entries, newest first. Of 1 to 30 the first call returns 30 down to 7, so
    // the next one starts below 7 and finds the remaining six.
    EXPECT_EQ(manager.getMoreHistoryMediaFromDBwithGroupId(kMediaGroup, "image").size(), 24u);
    const auto older = manager.getMoreHistoryMediaFromDBwithGroupId(kMediaGroup, "image");
    EXPECT_EQ(serverIds(older), (std::vector<int64_t>{6, 5, 4, 3, 2, 1}));
    EXPECT_TRUE(manager.getMoreHistoryMediaFromDBwithGroupId(kMediaGroup, "image").empty());

    EXPECT_EQ(manager.getCurrentMediaList().size(), 30u);
    // Three calls but two posts: the last page was empty and is not announced.
    ASSERT_EQ(mediaPosts.size(), 2u);
    EXPECT_EQ(mediaPosts[1], "HVNOTIFY_MEDIA_HISTORY 6 5 4 3 2 1 group=10");
}

TEST_F(HVMediaLibraryBuzManagerTest, EntriesFromTheServiceAreCachedOnlyForTheCachedGroupAndType) {
    // Even an empty answer makes this group and type the cached ones, which is what the additions
    // below are measured against.
    ASSERT_TRUE(manager.getMediaListWithGroupId(kMediaGroup, "image").empty());

    // The last argument selects the notification: true posts the entries as new, false as history.
    EXPECT_TRUE(manager.addMedia({media(7)}, kMediaGroup, "image", true));
    EXPECT_TRUE(manager.addMedia({media(8, kOtherGroup)}, kOtherGroup, "image", true));
    // Another type than the cached one: entry 9 is stored but neither cached nor announced,
    // whereas entry 8, of another group but the same type, is announced.
    EXPECT_TRUE(manager.addMedia({media(9)}, kMediaGroup, "doc", true));
    // Without a group argument each entry is judged by its own group: 3 joins the cache and 4 does
    // not, though the notification lists both.
    EXPECT_TRUE(manager.addMedia({media(3), media(4, kOtherGroup)}, "image", false));
    // Nothing to add counts as success and posts nothing.
    EXPECT_TRUE(manager.addMedia({}, "image", true));

    EXPECT_EQ(serverIds(manager.getCurrentMediaList()), (std::vector<int64_t>{7, 3}));
    for (const int64_t stored : {7, 8, 9, 3, 4}) EXPECT_TRUE(store.getMediaMsgByServerID(stored)) << stored;
    EXPECT_EQ(mediaPosts, (std::vector<std::string>{"HVNOTIFY_MEDIA_NEW 7 group=10", "HVNOTIFY_MEDIA_NEW 8 group=20",
                                                    "HVNOTIFY_MEDIA_HISTORY 3 4"}));
}

TEST_F(HVMediaLibraryBuzManagerTest, RemovalsAnnounceOnlyWhatTheCacheLost) {
    ASSERT_TRUE(store.addMedias({media(1), media(2), media(3)}, "image"));
    const auto cached = manager.getMediaListWithGroupId(kMediaGroup, "image");
    // Added behind the cache, so that entry 4 is in the store but not in the list read above.
    ASSERT_TRUE(store.addMedias({media(4)}, "image"));

    // Removed from the store alone. The cache loses nothing, so no notification is posted.
    EXPECT_TRUE(manager.removeMessageByServerId(4));
    // Entry 3 was cached, which is enough for a post; it names both ids as they were passed in,
    // including 4.
    EXPECT_TRUE(manager.removeSomeMedia({3, 4}));
    // The list read earlier is 3, 2, 1, so index 1 is entry 2.
    EXPECT_TRUE(manager.removeMedia(*cached[1]));

    EXPECT_EQ(serverIds(manager.getCurrentMediaList()), std::vector<int64_t>{1});
    EXPECT_FALSE(manager.getMediaMsgByServerID(2));
    EXPECT_EQ(mediaPosts, (std::vector<std::string>{"HVNOTIFY_MSGGROUP_DOCUMENT_DELETE 3 4",
                                                    "HVNOTIFY_MSGGROUP_DOCUMENT_DELETE 2"}));
}

TEST_F(HVMediaLibraryBuzManagerTest, EntriesTheStoreRefusesAreNeitherCachedNorAnnounced) {
    ASSERT_TRUE(manager.getMediaListWithGroupId(kMediaGroup, "image").empty());
    // The trigger makes the database refuse the entry with server id 2, which brings about a
    // failure in the middle of a batch.
    executeOnStore("create trigger refuse_media before insert on media when new.server_id=2 "
                   "begin select raise(abort, 'refused'); end");

    EXPECT_FALSE(manager.addMedia({media(1), media(2)}, kMediaGroup, "image", true));

    // One refusal fails the whole call for the cache: entry 1, which the trigger does not refuse,
    // is not cached or announced either.
    EXPECT_TRUE(manager.getCurrentMediaList().empty());
    EXPECT_TRUE(mediaPosts.empty());
}

}  // namespace
}  // namespace quenta
