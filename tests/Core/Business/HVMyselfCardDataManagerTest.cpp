/*
 * Checks when the card manager serves the card it keeps in memory and when it reads the store
 * again. The tests change the stored row without the manager's knowledge and then ask the manager:
 * the old sign means the kept card was served, the new one that it was dropped. A committed write
 * or a reset drops it, a write that fails or is rolled back does not.
 */
#include <gtest/gtest.h>

#include "Core/Business/HVBuzTransaction.h"
#include "Core/Business/HVMyselfCardDataManager.h"
#include "Core/DB/DAO-NEW/HVDatabaseManager.h"
#include "Platform/Foundation/NamedException.h"
#include "tests/Core/Business/BusinessStoreFixture.h"

namespace quenta {
namespace {

class HVMyselfCardDataManagerTest : public test::BusinessStoreFixture {
protected:
    // Stores a card behind the manager's back.
    static void storeDirectly(const std::string& sign) {
        const auto cards = HVDatabaseManager::getInstance()->getMyselfCardDatabase();
        auto card = cards.findMySelfCard();
        // A card that is already stored is loaded and saved again, so only its sign changes.
        if (!card) card = std::make_shared<HVModelMySelfCard>();
        card->sign = sign;
        cards.saveMySelfCard(*card);
    }

    static std::shared_ptr<HVModelMySelfCard> storedCard() {
        return HVDatabaseManager::getInstance()->getMyselfCardDatabase().findMySelfCard();
    }

    // The SQLite trigger aborts updates but not inserts, so a card must be stored before a refusal
    // can show.
    static void refuseCardWrites(bool refuse) {
        executeOnStore(refuse ? "create trigger refuse_card before update on myself_card "
                                "begin select raise(abort, 'refused'); end"
                              : "drop trigger refuse_card");
    }

    HVMyselfCardDataManager cards;
};

TEST_F(HVMyselfCardDataManagerTest, WithoutAStoredCardEveryReadAsksTheStoreAgain) {
    EXPECT_FALSE(cards.findMySelfCard());

    storeDirectly("first");

    const auto found = cards.findMySelfCard();
    ASSERT_TRUE(found);
    EXPECT_EQ(found->sign, "first");
}

TEST_F(HVMyselfCardDataManagerTest, TheKeptCardIsDroppedByEachCommittedWrite) {
    const std::function<bool(HVMyselfCardDataManager&)> writes[] = {
        [](HVMyselfCardDataManager& m) { return m.updateSign("by manager"); },
        [](HVMyselfCardDataManager& m) { return m.updateMySelfCardPhoto("photo-1"); },
        [](HVMyselfCardDataManager& m) {
            // Starts from the stored row, not from the manager's card, which would write "kept"
            // back and spoil the last check of the round.
            HVModelMySelfCard card = *storedCard();
            return m.saveMySelfCard(card);
        },
        [](HVMyselfCardDataManager& m) {
            HVModelMySelfCard card = *storedCard();
            return m.updateMySelfCard(card);
        },
    };
    storeDirectly("stored");
    for (size_t i = 0; i < std::size(writes); ++i) {
        SCOPED_TRACE(i);
        ASSERT_TRUE(cards.updateSign("kept"));
        ASSERT_EQ(cards.findMySelfCard()->sign, "kept");
        // From here the store and the kept card differ, so the check after the write can tell a
        // fresh read from a stale one.
        storeDirectly("changed behind the cache");
        ASSERT_EQ(cards.findMySelfCard()->sign, "kept");

        EXPECT_TRUE(writes[i](cards));

        EXPECT_EQ(cards.findMySelfCard()->sign, storedCard()->sign);
        EXPECT_NE(cards.findMySelfCard()->sign, "kept");
    }
}

TEST_F(HVMyselfCardDataManagerTest, AnUndoneWriteKeepsTheKeptCard) {
    storeDirectly("kept");
    const auto kept = cards.findMySelfCard();
    ASSERT_TRUE(kept);

    refuseCardWrites(true);
    EXPECT_FALSE(cards.updateSign("refused"));
    // Compares pointers, not contents: a card dropped and read again would be another object even
    // with equal fields.
    EXPECT_EQ(cards.findMySelfCard(), kept);
    refuseCardWrites(false);

    EXPECT_FALSE(HVBuzTransaction::run([&] {
        // This write succeeds inside the outer transaction, which the exception then undoes, so
        // success of the inner call alone must not drop the kept card.
        ASSERT_TRUE(cards.updateMySelfCardPhoto("photo-1"));
        throw NamedException("Test", "undo the outer transaction");
    }));
    EXPECT_EQ(cards.findMySelfCard(), kept);
    EXPECT_EQ(storedCard()->headerPhotoResID, std::nullopt);
}

TEST_F(HVMyselfCardDataManagerTest, ResetDropsTheKeptCard) {
    storeDirectly("first");
    ASSERT_EQ(cards.findMySelfCard()->sign, "first");
    storeDirectly("second");

    // The call is static, yet the card that the fixture's own manager serves is gone afterwards.
    HVMyselfCardDataManager::resetCache();

    EXPECT_EQ(cards.findMySelfCard()->sign, "second");
}

}  // namespace
}  // namespace quenta
