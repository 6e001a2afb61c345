#pragma once

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "Core/Model/HVModelMessage.h"
#include "Platform/Foundation/DispatchQueue.h"

namespace quenta {

// The messages of the one conversation that is open on screen, so that the conversation screen
// re-reads its list without a query. Messages of any other conversation are ignored. Every
// operation holds the cache's lock; a list once handed out never changes (a change makes a new
// one on the next read). The display models of the messages that arrive are made on a layout
// queue of its own, never on the thread that stores and counts them nor on the screen's: a
// finished model waits in the cache until the screen takes it (takeModel), so no thread but the
// screen's writes a record the screen shows. A screen may leave out the arrivals whose models are
// still being made (isBeingLaidOut) and show them once kModelsLaidOut announces them. A record in place
// of one the screen may show already (an update, the store's record of an own message being sent)
// is not queued: the screen makes its model at once, so its row never leaves the screen.
//
// A record once taken stays as it is on every thread but the screen's main thread, which sets its
// `chatData`; a record taken without a date is dated now, before any reader sees it.
class SingleDialogCache {
public:
    using Message = std::shared_ptr<HVModelMessage>;
    using MessageList = std::shared_ptr<const std::vector<Message>>;
    using Model = std::shared_ptr<HVChatData>;
    // Makes a message's display model from its fields (never its `chatData`); runs on the layout
    // queue, outside the cache's lock.
    using ModelMaker = std::function<Model(const Message&)>;

    // Posted on the main thread after the layout queue made models of the open dialog (one post
    // for however many it made meanwhile); "dialogid": the dialog id.
    static constexpr const char* kModelsLaidOut = "SingleDialogCacheModelsLaidOut";

    SingleDialogCache();
    ~SingleDialogCache();
    SingleDialogCache(const SingleDialogCache&) = delete;
    SingleDialogCache& operator=(const SingleDialogCache&) = delete;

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
    // Shows `shown` (a new copy, never changed after) for the record being stored.
    void updateBeingStored(const Message& record, const Message& shown);
    // Lists each record (with its copy to show) of the open dialog as being stored, unless it is
    // already; answers whether it listed any.
    bool showBeingStored(const std::vector<std::pair<Message, Message>>& records);
    // Replaces the cached copy (by `msgID`) when the message's dialog id is the open one.
    void updateMessage(const Message& message);
    void removeMessage(int64_t msgId, const std::string& dialogId);
    void removeAllMessage(const std::string& dialogId);
    // Back to no open dialog (a change of user).
    void reset();

    std::optional<std::string> currentDialogId() const;
    // None by default (no layout queue work); kept across resets.
    void setModelMaker(ModelMaker maker);
    // The model the layout queue made for the record the cache holds, handed over once; none when
    // it is not ready, and then none later either: the caller makes its own, which is kept. The
    // screen's main thread.
    Model takeModel(const Message& record);
    // Whether the layout queue is still to make the model of the record the cache holds.
    bool isBeingLaidOut(const Message& record) const;
    // Waits at most `limit` until the layout queue has nothing queued or running (tests).
    bool waitUntilLaidOut(std::chrono::milliseconds limit);

private:
    bool isCurrent(const std::optional<std::string>& dialogId) const;
    // Under the lock: stores the message by its `msgID` (messages without one are not cached),
    // replacing one held only when asked to; answers whether it was stored.
    bool store(const Message& message, bool replace);
    // Under the lock: stores the message and, when it arrives (is neither in place of a record
    // held nor the record of one being stored) without a model, adds it to the records to lay out.
    void takeForLayout(const Message& message, bool replace, bool beingStored, std::vector<Message>& toLayOut);
    // Under the lock: the record is the one held under its `msgID`.
    bool holds(const Message& record) const;
    // Under the lock: the layout queue is still to make the held record's model.
    bool isQueuedForLayout(const Message& record) const;
    // Under the lock: drops the shown copy of a record being stored; answers whether there was one.
    bool dropBeingStored(const Message& record);
    // Under the lock: the next read sorts all messages again.
    void forgetOrder();
    // Outside the lock: queues the layout of the records just stored.
    void layOut(std::vector<Message> stored);
    // On the layout queue: posts kModelsLaidOut for the dialog unless a post of it is still queued.
    void announceLaidOut(const std::string& dialogId);

    mutable std::mutex mutex_;
    std::optional<std::string> currentDialogId_;
    std::map<int64_t, Message> msgDict_;
    MessageList sortedMsgList_;  // none: rebuilt on the next read
    // New messages that come after every message of the sorted list, in order: the next read
    // appends them rather than sorting all again (messages mostly arrive newest last).
    std::vector<Message> arrivedAfter_;
    ModelMaker modelMaker_;
    // By `msgID`, for the record held: queued when it arrived without a model, until the layout
    // queue made its model, which waits here until the screen takes it; handed over once the
    // screen took it or made its own. A record replaced or removed leaves its entry.
    enum class Layout { queued, made, handedOver };
    struct LayoutOf {
        Layout state = Layout::queued;
        Model model;
    };
    std::map<int64_t, LayoutOf> layouts_;
    // The dialog ids whose kModelsLaidOut is queued to the main loop and not posted yet; shared
    // with the queued posts, which may outlive the cache.
    struct QueuedAnnouncements {
        std::mutex mutex;
        std::set<std::string> dialogIds;
    };
    std::shared_ptr<QueuedAnnouncements> announcements_ = std::make_shared<QueuedAnnouncements>();
    struct BeingStored {
        Message record;  // the store's, compared by identity only
        Message shown;
    };
    std::vector<BeingStored> beingStored_;
    // Last: its thread ends (running what it holds) before the state its tasks reach goes.
    SerialQueue layoutQueue_{"conversation.layout", SerialQueue::Priority::Background};
};

}  // namespace quenta
