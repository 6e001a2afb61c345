#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "Core/Model/HVModelPersonalMsgGroup.h"

namespace quenta {

// The one-to-one conversations of the signed-in user by the peer's mobile. Every operation holds
// the cache's lock. A record once handed out never changes: a change is made on a copy, which
// then replaces it, so readers on other threads keep a consistent record. A record has looked its
// contact up before it is cached, so no reader's `getContact` writes it. The list of all
// conversations is made once after a change and shared by every reader until the next one.
class HVPersonalMsgGroupCache {
public:
    using Conversation = std::shared_ptr<HVModelPersonalMsgGroup>;
    using Conversations = std::unordered_map<std::string, Conversation>;
    using ConversationList = std::shared_ptr<const std::vector<Conversation>>;
    // Changes the copy of a conversation; answers whether it changed anything.
    using Change = std::function<bool(HVModelPersonalMsgGroup& conversation)>;
    using Make = std::function<Conversation()>;

    Conversation get(const std::string& mobile) const;
    // The cached conversation, or the one `make` answers, cached from then on.
    Conversation getOrMake(const std::string& mobile, const Make& make);
    // Under the lock (so two changes of one conversation never cross): applies the change to a copy
    // of the conversation (made by `make` when missing) and keeps the copy when it changed.
    void modify(const std::string& mobile, const Make& make, const Change& change);
    // The same for a cached conversation only: nothing for one not (or no longer) cached.
    void modifyCached(const std::string& mobile, const Change& change);
    void remove(const std::string& mobile);
    // Every cached conversation, in no order; never null.
    ConversationList all() const;
    void replaceAll(Conversations conversations);

private:
    mutable std::mutex mutex_;
    Conversations conversations_;
    mutable ConversationList list_;  // none: made again on the next read
};

}  // namespace quenta
