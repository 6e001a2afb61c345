#pragma once

#include <memory>

#include "Core/Model/HVModelMySelfCard.h"

namespace quenta {

// The user's own card as the business services read and write it. The card read from the store is
// kept class-wide until a write of this manager is committed (a write that is undone keeps it) or
// the cache is reset after a change of user. Callable from any thread.
class HVMyselfCardDataManager {
public:
    using Card = std::shared_ptr<HVModelMySelfCard>;

    // Replaces the kept card; none drops it.
    static void resetSelfCardCache(Card card);
    static void resetCache();

    // The kept card, read from the store when none is kept; none while the store has none.
    Card findMySelfCard() const;
    // The stored card when it has changes still to send; never kept.
    Card findMySelfCardWillSync() const;

    // Writes: true when their transaction was kept ----------------------------------------------
    bool saveMySelfCard(HVModelMySelfCard& card) const;
    // Marks the card changed and saves it.
    bool updateMySelfCard(HVModelMySelfCard& card) const;
    // Set on the stored card, which is then marked changed.
    bool updateSign(const Text& sign) const;
    // Sets the stored card's head photo; its mark stays.
    bool updateMySelfCardPhoto(const Text& headerPhotoResID) const;
};

}  // namespace quenta
