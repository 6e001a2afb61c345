#pragma once

#include <cstdint>
#include <map>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "Core/Business/CatchUpTextBounds.h"
#include "Core/Business/HVPersonalMsgGroupCache.h"
#include "Core/Business/SingleDialogCache.h"
#include "Core/Model/DialogId.h"
#include "Core/Model/HVModelMessage.h"
#include "Core/Model/HVModelPersonalMsgGroup.h"
#include "Core/Protocol/HVPTModelSyncUserMsgCmd.h"

namespace quenta {

template <typename Cache>
class StoreBackedCache;

// The one way in which chat messages, one-to-one and group, are written and announced. Every
// write is one transaction of the user's main file (joined when called inside another); only once
// it is kept do the open-dialog cache, the conversations' last messages and unread counts change
// and the notifications go out. Loads older messages page by page (the store first, then the
// service) and fetches the content of link and voice messages in the background. All state is
// class-wide; instances are free to make. Callable from any thread.
class HVUserMessageBuzManager {
public:
    using Message = std::shared_ptr<HVModelMessage>;
    using Messages = std::vector<Message>;
    using Conversation = std::shared_ptr<HVModelPersonalMsgGroup>;
    using SyncCommands = std::vector<std::shared_ptr<HVPTModelSyncUserMsgCmd>>;

    static constexpr const char* kCurrentMessage = "HVNOTIFY_MSGGROUP_CURRENT_MESSAGE";
    static constexpr const char* kHistoryMessage = "HVNOTIFY_MSGGROUP_HISTORY_MESSAGE";
    static constexpr const char* kMessageDelete = "HVNOTIFY_MSGGROUP_MESSAGE_DELETE";
    static constexpr const char* kSessionDelete = "HVNOTIFY_MESSAGE_LIST_SESSION_DELETE";
    static constexpr int kHistoryPageSize = 25;
    static constexpr int64_t kUrlContentType = 2;
    static constexpr const char* kVoiceMimeType = "voice";
    // Posted after the peers of one-to-one conversations were looked up again.
    static constexpr const char* kMsgGroup = "HVNOTIFY_MSGGROUP";

    // Caches ------------------------------------------------------------------------------------
    static SingleDialogCache& defaultDialogMsgCache();
    // The one-to-one conversations, loaded from the store by the first call of the process. Loading
    // (and reloading) them starts the contact refreshes: after a directory download the peers
    // whose mobile is a mobile number, after a change of the directory's administrators the
    // others, are looked up again in the background; then "HVNOTIFY_MSGGROUP_LIST" and
    // "HVNOTIFY_MSGGROUP" are posted.
    static HVPersonalMsgGroupCache& defaultPersonalMsgGroupCache();
    static void resetDialogMsgCache();
    static void resetPersonalMsgGroupCache();
    // The contact refreshes, on the directory's notifications.
    static void contacterUpdateResponds1();
    static void contacterUpdateResponds2();
    // Both, after a change of user.
    static void resetCache();

    // An 11-character text beginning with "1", or a 14-character one beginning with "+861".
    static bool isMobile(const Text& text);
    // The dialog is the open one and the conversation the screens show (ShownConversation).
    static bool isCurrentDialog(const DialogId& dialogId);
    // The open dialog when the screens show it, else none; any thread, without waiting.
    static Text shownDialog();
    // The group of a group message, the peer (`address`) of a one-to-one one; none for a message
    // that names neither.
    static std::optional<DialogId> dialogIdOf(const HVModelMessage& message);

    // Link and voice content --------------------------------------------------------------------
    // The link of a link message: the text from the last "http:" on, with the path component
    // "json" before its last one unless it holds "/json/"; none without "http:".
    static Text contentUrlForCurrentMessage(const HVModelMessage& message);
    // The cached content file of a link: "URLMsg/<MD5 of the URL without one trailing "/">" in the
    // user's folder; empty for an empty link or without a user's folder.
    static std::filesystem::path filePathForURL(const std::string& url);
    // Keeps the text only when it is JSON; answers whether it was written.
    static bool saveJsonFileForURL(const std::string& url, const std::optional<std::string>& json);
    static std::optional<std::string> jsonStringForURL(const std::string& url);
    // Fetches the link's content in the background and keeps it when it is JSON.
    static void getJsonFromURL(const std::string& url);
    // Starts the fetch of a link message's content or a voice message's audio when not cached.
    static void checkVoiceOrUrlMsgDownload(const HVModelMessage& message);

