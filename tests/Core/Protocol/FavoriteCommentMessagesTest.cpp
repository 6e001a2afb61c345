/*
 * Checks the request bodies of the favorite messages 11101 to 11105 and the comment messages 12101
 * to 12103, and the replies of several of them. Requests go as a table to test::expectRequests,
 * which gets a factory, a type number and the expected JSON per row. Replies are read by new
 * messages through parse or parseBody. The lists and the state are checked first, then single
 * entries, because an ASSERT that fails ends the test before an unset optional is dereferenced.
 */
#include <memory>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "Core/Protocol/ProtocolCreateComment.h"
#include "Core/Protocol/ProtocolCreateFavorite.h"
#include "Core/Protocol/ProtocolExportFavorite.h"
#include "Core/Protocol/ProtocolQueryNewComment.h"
#include "Core/Protocol/ProtocolQueryNewFavorite.h"
#include "Core/Protocol/ProtocolQueryPreComment.h"
#include "Core/Protocol/ProtocolQueryPreFavorite.h"
#include "Core/Protocol/ProtocolRemoveFavorite.h"
#include "tests/Core/Protocol/MessageRoundTrip.h"
#include "tests/support/TestEnvironment.h"

namespace quenta {
namespace {

using nlohmann::json;

class FavoriteCommentMessagesTest : public test::ManualClockTest {};

TEST_F(FavoriteCommentMessagesTest, RequestBodies) {
    test::expectRequests({
        {"11101 a message",
         [] {
             // Category 0 is a value like any other here: it is set, so it must appear in the
             // body. The sourceId is above 2^32 and must arrive undivided and unrounded.
             auto m = std::make_unique<ProtocolCreateFavorite>();
             m->setSessionId("s-1");
             m->sourceId = 5'000'000'123;
             m->sourceCategory = 0;
             return m;
         },
         11101, R"({"sessionId": "s-1", "sourceId": 5000000123, "sourceCategory": 0})"_json},
        {"11102",
         [] {
             auto m = std::make_unique<ProtocolRemoveFavorite>();
             m->setSessionId("s-1");
             m->favoriteId = 41;
             return m;
         },
         11102, R"({"sessionId": "s-1", "favoriteId": 41})"_json},
        {"11103 without a favorite",
         [] {
             // favoriteId is left unset and the key is absent. Compare 11104 below, where it is
             // set to 0 and is written as 0: unset and zero are different requests.
             auto m = std::make_unique<ProtocolQueryPreFavorite>();
             m->setSessionId("s-1");
             m->count = 30;
             return m;
         },
         11103, R"({"sessionId": "s-1", "count": 30})"_json},
        {"11104",
         [] {
             auto m = std::make_unique<ProtocolQueryNewFavorite>();
             m->setSessionId("s-1");
             m->favoriteId = 0;
             m->count = 30;
             return m;
         },
         11104, R"({"sessionId": "s-1", "favoriteId": 0, "count": 30})"_json},
        {"11105 the identifiers under favoriteIds",
         [] {
             // The member is arrID but the key is favoriteIds. The list mixes a small id with one
             // above 2^32, and the order of the list is kept.
             auto m = std::make_unique<ProtocolExportFavorite>();
             m->setSessionId("s-1");
             m->title = "我的收藏";
             m->arrID = std::vector<int64_t>{41, 5'000'000'123};
             return m;
         },
         11105, R"({"sessionId": "s-1", "title": "我的收藏", "favoriteIds": [41, 5000000123]})"_json},
        {"12101",
         [] {
             auto m = std::make_unique<ProtocolCreateComment>();
             m->setSessionId("s-1");
             m->sourceId = 5'000'000'123;
             m->sourceCategory = 6;
             m->content = "赞";
             return m;
         },
         12101, R"({"sessionId": "s-1", "sourceId": 5000000123, "sourceCategory": 6, "content": "赞"})"_json},
        {"12102",
         [] {
             // commentId 0 is set on purpose and stays in the body, unlike in the 12103 row below,
             // which never sets it.
             auto m = std::make_unique<ProtocolQueryPreComment>();
             m->setSessionId("s-1");
             m->commentId = 0;
             m->sourceId = 5'000'000'123;
             m->sourceCategory = 6;
             m->count = 24;
             return m;
         },
         12102,
         R"({"sessionId": "s-1", "commentId": 0, "sourceId": 5000000123, "sourceCategory": 6, "count": 24})"_json},
        {"12103 the reload: no commentId, count 0",
         [] {
             // count 0 must be written too; dropping zeros as if they were unset would break this
             // request.
             auto m = std::make_unique<ProtocolQueryNewComment>();
             m->setSessionId("s-1");
             m->sourceId = 5'000'000'123;
             m->sourceCategory = 6;
             m->count = 0;
             return m;
         },
         12103, R"({"sessionId": "s-1", "sourceId": 5000000123, "sourceCategory": 6, "count": 0})"_json},
    });
}

TEST_F(FavoriteCommentMessagesTest, Replies) {
    const json favorites = R"({"stateCode": 0, "favorites": [{"id": 41, "sourceId": 5000000123, "title": "周报"},
        {"id": 40}]})"_json;
    // The frame has no stateDesc, which this class reads as "". The second entry has only an id,
    // and it still counts as a favorite: the list has two entries and the last has favID 40.
    ProtocolQueryNewFavorite newer;
    newer.parse(test::serviceFrame(favorites));
    EXPECT_EQ(newer.stateDesc(), "");
    ASSERT_TRUE(newer.arrResult.has_value());
    ASSERT_EQ(newer.arrResult->size(), 2u);
    EXPECT_EQ((*newer.arrResult)[0]->sourceId, 5'000'000'123);
    EXPECT_EQ((*newer.arrResult)[1]->favID, 40);

    // With state 3 the text is kept for the caller, while the favorites in the same body are
    // passed over and arrResult stays unset.
    ProtocolQueryPreFavorite refused;
    const json refusal = R"({"stateCode": 3, "stateDesc": "失败", "favorites": [{"id": 1}]})"_json;
    refused.parseBody(&refusal);
    EXPECT_EQ(refused.stateDesc(), "失败");
    EXPECT_FALSE(refused.arrResult.has_value());

    ProtocolExportFavorite exported;
    const json link = R"({"stateCode": 0, "url": "https://example.test/f.doc"})"_json;
    exported.parseBody(&link);
    EXPECT_EQ(exported.url, "https://example.test/f.doc");

    // The created comment comes under "Comment" with a capital C; the lower-case key is not it.
    ProtocolCreateComment created;
    const json capital = R"({"stateCode": 0, "Comment": {"id": 8, "content": "赞", "sourceId": 5000000123}})"_json;
    created.parseBody(&capital);
    ASSERT_TRUE(created.comment);
    EXPECT_EQ(created.comment->commentID, 8);
    EXPECT_EQ(created.comment->sourceId, 5'000'000'123);
    // The comment object is there even when its key was not found, so a non-null pointer proves
    // nothing. What tells the two cases apart is commentID, which is 8 above and unset here.
    ProtocolCreateComment lowerCase;
    const json lower = R"({"stateCode": 0, "comment": {"id": 8}})"_json;
    lowerCase.parseBody(&lower);
    ASSERT_TRUE(lowerCase.comment);
    EXPECT_FALSE(lowerCase.comment->commentID.has_value());

    // Entries keep the order of the reply: ids 9 and 8 give commentID 8 at index 1.
    ProtocolQueryNewComment comments;
    const json page = R"({"stateCode": 0, "comments": [{"id": 9}, {"id": 8}]})"_json;
    comments.parseBody(&page);
    ASSERT_TRUE(comments.arrResult.has_value());
    EXPECT_EQ((*comments.arrResult)[1]->commentID, 8);
}

}  // namespace
}  // namespace quenta
