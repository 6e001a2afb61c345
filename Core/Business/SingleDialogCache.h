#pragma once

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "Core/Model/HVModelMessage.h"

namespace quenta {

// The messages of the one conversation that is open on screen, so that the conversation screen
// re-reads its list without a query. Messages of any other conversation are ignored. Every
// operation holds the cache's lock; a list once handed out never changes (a change makes a new
// one on the next read). A message taken without a display model gets one from the model maker,
// on the thread that brings it and before the screen can see it: the main thread then shows a
// page of long texts without laying them out.
class SingleDialogCache {
public:
    using Message = std::shared_ptr<HVModelMessage>;
    using MessageList = std::shared_ptr<const std::vector<Message>>;
    // Sets the message's `chatData`; called outside the cache's lock.
    using ModelMaker = std::function<void(const Message&)>;

    // The one shared cache.
    static SingleDialogCache& defaultDialogMsgCache();

    // The open conversation's messages, oldest first. For another dialog id the cache switches to
    // it, forgets what it held and answers an empty list.
    MessageList getMessageList(const std::string& dialogId);
    // Takes the message when the dialog id is the open one; answers whether it did. The adds keep
    // a message already held (by `msgID`): only updateMessage replaces one, so a record read before
    // a later update never overwrites what the update brought.
    bool addMessage(const Message& message, const std::string& dialogId);
    // Takes each message whose own dialog id is the open one.
    void addMessages(const std::vector<Message>& messages);
    // Takes every message when the dialog id is the open one.
    void addMessages(const std::vector<Message>& messages, const std::string& dialogId);
    // A message the user sends, shown at once as being sent while its write waits: when its dialog
    // id is the open one, a copy of it is listed after the stored messages, in the order given,
    // until the store adds the record itself (by addMessage, which drops the copy) or
    // forgetBeingStored drops it. The copy, made on the calling thread, is the screens' to show;
    // the record stays the store's.
    void addBeingStored(const Message& record);
    void forgetBeingStored(const Message& record);
    // Replaces the cached copy (by `msgID`) when the message's dialog id is the open one.
    void updateMessage(const Message& message);
    void removeMessage(int64_t msgId, const std::string& dialogId);
    void removeAllMessage(const std::string& dialogId);
    // Back to no open dialog (a change of user).
    void reset();

    std::optional<std::string> currentDialogId() const;
    // None by default; kept across resets.
    void setModelMaker(ModelMaker maker);

private:
    bool isCurrent(const std::optional<std::string>& dialogId) const;
    // Under the lock: stores the message by its `msgID` (messages without one are not cached),
    // replacing one held only when asked to.
    void store(const Message& message, bool replace);
    // Under the lock: drops the shown copy of a record being stored.
    void dropBeingStored(const Message& record);
    // Under the lock: the next read sorts all messages again.
    void forgetOrder();
    // Outside the lock: the models of the messages of the open dialog that have none and are not
    // held yet (`dialogId` none: each message's own).
    void makeModels(const std::vector<Message>& messages, const std::optional<std::string>& dialogId) const;

    mutable std::mutex mutex_;
    std::optional<std::string> currentDialogId_;
    std::map<int64_t, Message> msgDict_;
    MessageList sortedMsgList_;  // none: rebuilt on the next read
    // New messages that come after every message of the sorted list, in order: the next read
    // appends them rather than sorting all again (messages mostly arrive newest last).
    std::vector<Message> arrivedAfter_;
    ModelMaker modelMaker_;
    struct BeingStored {
        Message record;  // the store's, compared by identity only
        Message shown;
    };
    std::vector<BeingStored> beingStored_;
};

}  // namespace quenta
