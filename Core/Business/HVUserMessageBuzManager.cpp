#include "Core/Business/HVUserMessageBuzManager.h"

#include <algorithm>
#include <limits>
#include <map>

#include "Core/Business/HVBuzTransaction.h"
#include "Core/Business/HVContactBuzManager.h"
#include "Core/Business/HVMessageGroupBuzManager.h"
#include "Core/Business/HVOrganizaionManager.h"
#include "Core/Business/HVServiceInit.h"
#include "Core/Business/PushedMessageQueue.h"
#include "Core/Business/QunManager.h"
#include "Core/Business/ReceivedMessageCheck.h"
#include "Core/Business/RequestSending.h"
#include "Core/Business/StoreBackedCache.h"
#include "Core/Business/UnreadTally.h"
#include "Core/DB/DAO-NEW/HVDatabaseManager.h"
#include "Core/Utils/HVNotificationCenter.h"
#include "Core/Utils/HVSettings.h"
#include "Core/Utils/Outcome.h"
#include "Core/Utils/Utils.h"
#include "Core/Utils/ShownConversation.h"
#include "Platform/Foundation/DispatchQueue.h"
#include "Platform/Foundation/RunLoop.h"
#include "Platform/Foundation/ScreenWrites.h"

namespace quenta {

namespace {

std::shared_ptr<HVDatabaseManager> userMessageDatabase() { return HVDatabaseManager::getInstance(); }

bool isPersonal(const HVModelMessage& message) { return message.kind() == MessageKind::personal; }
bool isUnread(const HVModelMessage& message) { return message.readed.value_or(0) == 0; }

// Older than the conversation's last message: dates compared as unsigned 64-bit values.
bool isOlder(const HVModelMessage& message, const std::shared_ptr<HVModelMessage>& last) {
    return last && static_cast<uint64_t>(message.date.value_or(0)) < static_cast<uint64_t>(last->date.value_or(0));
}

bool sameLocalId(const std::shared_ptr<HVModelMessage>& a, const HVModelMessage& b) {
    return a && a->msgID && a->msgID == b.msgID;
}

Dictionary currentMessageInfo(const std::optional<std::string>& dialogId) {
    // A missing dialog id ends the dictionary before it.
    Dictionary info = Outcome{Outcome::kSuccessCode, std::string()}.dictionary();
    if (dialogId) info["dialogid"] = *dialogId;
    return info;
}

using RequestSending::post;

// The conversation made on first use: the peer and its unread count, no last message.
HVPersonalMsgGroupCache::Make conversationOf(const std::string& mobile) {
    return [mobile] {
        auto conversation = std::make_shared<HVModelPersonalMsgGroup>();
        conversation->currMobile = mobile;
        conversation->unReadCount = userMessageDatabase()->getPersonalMessageDatabase().getUnreadCountByMobile(mobile);
        return conversation;
    };
}

// Applies `change` to a copy of the cached group of `groupId` and caches the copy when it changed.
void modifyCachedGroup(const Number& groupId, const std::function<bool(HVModelMessageGroup&)>& change) {
    HVMessageGroupCache& cache = HVMessageGroupBuzManager::defaultMsgGroupCache();
    const auto writing = cache.lockForWriting();
    const auto cached = cache.getByGroupID(groupId);
    if (!cached) return;
    auto copy = std::make_shared<HVModelMessageGroup>(*cached);
    if (change(*copy)) cache.updateMsgGroup(copy);
}

}  // namespace

// Caches ----------------------------------------------------------------------------------------

SingleDialogCache& HVUserMessageBuzManager::defaultDialogMsgCache() { return SingleDialogCache::defaultDialogMsgCache(); }

StoreBackedCache<HVPersonalMsgGroupCache>& HVUserMessageBuzManager::storedConversations() {
    static StoreBackedCache<HVPersonalMsgGroupCache> cache(&loadPersonalMsgGroups);
    return cache;
}

HVPersonalMsgGroupCache& HVUserMessageBuzManager::defaultPersonalMsgGroupCache() { return storedConversations().get(); }

void HVUserMessageBuzManager::loadPersonalMsgGroups(HVPersonalMsgGroupCache& cache) {
    cache.replaceAll(userMessageDatabase()->getPersonalMessageDatabase().loadPersonalMsgDict());
    // Observed again with every load: the observers may have been removed since.
    HVNotificationCenter::removeObserver(&cache);
    HVNotificationCenter::addObserver(&cache, [](const Notification&) { contacterUpdateResponds1(); },
                                      HVOrganizaionManager::kDownloaded);
    HVNotificationCenter::addObserver(&cache, [](const Notification&) { contacterUpdateResponds2(); },
                                      HVOrganizaionManager::kAdminUpdate);
}

void HVUserMessageBuzManager::resetDialogMsgCache() { defaultDialogMsgCache().reset(); }

void HVUserMessageBuzManager::resetPersonalMsgGroupCache() { storedConversations().reload(); }

void HVUserMessageBuzManager::contacterUpdateResponds1() { refreshConversationContacts(true); }

void HVUserMessageBuzManager::contacterUpdateResponds2() { refreshConversationContacts(false); }

void HVUserMessageBuzManager::refreshConversationContacts(bool ofMobileNumbers) {
    Dispatch::globalQueue().async([ofMobileNumbers] {
        HVPersonalMsgGroupCache& cache = defaultPersonalMsgGroupCache();
        const auto conversations = cache.all();  // held: each change below drops the cache's list
        for (const auto& conversation : *conversations) {
            if (!conversation->currMobile || isMobile(conversation->currMobile) != ofMobileNumbers) continue;
            auto contact = HVContactBuzManager::getContactByMobile(conversation->currMobile);
            cache.modifyCached(*conversation->currMobile, [&](HVModelPersonalMsgGroup& changed) {
                changed.contact = std::move(contact);
                return true;
            });
        }
        post(HVMessageGroupBuzManager::kMsgGroupList);
        post(kMsgGroup);
    });
}

void HVUserMessageBuzManager::resetCache() {
    resetDialogMsgCache();
    resetPersonalMsgGroupCache();
}

bool HVUserMessageBuzManager::isMobile(const Text& text) {
    if (!text) return false;
    return (text->size() == 11 && text->starts_with("1")) || (text->size() == 14 && text->starts_with("+861"));
}

bool HVUserMessageBuzManager::isCurrentDialog(const DialogId& dialogId) { return shownDialog() == dialogId.text(); }

Text HVUserMessageBuzManager::shownDialog() {
    // The conversation its screen published, while it is also the open dialog (not after a change
    // of user, which empties the open dialog).
    const auto shown = ShownConversation::dialogId();
    return shown && shown == defaultDialogMsgCache().currentDialogId() ? shown : std::nullopt;
}

std::optional<DialogId> HVUserMessageBuzManager::dialogIdOf(const HVModelMessage& message) {
    if (isPersonal(message)) {
        if (!message.address || message.address->empty()) return std::nullopt;
        return DialogId::personal(*message.address);
    }
    if (!message.groupID || *message.groupID == 0) return std::nullopt;
    return DialogId::group(*message.groupID);
}

// Writes ----------------------------------------------------------------------------------------

bool HVUserMessageBuzManager::prepareReceived(HVModelMessage& message) {
    if (message.flags == 1 || (message.dialogId && message.dialogId == shownDialog())) message.readed = 1;
    const auto dialogId = dialogIdOf(message);
    message.dialogId = dialogId ? Text(dialogId->text()) : std::nullopt;
    return dialogId.has_value();
}

void HVUserMessageBuzManager::dateAfterNewest(HVModelMessage& message) {
    if (message.flags != 1 || message.sendState() != SendState::sending) return;
    const auto store = userMessageDatabase();
    const auto newest = isPersonal(message) ? store->getPersonalMessageDatabase().getLastMessageByMobile(message.dialogId)
                                            : store->getMsgGroupMessageDatabase().getLastMessageByGroupID(message.groupID);
    if (!newest || !newest->date) return;
    message.date = std::max(message.date.value_or(0), *newest->date + 1);
}

Number HVUserMessageBuzManager::insert(HVModelMessage& message) {
    const auto store = userMessageDatabase();
    if (isPersonal(message)) return store->getPersonalMessageDatabase().insertMessage(message);
    return store->getMsgGroupMessageDatabase().insertMessage(message);
}

bool HVUserMessageBuzManager::addMessage(const Message& message, uint32_t mute) {
    if (!message) return false;
    const auto kept = addEach({{message, mute}});
    return kept && kept->front();
}

std::optional<std::vector<bool>> HVUserMessageBuzManager::addEach(const std::vector<Arrival>& arrivals) {
    std::vector<bool> kept(arrivals.size(), false);
    const auto file = userMessageDatabase()->innerDatabase();
    // Known before the transaction: a write begun inside another one joins it.
    const bool outermost = file && !file->isWriting();
    const bool committed = HVBuzTransaction::run([&] {
        auto tally = std::make_shared<UnreadTally::Transaction>(file, outermost);
        std::vector<Arrival> added;
        UnreadCounts unread{{}, file->writesEnded() + 1};
        for (size_t i = 0; i < arrivals.size(); ++i) {
            const Message& message = arrivals[i].message;
            if (!message) continue;
            bool inserted = false;
            kept[i] = HVBuzTransaction::run([&] {
                if (!prepareReceived(*message)) return;
                dateAfterNewest(*message);
                inserted = insert(*message).has_value();
            });
            if (!kept[i] || !inserted) continue;
            if (isUnread(*message)) {
                const std::string& dialogId = *message->dialogId;
                unread.byDialog[dialogId] = tally->afterUnreadInsert(dialogId, [&] { return storedUnreadCount(*message); });
            }
            added.push_back(arrivals[i]);
        }
        HVBuzTransaction::afterCommit([added = std::move(added), unread = std::move(unread), tally] {
            tally->carry();
            HVUserMessageBuzManager().onAddEach(added, unread);
        });
    });
    if (!committed) return std::nullopt;
    return kept;
}

int64_t HVUserMessageBuzManager::storedUnreadCount(const HVModelMessage& message) {
    return storedUnreadCount(message.kind(), message.dialogId.value_or(""), message.groupID);
}

int64_t HVUserMessageBuzManager::storedUnreadCount(MessageKind kind, const std::string& dialogId, const Number& groupID) {
    return kind == MessageKind::personal
                   ? userMessageDatabase()->getPersonalMessageDatabase().getUnreadCountByMobile(dialogId)
                   : userMessageDatabase()->getMsgGroupMessageDatabase().getUnreadMessageCount(groupID);
}

HVUserMessageBuzManager::UnreadCounts HVUserMessageBuzManager::unreadCountsOf(const Messages& inserted) {
    UnreadCounts counts{{}, userMessageDatabase()->innerDatabase()->writesEnded() + 1};
    for (const auto& message : inserted) {
        const std::string& dialogId = *message->dialogId;
        if (!isUnread(*message) || counts.byDialog.contains(dialogId)) continue;
        counts.byDialog[dialogId] = storedUnreadCount(*message);
    }
    return counts;
}

namespace {

// The conversations keep copies of their last messages, taken before the originals are announced:
// a screen that shows an original changes its display fields on the main thread.
HVUserMessageBuzManager::Messages copiesOf(const HVUserMessageBuzManager::Messages& messages) {
    HVUserMessageBuzManager::Messages copies;
    copies.reserve(messages.size());
    for (const auto& message : messages) copies.push_back(std::make_shared<HVModelMessage>(*message));
    return copies;
}

}  // namespace

void HVUserMessageBuzManager::onAddEach(const std::vector<Arrival>& added, const UnreadCounts& unread) {
    const bool mayPlay = std::any_of(added.begin(), added.end(), [](const Arrival& each) { return each.mute == 0; });
    const Text shown = mayPlay ? shownDialog() : Text();
    Messages messages;
    messages.reserve(added.size());
    for (const auto& each : added) messages.push_back(each.message);
    const Messages lastMessages = copiesOf(messages);
    for (const auto& [message, mute, onStored] : added) {
        if (onStored) onStored(*message);
        checkVoiceOrUrlMsgDownload(*message);
        defaultDialogMsgCache().addMessage(message, *message->dialogId);
        post(kCurrentMessage, currentMessageInfo(message->dialogId));
        if (mute == 0 && shown != message->dialogId) HVSettings::getInstance()->notifyNewMsg(true);
    }
    updateMsgGroupLastMsgAndUnreadCountAtAddMessage(lastMessages, unread);
}

bool HVUserMessageBuzManager::storeBatch(const Messages& messages, bool asHistory) {
    return HVBuzTransaction::run([&] {
        Messages inserted;
        for (const auto& message : messages) {
            if (!message) continue;
            if (asHistory) message->readed = 1;
            if (prepareReceived(*message) && insert(*message)) inserted.push_back(message);
        }
        UnreadCounts unread = unreadCountsOf(inserted);
        HVBuzTransaction::afterCommit([inserted = std::move(inserted), asHistory, unread = std::move(unread)] {
            if (asHistory) {
                HVUserMessageBuzManager().onAddHistoryMessages(inserted);
            } else {
                HVUserMessageBuzManager().onAddMessages(inserted, unread);
            }
        });
    });
}

bool HVUserMessageBuzManager::addMessages(const Messages& messages) { return storeBatch(messages, false); }

bool HVUserMessageBuzManager::addHistoryMessages(const Messages& messages) {
    return storeBatch(messages, true);
}

void HVUserMessageBuzManager::onAddMessages(const Messages& messages, const UnreadCounts& unread) {
    for (const auto& message : messages) checkVoiceOrUrlMsgDownload(*message);
    const Messages lastMessages = copiesOf(messages);
    defaultDialogMsgCache().addMessages(messages);
    post(kCurrentMessage, currentMessageInfo(defaultDialogMsgCache().currentDialogId()));
    updateMsgGroupLastMsgAndUnreadCountAtAddMessage(lastMessages, unread);
}

void HVUserMessageBuzManager::onSyncStored(const std::vector<StoredNote>& notes, const UnreadCounts& unread) {
    const auto load = [this](const StoredNote& note) { return getMessageByID(note.msgID, note.kind); };
    for (const auto& note : notes) {
        if (!note.hasContent) continue;
        if (const auto message = load(note)) checkVoiceOrUrlMsgDownload(*message);
    }
    const auto open = defaultDialogMsgCache().currentDialogId();
    Messages ofOpenDialog;
    // Of each conversation the newest message, the last of them when several share its date: the
    // one that becomes its last message when the conversation's is not newer.
    std::map<std::string, const StoredNote*> newest;
    for (const auto& note : notes) {
        if (open && note.dialogId == *open) {
            if (auto message = load(note)) ofOpenDialog.push_back(std::move(message));
        }
        const StoredNote*& last = newest[note.dialogId];
        if (!last || static_cast<uint64_t>(note.date) >= static_cast<uint64_t>(last->date)) last = &note;
    }
    defaultDialogMsgCache().addMessages(ofOpenDialog);
    post(kCurrentMessage, currentMessageInfo(open));
    Messages lastMessages;
    for (const auto& [dialogId, note] : newest) {
        if (auto message = load(*note)) lastMessages.push_back(std::move(message));
    }
    updateMsgGroupLastMsgAndUnreadCountAtAddMessage(lastMessages, unread);
}

void HVUserMessageBuzManager::onAddHistoryMessages(const Messages& messages) {
    for (const auto& message : messages) checkVoiceOrUrlMsgDownload(*message);
    const Messages lastMessages = copiesOf(messages);
    auto info = currentMessageInfo(defaultDialogMsgCache().currentDialogId());
    if (!messages.empty() && messages.back()->dialogId) {
        // Announced once the newest of the page, which the screen shows first, is laid out.
        defaultDialogMsgCache().addPage(messages, *messages.back()->dialogId,
                                        [info = std::move(info)] { post(kHistoryMessage, info); });
    } else {
        post(kHistoryMessage, info);
    }
    updateMsgGroupLastMsgAndUnreadCountAtAddMessage(lastMessages, UnreadCounts{});
}

void HVUserMessageBuzManager::updateMessage(const Message& message) {
    if (!message || !message->msgID) return;
    HVBuzTransaction::run([&] {
        const auto store = userMessageDatabase();
        if (isPersonal(*message)) {
            store->getPersonalMessageDatabase().updateMessage(*message);
        } else {
            store->getMsgGroupMessageDatabase().updateMessage(*message);
        }
        HVBuzTransaction::afterCommit([message] { HVUserMessageBuzManager().onUpdateMessge(message); });
    });
}

void HVUserMessageBuzManager::onUpdateMessge(const Message& message) {
    defaultDialogMsgCache().updateMessage(message);
    post(kCurrentMessage, currentMessageInfo(message->dialogId));
    updateMsgGroupLastMsgAndUnreadCountAtUpdateMessage(message);
}

bool HVUserMessageBuzManager::removeMessage(const Message& message) {
    if (!message || !message->msgID) return false;
    return HVBuzTransaction::run([&] {
        const auto store = userMessageDatabase();
        if (isPersonal(*message)) {
            store->getPersonalMessageDatabase().removeMessage(*message);
        } else {
            store->getMsgGroupMessageDatabase().removeMessage(*message);
        }
        HVBuzTransaction::afterCommit([message] { HVUserMessageBuzManager().onRemoveMessge(message); });
    });
}

void HVUserMessageBuzManager::onRemoveMessge(const Message& message) {
    const std::string dialogId = message->dialogId.value_or("");
    defaultDialogMsgCache().removeMessage(*message->msgID, dialogId);
    post(kMessageDelete, {{"msgIdList", std::vector<int64_t>{*message->msgID}}, {"dialogId", dialogId}});
    updateMsgGroupLastMsgAndUnreadCountAtRemoveMessage(*message);
}

void HVUserMessageBuzManager::postAll(const Names& names) {
    for (const auto& name : names) post(name);
}

// Conversations ---------------------------------------------------------------------------------

void HVUserMessageBuzManager::updateMsgGroupLastMsgAndUnreadCountAtAddMessage(const Messages& messages,
                                                                              const UnreadCounts& unread) {
    // By conversation, in the order they came: each becomes the last message unless it is older
    // than the one before; when one of them is unread, the unread count is the one read as they
    // were stored, or read again under the cache's lock when something was written since, so that
    // of two writers the later one leaves the later count.
    std::map<std::string, Messages> byDialog;
    for (const auto& message : messages) byDialog[message->dialogId.value_or("")].push_back(message);
    Names names;
    for (const auto& conversation : byDialog) {
        const std::string& dialogId = conversation.first;
        const Messages& added = conversation.second;
        const bool personal = isPersonal(*added.front());
        const auto count = [&] {
            const auto stored = unread.byDialog.find(dialogId);
            if (stored != unread.byDialog.end() && userMessageDatabase()->innerDatabase()->writesEnded() == unread.writesEnded) {
                return stored->second;
            }
            return storedUnreadCount(*added.front());
        };
        // Applies the messages to the conversation's last message and unread count.
        const auto apply = [&](std::shared_ptr<HVModelMessage>& last, Number& unreadCount) {
            bool becameLast = false;
            bool needsCount = false;
            for (const auto& message : added) {
                if (!isOlder(*message, last)) {
                    last = message;
                    becameLast = true;
                }
                needsCount = needsCount || isUnread(*message);
            }
            needsCount = needsCount || unread.byDialog.contains(dialogId);
            bool countChanged = false;
            if (needsCount) {
                const int64_t latest = count();
                countChanged = latest != unreadCount.value_or(0);
                if (countChanged) unreadCount = latest;
            }
            if (countChanged || (becameLast && personal)) names.insert(HVMessageGroupBuzManager::kMsgGroupMessageCountChanged);
            if (countChanged || becameLast) names.insert(HVMessageGroupBuzManager::kMsgGroupList);
            return becameLast || countChanged;
        };
        if (personal) {
            defaultPersonalMsgGroupCache().modify(dialogId, conversationOf(dialogId), [&](HVModelPersonalMsgGroup& c) {
                return apply(c.lastMessage, c.unReadCount);
            });
        } else {
            modifyCachedGroup(added.front()->groupID,
                              [&](HVModelMessageGroup& group) { return apply(group.msgNewest, group.unReadedCount); });
        }
    }
    postAll(names);
}

void HVUserMessageBuzManager::updateMsgGroupLastMsgAndUnreadCountAtUpdateMessage(const Message& message) {
    Names names;
    if (isPersonal(*message)) {
        const std::string mobile = message->dialogId.value_or("");
        defaultPersonalMsgGroupCache().modify(mobile, conversationOf(mobile), [&](HVModelPersonalMsgGroup& conversation) {
            bool changed = false;
            if (sameLocalId(conversation.lastMessage, *message)) {
                conversation.lastMessage = message;
                names.insert(HVMessageGroupBuzManager::kMsgGroupList);
                changed = true;
            }
            const int64_t count = userMessageDatabase()->getPersonalMessageDatabase().getUnreadCountByMobile(mobile);
            if (count != conversation.unReadCount.value_or(0)) {
                conversation.unReadCount = count;
                names.insert(HVMessageGroupBuzManager::kMsgGroupMessageCountChanged);
                names.insert(HVMessageGroupBuzManager::kMsgGroupList);
                changed = true;
            }
            return changed;
        });
    } else {
        modifyCachedGroup(message->groupID, [&](HVModelMessageGroup& group) {
            bool changed = false;
            if (sameLocalId(group.msgNewest, *message)) {
                group.msgNewest = message;
                names.insert(HVMessageGroupBuzManager::kMsgGroupList);
                changed = true;
            }
            const int64_t count = userMessageDatabase()->getMsgGroupMessageDatabase().getUnreadMessageCount(group.msgGroupID);
            if (count != group.unReadedCount.value_or(0)) {
                group.unReadedCount = count;
                names.insert(HVMessageGroupBuzManager::kMsgGroupMessageCountChanged);
                names.insert(HVMessageGroupBuzManager::kMsgGroupList);
                changed = true;
            }
            return changed;
        });
    }
    postAll(names);
}

void HVUserMessageBuzManager::updateMsgGroupLastMsgAndUnreadCountAtRemoveMessage(const HVModelMessage& message) {
    Names names;
    const bool unread = isUnread(message);
    if (isPersonal(message)) {
        const std::string mobile = message.dialogId.value_or("");
        const auto store = userMessageDatabase()->getPersonalMessageDatabase();
        defaultPersonalMsgGroupCache().modify(mobile, conversationOf(mobile), [&](HVModelPersonalMsgGroup& conversation) {
            bool changed = false;
            if (sameLocalId(conversation.lastMessage, message)) {
                conversation.lastMessage = store.getLastMessageByMobile(mobile);
                names.insert(HVMessageGroupBuzManager::kMsgGroupList);
                changed = true;
            }
            if (unread) {
                conversation.unReadCount = store.getUnreadCountByMobile(mobile);
                names.insert(HVMessageGroupBuzManager::kMsgGroupMessageCountChanged);
                names.insert(HVMessageGroupBuzManager::kMsgGroupList);
                changed = true;
            }
            return changed;
        });
    } else {
        const auto store = userMessageDatabase()->getMsgGroupMessageDatabase();
        modifyCachedGroup(message.groupID, [&](HVModelMessageGroup& group) {
            bool changed = false;
            if (sameLocalId(group.msgNewest, message)) {
                group.msgNewest = store.getLastMessageByGroupID(group.msgGroupID);
                names.insert(HVMessageGroupBuzManager::kMsgGroupList);
                changed = true;
            }
            if (unread) {
                group.unReadedCount = store.getUnreadMessageCount(group.msgGroupID);
                names.insert(HVMessageGroupBuzManager::kMsgGroupMessageCountChanged);
                names.insert(HVMessageGroupBuzManager::kMsgGroupList);
                changed = true;
            }
            return changed;
        });
    }
    postAll(names);
}

// The screens' writes ----------------------------------------------------------------------------

namespace {
constexpr uint32_t kMuted = 1;
}  // namespace

void HVUserMessageBuzManager::storeOwnMessage(const Message& message, StoredHandler stored) {
    if (!message) return;
    defaultDialogMsgCache().addBeingStored(message);
    ScreenWrites::queue([message, stored = std::move(stored)] {
        Message sending;
        // Copied before it is announced: from then on the screens read the record.
        const auto copy = [&](const HVModelMessage& record) { sending = std::make_shared<HVModelMessage>(record); };
        const auto file = userMessageDatabase()->innerDatabase();
        // While the file refuses writes the message does not wait out its busy timeout again.
        const bool refused = file && (PushedMessageQueue::shared().refuses(file) ||
                                      !HVUserMessageBuzManager().addEach({{message, kMuted, copy}}));
        if (refused) {
            // Sent all the same, its record kept until the file takes it (no row of a transaction
            // undone names it).
            message->msgID.reset();
            sending = std::make_shared<HVModelMessage>(*message);
            PushedMessageQueue::shared().keepOwn(message, sending, file);
        }
        if (!sending) {
            defaultDialogMsgCache().forgetBeingStored(message);
            return;
        }
        if (stored) stored(sending);
    });
}

void HVUserMessageBuzManager::changeOwnMessage(const Message& sending, const Change& change) {
    if (!sending || PushedMessageQueue::shared().changeKept(sending, change)) return;
    if (sending->msgID) changeStored(*sending->msgID, sending->kind(), change);
}

void HVUserMessageBuzManager::changeStored(int64_t msgId, MessageKind kind, const Change& change) {
    const auto stored = getMessageByID(msgId, kind);
    if (!stored) return;
    change(*stored);
    updateMessage(stored);
}

void HVUserMessageBuzManager::showKeptOwn(const Message& record, const Message& shown) {
    defaultDialogMsgCache().updateBeingStored(record, shown);
    post(kCurrentMessage, currentMessageInfo(shown->dialogId));
}

// Reads -----------------------------------------------------------------------------------------

SingleDialogCache::MessageList HVUserMessageBuzManager::getMessageList(const DialogId& dialogId) {
    auto list = defaultDialogMsgCache().getMessageList(dialogId.text());
    // The own messages kept while the file refuses writes stay shown when the dialog opens again.
    if (defaultDialogMsgCache().showBeingStored(PushedMessageQueue::shared().keptOwnOf(dialogId.text()))) {
        list = defaultDialogMsgCache().getMessageList(dialogId.text());
    }
    ScreenWrites::queue([dialogId] { HVUserMessageBuzManager().readMessagesAtGetMessageList(dialogId); });
    return list;
}

void HVUserMessageBuzManager::readMessagesAtGetMessageList(const DialogId& dialog) {
    const auto announce = [] {
        post(HVMessageGroupBuzManager::kMsgGroupMessageCountChanged);
        post(HVMessageGroupBuzManager::kMsgGroupList);
    };
    if (dialog.isGroup()) {
        const Number groupId = dialog.groupId();
        const auto group = HVMessageGroupBuzManager().findMsgGroupWithMsgGroupID(groupId);
        if (!group || group->unReadedCount.value_or(0) <= 0) return;
        HVBuzTransaction::run([&] {
            userMessageDatabase()->getMsgGroupMessageDatabase().setAllMessageReaded(groupId);
            HVBuzTransaction::afterCommit([groupId, announce] {
                modifyCachedGroup(groupId, [](HVModelMessageGroup& cached) {
                    cached.unReadedCount.reset();
                    return true;
                });
                announce();
            });
        });
        return;
    }
    const std::string& dialogId = dialog.mobile();
    const auto conversation = defaultPersonalMsgGroupCache().get(dialogId);
    if (!conversation || conversation->unReadCount.value_or(0) < 1) return;
    HVBuzTransaction::run([&] {
        userMessageDatabase()->getPersonalMessageDatabase().clearAllUnreadFlag(dialogId);
        HVBuzTransaction::afterCommit([dialogId, announce] {
            defaultPersonalMsgGroupCache().modify(dialogId, conversationOf(dialogId), [](HVModelPersonalMsgGroup& cached) {
                cached.unReadCount.reset();
                return true;
            });
            announce();
        });
    });
}

void HVUserMessageBuzManager::getMoreHistoryMessage(const DialogId& dialogId) {
    const auto list = defaultDialogMsgCache().getMessageList(dialogId.text());
    // The store pages by the local id of the oldest message shown, in its own order (date, then
    // server id with none first, then local id); the service by the oldest server id it gave, so
    // a message that never reached it (being sent or failed) does not send paging back to the
    // newest page.
    Number oldestShown;
    int64_t oldestServerId = 0;
    if (!list->empty()) {
        const auto key = [](const Message& message) {
            return std::tuple(message->date.value_or(0),
                              message->serverID.value_or(std::numeric_limits<int64_t>::min()),
                              message->msgID.value_or(0));
        };
        oldestShown = (*std::min_element(list->begin(), list->end(),
                                         [&](const Message& a, const Message& b) { return key(a) < key(b); }))
                          ->msgID;
        for (const auto& message : *list) {
            const int64_t serverId = message->serverID.value_or(0);
            if (serverId > 0 && (oldestServerId == 0 || serverId < oldestServerId)) oldestServerId = serverId;
        }
    }
    const auto store = userMessageDatabase();
    const Messages page = dialogId.isGroup()
                              ? store->getMsgGroupMessageDatabase().getMoreLocalMessages(oldestShown, dialogId.groupId())
                              : store->getPersonalMessageDatabase().getHistory(oldestShown, dialogId.mobile());
    if (!page.empty()) {
        onAddHistoryMessages(page);
        return;
    }
    QunManager().queryConverGroupMsg(dialogId.text(), kHistoryPageSize, oldestServerId);
}

HVUserMessageBuzManager::Message HVUserMessageBuzManager::getMessageByID(const Number& msgId, MessageKind kind) const {
    const auto store = userMessageDatabase();
    if (kind == MessageKind::personal) return store->getPersonalMessageDatabase().getMessageByID(msgId);
    return store->getMsgGroupMessageDatabase().getMessageById(msgId);
}

HVUserMessageBuzManager::Message HVUserMessageBuzManager::getMessageByServerID(const Number& serverId,
                                                                             MessageKind kind) const {
    const auto store = userMessageDatabase();
    if (kind == MessageKind::personal) return store->getPersonalMessageDatabase().getMessageByServerID(serverId);
    return store->getMsgGroupMessageDatabase().getMessageByServerID(serverId);
}

// One-to-one conversations ----------------------------------------------------------------------

HVUserMessageBuzManager::Conversation HVUserMessageBuzManager::getPersonalMsgGroupByMobile(const Text& mobile) const {
    if (!mobile) return nullptr;
    return defaultPersonalMsgGroupCache().getOrMake(*mobile, conversationOf(*mobile));
}

bool HVUserMessageBuzManager::deletePersonalMsgGroupByMobile(const Text& mobile) {
    if (!mobile || mobile->empty()) return true;
    return HVBuzTransaction::run([&] {
        userMessageDatabase()->getPersonalMessageDatabase().removeAllMsgByMobile(mobile);
        HVBuzTransaction::afterCommit([mobile = *mobile] {
            defaultPersonalMsgGroupCache().remove(mobile);
            defaultDialogMsgCache().removeAllMessage(mobile);
            post(kSessionDelete, {{"dialogId", mobile}});
            post(HVMessageGroupBuzManager::kMsgGroupMessageCountChanged);
        });
    });
}

HVPersonalMsgGroupCache::ConversationList HVUserMessageBuzManager::getPersonalMsgGroupList() const {
    return defaultPersonalMsgGroupCache().all();
}

int64_t HVUserMessageBuzManager::getUnreadTotolCount() const {
    int64_t total = 0;
    const auto conversations = defaultPersonalMsgGroupCache().all();  // held: a change drops the cache's list
    for (const auto& conversation : *conversations) total += conversation->unReadCount.value_or(0);
    return total + HVMessageGroupBuzManager().getMsGroupUnreadTotalCount();
}

}  // namespace quenta