    // Writes ------------------------------------------------------------------------------------
    // Stores one message (read when sent by the user or in the open conversation), then announces
    // it; a message already stored (same server id) or naming no dialog is skipped. Answers whether
    // the transaction was kept.
    bool addMessage(const Message& message, uint32_t mute);
    // A message received with its push's mute flag.
    struct Arrival {
        Message message;
        uint32_t mute = 0;
        // Called with the stored record after the commit, before it is announced (and so before
        // any screen can see it).
        std::function<void(const HVModelMessage& stored)> onStored{};
    };
    // Messages that arrived one a push, stored as addMessage stores each, in one transaction with a
    // savepoint each: a message whose insert fails undoes only itself. After the commit each is
    // announced, in order, as addMessage announces it (its notification with its dialog id, its
    // sound); then their conversations' last messages and unread counts are updated once, each
    // notification of that posted once. Answers, for each, whether it was kept; none when the
    // transaction was not (the file refused it): then none of them was stored.
    std::optional<std::vector<bool>> addEach(const std::vector<Arrival>& arrivals);
    // A batch: announced once, without sound.
    bool addMessages(const Messages& messages);
    // Older messages from the service, stored read and announced as history.
    bool addHistoryMessages(const Messages& messages);
    // Reads the message synchronisation's answer, handing each command to `store` as soon as it is
    // read until `store` answers false; answers the answer's time, or none when it could not be
    // read whole (or was stopped).
    using SyncCommandSink = std::function<bool(const HVPTModelSyncUserMsgCmd& command)>;
    using SyncReplyReader = std::function<std::optional<int64_t>(const SyncCommandSink& store)>;
    // The catch-up holds the store's write queue for no longer than a transaction of this size:
    // other writers (the other start-up steps' replies, the screens) take their turn in between.
    static constexpr size_t kSyncMessagesPerTransaction = 500;
    static constexpr uint64_t kSyncTextPerTransaction = 16 * 1024 * 1024;
    // The message synchronisation's answer: each message of an add command that passes
    // ReceivedMessageCheck (a message read with a string left out for its size as the line that
    // says so) is stored, in transactions of at most kSyncMessagesPerTransaction messages and
    // kSyncTextPerTransaction bytes of text as stored, each announced once it is kept; the last
    // one, once the answer was read whole, also keeps the answer's time as "syncMsgTime". An
    // answer cut short (unreadable, stopped, past a bound of `bounds`, or a transaction not kept)
    // keeps what its earlier transactions stored and the time it was asked from: the next
    // synchronisation asks again, and a message whose id was stored before (in the same answer
    // too) is skipped. Only the messages of the transaction under way are held.
    bool processSyncUserMessages(const SyncReplyReader& readReply, CatchUpTextBounds& bounds);
    bool processSyncUserMessages(const SyncCommands& commands, int64_t syncTime);
    // Rewrites a stored message (by `msgID`) and announces it.
    void updateMessage(const Message& message);
    bool removeMessage(const Message& message);

    // The screens' writes (ScreenWrites) ------------------------------------------------------------
    // Stores a message the user sends, muted, as addMessage does: the open conversation shows it at
    // once as being sent (SingleDialogCache::addBeingStored) and the write is queued. Once stored,
    // `stored` gets a copy for the sending road, which carries its local id, on the writes' queue, in
    // the order the messages were given. A message whose transaction the file refuses (locked by
    // another program) stays shown and goes to the sending road all the same, without a local id:
    // PushedMessageQueue keeps its record and stores it, with its outcome, once the file takes
    // writes. A message the store does not keep otherwise leaves the conversation and `stored` is
    // not called.
    using StoredHandler = std::function<void(const Message& sending)>;
    void storeOwnMessage(const Message& message, StoredHandler stored);
    // The send's outcome for a message on the sending road (`sending`, the copy it was handed):
    // applied to its stored record and announced (updateMessage), or to its kept record and shown.
    using Change = std::function<void(HVModelMessage&)>;
    void changeOwnMessage(const Message& sending, const Change& change);
    // Reads the stored message again, applies `change` and rewrites it (updateMessage); nothing
    // when it is not stored.
    void changeStored(int64_t msgId, MessageKind kind, const Change& change);
    // Shows `shown`, a copy of the kept record of an own message, in its bubble.
    static void showKeptOwn(const Message& record, const Message& shown);

    // Reads ---------------------------------------------------------------------------------------
    // The open dialog's messages, oldest first; makes the dialog open and queues marking it read
    // (ScreenWrites): the unread counts follow when that write lands.
    SingleDialogCache::MessageList getMessageList(const DialogId& dialogId);
    // The next page of older messages of the dialog: from the store, else from the service.
    void getMoreHistoryMessage(const DialogId& dialogId);
    Message getMessageByID(const Number& msgId, MessageKind kind) const;
    Message getMessageByServerID(const Number& serverId, MessageKind kind) const;

