#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

namespace quenta {

class HVDatabaseQueue;

// The unread counts of conversations (by dialog id) as the user's main file holds them, carried from
// one store of received messages to the next, so that storing an unread message costs no count of
// its conversation: it makes one more. The counts are carried only while nothing else writes the
// file: any other write ended since the last carried one drops them all, and a conversation whose
// count is not carried is counted from the store, once. Thread-safe.
class UnreadTally {
public:
    // The counts of one transaction that inserts received messages. Made in its work, before that
    // writes anything; it starts from the carried counts only when it is the outermost transaction
    // and no other write ended since they were carried.
    class Transaction {
    public:
        Transaction(const std::shared_ptr<HVDatabaseQueue>& queue, bool outermost);

        // The conversation's count once an unread message of it was inserted in this transaction:
        // one more than before when that is known, else `countFromStore()`, read in the
        // transaction (so counting what it inserted).
        int64_t afterUnreadInsert(const std::string& dialogId, const std::function<int64_t()>& countFromStore);
        // Once the transaction committed: carries its counts on when its commit is the only write
        // that ended since it began.
        void carry() const;

    private:
        std::weak_ptr<HVDatabaseQueue> queue_;
        bool outermost_;
        uint64_t writesAtStart_ = 0;
        std::map<std::string, int64_t> counts_;
    };
};

}  // namespace quenta
