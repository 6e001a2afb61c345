/*
 * Media messages go into the store through one manager and are read back as a page of server ids,
 * so the expectations rest on stored rows and not on the objects passed in. The helper dates a
 * record by its server id, which lets the newest-first order of a page be read off the ids.
 */
#include <gtest/gtest.h>

#include "Core/Business/HVMediaLibraryDataManager.h"
#include "tests/Core/Business/BusinessStoreFixture.h"

namespace quenta {
namespace {

class HVMediaLibraryDataManagerTest : public test::BusinessStoreFixture {
protected:
    static std::shared_ptr<HVModelMessage> media(int64_t serverId) {
        auto result = std::make_shared<HVModelMessage>();
        result->serverID = serverId;
        result->groupID = 10;
        result->date = 1000 + serverId;
        return result;
    }

    std::vector<int64_t> pageServerIds() const {
        std::vector<int64_t> ids;
        for (const auto& item : library.getMoreLocalMedia(10, std::nullopt, "image")) ids.push_back(*item->serverID);
        return ids;
    }

    HVMediaLibraryDataManager library;
};

TEST_F(HVMediaLibraryDataManagerTest, AddedMediaAreFoundAndRemovedByTheirIds) {
    const auto items = std::vector{media(1), media(2), media(3), media(4)};
    ASSERT_TRUE(library.addMedias(items, "image"));
    EXPECT_EQ(pageServerIds(), (std::vector<int64_t>{4, 3, 2, 1}));
    // The helper sets no msgID, so this lookup relies on the id the object carries once it has
    // been added.
    EXPECT_EQ(library.getMediaMessageByID(items[0]->msgID)->serverID, 1);

    EXPECT_TRUE(library.removeSomeMedia({1, 3}));
    EXPECT_TRUE(library.removeMediaByServerid(4));
    EXPECT_TRUE(library.removeMedia(*items[1]));

    EXPECT_TRUE(pageServerIds().empty());
    EXPECT_FALSE(library.getMediaMsgByServerID(2));
}

TEST_F(HVMediaLibraryDataManagerTest, AListWithAnItemThatCannotBeStoredStoresNone) {
    // The trigger aborts the third insert only. Items 1 and 2 are accepted before it, so an empty
    // page shows that they were rolled back with it.
    executeOnStore("create trigger refuse_media before insert on media when new.server_id=3 "
                   "begin select raise(abort, 'refused'); end");

    EXPECT_FALSE(library.addMedias({media(1), media(2), media(3)}, "image"));

    EXPECT_TRUE(pageServerIds().empty());
}

}  // namespace
}  // namespace quenta
