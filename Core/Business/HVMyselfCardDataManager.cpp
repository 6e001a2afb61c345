/*
 * Serves the user's own card from one copy shared by the whole process. Writes go to the store in
 * a transaction and drop the copy only after the commit, so the next read fetches what was stored.
 * Reads and drops meet under one mutex, and a count of drops tells a reader whether its card may
 * have gone stale while it was being read.
 */
#include "Core/Business/HVMyselfCardDataManager.h"

#include <cstdint>
#include <functional>
#include <mutex>

#include "Core/Business/HVBuzTransaction.h"
#include "Core/DB/DAO-NEW/HVDatabaseManager.h"
#include "Platform/Foundation/ProcessState.h"

namespace quenta {

namespace {
std::mutex keptCardMutex;
// Callers get this same object, not a copy, so a change made to a returned card shows to other
// holders of it.
HVMyselfCardDataManager::Card keptCard;
// Counts the resets, so that a card read before a write was committed is never kept after it.
uint64_t resets = 0;

HVMyselfCardDatabase myselfCardStore() { return HVDatabaseManager::getInstance()->getMyselfCardDatabase(); }

// Runs the write in its own transaction; once it is kept the next read takes the stored card.
bool writeAndDropKeptCard(const std::function<void(const HVMyselfCardDatabase&)>& write) {
    return HVBuzTransaction::run([&] {
        write(myselfCardStore());
        HVBuzTransaction::afterCommit(HVMyselfCardDataManager::resetCache);
    });
}

// Gives nullopt when the store has no card, and the callers hand that on to the store as it is.
Number storedCardId() {
    const auto stored = myselfCardStore().findMySelfCard();
    return stored ? stored->cardID : std::nullopt;
}
}  // namespace

void HVMyselfCardDataManager::resetSelfCardCache(Card card) {
    std::lock_guard lock(keptCardMutex);
    keptCard = std::move(card);
    // Counted for a replacement as well as for a drop: either one makes a read already under way
    // too old to keep.
    ++resets;
}

namespace {
const ProcessState::Registration registration{&keptCard, [] { HVMyselfCardDataManager::resetCache(); }};
}  // namespace

void HVMyselfCardDataManager::resetCache() { resetSelfCardCache(nullptr); }

HVMyselfCardDataManager::Card HVMyselfCardDataManager::findMySelfCard() const {
    uint64_t resetsBeforeRead = 0;
    {
        // The lock is released before the store is read, so a slow read does not hold up other
        // callers. Example: a reader notes 4 resets, a commit raises the count to 5 during its
        // read, and the reader returns its card without keeping it.
        std::lock_guard lock(keptCardMutex);
        if (keptCard) return keptCard;
        resetsBeforeRead = resets;
    }
    Card stored = myselfCardStore().findMySelfCard();
    std::lock_guard lock(keptCardMutex);
    if (resets != resetsBeforeRead) return stored;
    // When two readers miss together, the first one's card is kept and the second returns that one
    // too. An empty store leaves nothing kept, so the next call reads again.
    if (!keptCard) keptCard = stored;
    return keptCard;
}

HVMyselfCardDataManager::Card HVMyselfCardDataManager::findMySelfCardWillSync() const {
    return myselfCardStore().findMySelfCardWillSync();
}

bool HVMyselfCardDataManager::saveMySelfCard(HVModelMySelfCard& card) const {
    return writeAndDropKeptCard([&](const HVMyselfCardDatabase& cards) { cards.saveMySelfCard(card); });
}

bool HVMyselfCardDataManager::updateMySelfCard(HVModelMySelfCard& card) const {
    return writeAndDropKeptCard([&](const HVMyselfCardDatabase& cards) { cards.updateMySelfCard(card); });
}

bool HVMyselfCardDataManager::updateSign(const Text& sign) const {
    const Number cardId = storedCardId();
    return writeAndDropKeptCard([&](const HVMyselfCardDatabase& cards) { cards.updateSign(sign, cardId); });
}

bool HVMyselfCardDataManager::updateMySelfCardPhoto(const Text& headerPhotoResID) const {
    const Number cardId = storedCardId();
    return writeAndDropKeptCard(
        [&](const HVMyselfCardDatabase& cards) { cards.updateMySelfCardPhoto(headerPhotoResID, cardId); });
}

}  // namespace quenta
