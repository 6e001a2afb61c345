/*
 * Checks a cache of conversations from two sides: when its shared list is replaced, and when a
 * record's contact is looked up. Both tests run a table of operations, each on a fresh cache. The
 * first compares the list pointers returned by all() before and after an operation, then reads
 * unread counts through both. The second counts the questions that reach the in-memory lookups
 * while a record is put in and again after it is read.
 */
#include "Core/Business/HVPersonalMsgGroupCache.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include "Core/Model/HVModelContact.h"
#include "tests/Core/Model/InMemoryModelLookups.h"

namespace quenta {
namespace {

HVPersonalMsgGroupCache::Conversation conversation(const std::string& mobile, int64_t unread = 0) {
    auto made = std::make_shared<HVModelPersonalMsgGroup>();
    made->currMobile = mobile;
    made->unReadCount = unread;
    return made;
}

// Gives -1 for a conversation that is not in the list, which keeps it apart from one that is
// listed with no unread messages. An unset count reads as 0.
int64_t unreadOf(const HVPersonalMsgGroupCache::ConversationList& list, const std::string& mobile) {
    const auto found = std::find_if(list->begin(), list->end(), [&](const auto& c) { return c->currMobile == mobile; });
    return found == list->end() ? -1 : (*found)->unReadCount.value_or(0);
}

// The list of all conversations is shared by readers until a change: every change shows in the
// next list, a list handed out earlier keeps what it had, and a change that changes nothing keeps
// the list.
TEST(HVPersonalMsgGroupCacheTest, TheSharedListFollowsEveryChangeAndNothingElse) {
    using Cache = HVPersonalMsgGroupCache;
    struct Case {
        const char* name;
        std::function<void(Cache&)> act;
        bool changes;
        std::string mobile;
        int64_t unreadAfter;  // -1: not in the list
    };
    // The returned bool reports whether the record changed. With "a" at 1, setUnread(1) returns
    // false and the list should stay the same, while setUnread(5) returns true and a new list is
    // due.
    const auto setUnread = [](int64_t unread) {
        return [unread](HVModelPersonalMsgGroup& c) {
            if (c.unReadCount == unread) return false;
            c.unReadCount = unread;
            return true;
        };
    };
    // In "modify of a new one" the callback returns false, since the made record already has 0
    // unread, yet the list must change because a record was added. For a cached "a", getOrMake
    // must ignore the made record with 3 unread and keep the one with 1.
    const Case cases[] = {
        {"modify", [&](Cache& c) { c.modify("a", [] { return conversation("a"); }, setUnread(5)); }, true, "a", 5},
        {"modify without change", [&](Cache& c) { c.modify("a", [] { return conversation("a"); }, setUnread(1)); }, false, "a", 1},
        {"modify of a new one", [&](Cache& c) { c.modify("c", [] { return conversation("c"); }, setUnread(0)); }, true, "c", 0},
        {"modifyCached", [&](Cache& c) { c.modifyCached("b", setUnread(7)); }, true, "b", 7},
        {"modifyCached of none", [&](Cache& c) { c.modifyCached("c", setUnread(7)); }, false, "c", -1},
        {"getOrMake of a new one", [](Cache& c) { c.getOrMake("c", [] { return conversation("c", 3); }); }, true, "c", 3},
        {"getOrMake of a cached one", [](Cache& c) { c.getOrMake("a", [] { return conversation("a", 3); }); }, false, "a", 1},
        {"remove", [](Cache& c) { c.remove("a"); }, true, "a", -1},
        {"remove of none", [](Cache& c) { c.remove("c"); }, false, "a", 1},
        {"replaceAll", [](Cache& c) { c.replaceAll({{"c", conversation("c", 9)}}); }, true, "c", 9},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        Cache cache;
        cache.replaceAll({{"a", conversation("a", 1)}, {"b", conversation("b", 2)}});
        const auto before = cache.all();
        // Two calls with nothing in between must return the same pointer. Without that, the
        // comparison after the operation would report a change in every case.
        ASSERT_EQ(before, cache.all());
        test.act(cache);
        const auto after = cache.all();
        EXPECT_EQ(after != before, test.changes);
        EXPECT_EQ(unreadOf(after, test.mobile), test.unreadAfter);
        // The earlier list must keep both its size and its records. After "modify" sets "a" to 5,
        // the new list shows 5 and this one still shows 1, which fails if the shared record is
        // written in place.
        EXPECT_EQ(before->size(), 2u);
        EXPECT_EQ(unreadOf(before, "a"), 1);
    }
}

// A record other threads may hold is never written: each way into the cache looks the contact up
// first (found or not), so a reader's `getContact` asks nothing and changes nothing.
class HVPersonalMsgGroupCacheLookupTest : public test::ModelLookupsTest {};

TEST_F(HVPersonalMsgGroupCacheLookupTest, EveryCachedRecordHasLookedItsContactUp) {
    using Cache = HVPersonalMsgGroupCache;
    lookups->contacts["a"] = std::make_shared<HVModelContact>();
    // Reporting no change leaves the insertion itself as the reason for the lookup in the "modify"
    // case.
    const auto noChange = [](HVModelPersonalMsgGroup&) { return false; };
    const std::pair<const char*, std::function<void(Cache&)>> ways[] = {
        {"replaceAll", [](Cache& c) { c.replaceAll({{"a", conversation("a")}}); }},
        {"getOrMake", [](Cache& c) { c.getOrMake("a", [] { return conversation("a"); }); }},
        {"modify", [&](Cache& c) { c.modify("a", [] { return conversation("a"); }, noChange); }},
    };
    for (const auto& [name, put] : ways) {
        for (const bool found : {true, false}) {
            SCOPED_TRACE(std::string(name) + (found ? ", found" : ", none found"));
            // Removing the contact makes the second pass a lookup that finds nothing, which must
            // still count as done.
            if (!found) lookups->contacts.erase("a");
            Cache cache;
            // The counter is zeroed just before the insertion, so the 1 expected next belongs to
            // that step alone.
            lookups->questions = 0;
            put(cache);
            EXPECT_EQ(lookups->questions, 1);
            const auto record = cache.get("a");
            ASSERT_NE(record, nullptr);
            EXPECT_TRUE(record->contactLookedUp);
            EXPECT_EQ(record->getContact(), found ? lookups->contacts["a"] : nullptr);
            // Still 1 after getContact, so the read was answered from the record, even when the
            // stored answer is that there is no contact.
            EXPECT_EQ(lookups->questions, 1);
            // Puts a contact back for the next way in, whose first pass expects to find one.
            lookups->contacts["a"] = std::make_shared<HVModelContact>();
        }
    }
}

}  // namespace
}  // namespace quenta
