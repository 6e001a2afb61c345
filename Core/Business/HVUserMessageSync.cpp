// How HVUserMessageBuzManager stores the message synchronisation's answer: as it is read, in
// transactions of bounded size, the answer's time in the last.
#include <vector>

#include "Core/Business/HVBuzTransaction.h"
#include "Core/Business/HVServiceInit.h"
#include "Core/Business/HVUserMessageBuzManager.h"
#include "Core/Business/PushedMessageQueue.h"
#include "Core/Business/ReceivedMessageCheck.h"
#include "Core/DB/DAO-NEW/HVDatabaseManager.h"
#include "Core/Utils/HVSettings.h"
#include "Platform/Foundation/NamedException.h"

namespace quenta {

bool HVUserMessageBuzManager::processSyncUserMessages(const SyncCommands& commands, int64_t syncTime) {
    CatchUpTextBounds bounds;
    return processSyncUserMessages(
            [&](const SyncCommandSink& store) -> std::optional<int64_t> {
                for (const auto& command : commands) {
                    if (command && !store(*command)) return std::nullopt;
                }
                return syncTime;
            },
            bounds);
}

bool HVUserMessageBuzManager::processSyncUserMessages(const SyncReplyReader& readReply, CatchUpTextBounds& bounds) {
    Messages waiting;
    uint64_t waitingText = 0;
    bool kept = true;
    const auto syncTime = readReply([&](const HVPTModelSyncUserMsgCmd& command) {
        if (command.action != 0 || !command.userMsg) return true;
        // A command read with a string left out for its size keeps only a line that says so.
        auto accepted = ReceivedMessageCheck::acceptable(
                command.oversizedString ? ReceivedMessageCheck::keepable(command.userMsg, true) : command.userMsg);
        if (!accepted || !dialogIdOf(*accepted)) return true;
        const uint64_t size = CatchUpTextBounds::storedSize(*accepted);
        bounds.waiting(size);
        waitingText += size;
        waiting.push_back(std::move(accepted));
        if (waiting.size() < kSyncMessagesPerTransaction && waitingText < kSyncTextPerTransaction) return true;
        kept = storeSyncTransaction(waiting, std::nullopt, bounds);
        waiting.clear();
        waitingText = 0;
        return kept;
    });
    return kept && syncTime && storeSyncTransaction(waiting, syncTime, bounds);
}

bool HVUserMessageBuzManager::storeSyncTransaction(const Messages& messages, const std::optional<int64_t>& syncTime,
                                                   CatchUpTextBounds& bounds) {
    const bool kept = HVBuzTransaction::run([&] {
        std::vector<StoredNote> notes;
        for (const auto& message : messages) {
            // Read or not by the conversation shown as it is stored, not as it was read.
            prepareReceived(*message);
            const Number row = insert(*message);
            if (!row) continue;  // stored before
            if (!bounds.stored(CatchUpTextBounds::storedSize(*message))) {
                throw NamedException("message synchronisation", *bounds.passed());
            }
            const bool voice = message->mimeType == kVoiceMimeType && message->attachResID && !message->attachResID->empty();
            notes.push_back({message->kind(), *row, message->dialogId.value_or(""), message->groupID,
                             message->date.value_or(0), message->readed.value_or(0) == 0,
                             message->contentType == kUrlContentType || voice});
        }
        // Joins the last transaction: the time is kept only together with the last messages, and
        // before any pushed text let go unstored that the answer did not bring.
        std::optional<int64_t> askedFrom;
        if (syncTime) {
            askedFrom = HVServiceInit::storedSyncMsgTime();
            HVSettings::getInstance()->setPrivateSettings(
                    HVServiceInit::kSyncMsgTimeKey, PushedMessageQueue::shared().syncTimeToKeep(*askedFrom, *syncTime));
        }
        UnreadCounts unread{{}, HVDatabaseManager::getInstance()->innerDatabase()->writesEnded() + 1};
        for (const auto& note : notes) {
            if (note.unread && !unread.byDialog.contains(note.dialogId)) {
                unread.byDialog[note.dialogId] = storedUnreadCount(note.kind, note.dialogId, note.groupID);
            }
        }
        HVBuzTransaction::afterCommit([notes = std::move(notes), unread = std::move(unread), askedFrom, syncTime] {
            if (askedFrom) PushedMessageQueue::shared().caughtUp(*askedFrom, *syncTime);
            HVUserMessageBuzManager().onSyncStored(notes, unread);
        });
    });
    bounds.transactionEnded();
    return kept;
}

}  // namespace quenta