    // One-to-one conversations ------------------------------------------------------------------
    // Cached; made on first use with its unread count. None for no mobile.
    Conversation getPersonalMsgGroupByMobile(const Text& mobile) const;
    bool deletePersonalMsgGroupByMobile(const Text& mobile);
    // Shared until the next change of a conversation; never null.
    HVPersonalMsgGroupCache::ConversationList getPersonalMsgGroupList() const;
    // Unread messages of every one-to-one conversation and every group.
    int64_t getUnreadTotolCount() const;

private:
    using Names = std::set<std::string>;
    // Unread messages by dialog id, read in the transaction that stored the messages; current
    // while the database's ended writes are still `writesEnded` (none after that transaction).
    struct UnreadCounts {
        std::map<std::string, int64_t> byDialog;
        uint64_t writesEnded = 0;
    };
    // What the announcements of the message synchronisation need of a message it stored.
    struct StoredNote {
        MessageKind kind = MessageKind::personal;
        int64_t msgID = 0;  // its row
        std::string dialogId;
        Number groupID;
        int64_t date = 0;
        bool unread = false;
        bool hasContent = false;  // a link or voice message, whose content is fetched
    };

    // Fills the cache from the store and observes the directory's notifications for it.
    static void loadPersonalMsgGroups(HVPersonalMsgGroupCache& cache);
    static StoreBackedCache<HVPersonalMsgGroupCache>& storedConversations();
    // Looks up again, in the background, the peers of the cached conversations whose mobile is a
    // mobile number (or is not), then announces the list.
    static void refreshConversationContacts(bool ofMobileNumbers);
    // Marks the message read when sent by the user or of the dialog shown now (shownDialog, asked
    // for each message as it is stored), and gives it its dialog id; false for a message that names
    // no dialog.
    static bool prepareReceived(HVModelMessage& message);
    // A message the user is sending is dated no earlier than 1 ms after the newest stored message
    // of its dialog: messages answered by the service carry the service's time, which may run ahead
    // of this device's clock, and the user's messages must keep the order they were written in.
    static void dateAfterNewest(HVModelMessage& message);
    // Inserts into the message's store; the new row id, none for a duplicate.
    static Number insert(HVModelMessage& message);
    // The unread counts of the dialogs of the messages that are unread; called in the transaction
    // that inserted them, on the write connection (no wait for the read connection per dialog).
    static UnreadCounts unreadCountsOf(const Messages& inserted);
    // The unread messages the store holds in the message's dialog (dialog id given).
    static int64_t storedUnreadCount(const HVModelMessage& message);
    static int64_t storedUnreadCount(MessageKind kind, const std::string& dialogId, const Number& groupID);
    // The messages that addEach stored, each announced with its dialog and sound (none for the
    // dialog shown then), then the conversations updated once with the last unread counts.
    void onAddEach(const std::vector<Arrival>& added, const UnreadCounts& unread);
    void onAddMessages(const Messages& messages, const UnreadCounts& unread);
    void onAddHistoryMessages(const Messages& messages);
    // The messages of a synchronisation, read back from the store as far as they are needed: those
    // of the open dialog, the newest of each conversation, the links and voices to fetch.
    void onSyncStored(const std::vector<StoredNote>& notes, const UnreadCounts& unread);
    // One transaction of the message synchronisation: the messages (prepared), and the answer's
    // time when given; announced once kept.
    bool storeSyncTransaction(const Messages& messages, const std::optional<int64_t>& syncTime,
                              CatchUpTextBounds& bounds);
    void onUpdateMessge(const Message& message);
    void onRemoveMessge(const Message& message);
    void readMessagesAtGetMessageList(const DialogId& dialog);
    // The conversations' last messages and unread counts after the messages were added (a dialog
    // in `unread` counts again, with or without an unread message among them); each notification
    // once.
    void updateMsgGroupLastMsgAndUnreadCountAtAddMessage(const Messages& messages, const UnreadCounts& unread);
    void updateMsgGroupLastMsgAndUnreadCountAtUpdateMessage(const Message& message);
    void updateMsgGroupLastMsgAndUnreadCountAtRemoveMessage(const HVModelMessage& message);
    // The messages of a batch that were inserted, announced.
    bool storeBatch(const Messages& messages, bool asHistory);
    static void postAll(const Names& names);
};

}  // namespace quenta
