// How HVUserMessageBuzManager stores the message synchronisation's answer: message by message as
// it is read, in one transaction, holding only a note of each message until the commit.
#include <vector>

#include "Core/Business/HVBuzTransaction.h"
#include "Core/Business/HVServiceInit.h"
#include "Core/Business/HVUserMessageBuzManager.h"
#include "Core/Business/ReceivedMessageCheck.h"
#include "Core/DB/DAO-NEW/HVDatabaseManager.h"
#include "Core/Utils/HVSettings.h"
#include "Platform/Foundation/NamedException.h"

namespace quenta {

bool HVUserMessageBuzManager::processSyncUserMessages(const SyncCommands& commands, int64_t syncTime) {
    return processSyncUserMessages([&](const SyncCommandSink& store) -> std::optional<int64_t> {
        for (const auto& command : commands) {
            if (command) store(*command);
        }
        return syncTime;
    });
}

bool HVUserMessageBuzManager::processSyncUserMessages(const SyncReplyReader& readReply) {
    const Text shown = shownDialog();  // asked before the transaction: the main loop may wait for it
    return HVBuzTransaction::run([&] {
        std::vector<StoredNote> notes;
        const auto syncTime = readReply([&](const HVPTModelSyncUserMsgCmd& command) {
            if (command.action != 0 || !command.userMsg) return;
            // A command read with a string left out for its size keeps only a line that says so.
            const auto accepted = ReceivedMessageCheck::acceptable(
                    command.oversizedString ? ReceivedMessageCheck::keepable(command.userMsg, true) : command.userMsg);
            if (!accepted || !prepareReceived(*accepted, shown)) return;
            HVModelMessage& message = *accepted;
            const Number row = insert(message);
            if (!row) return;
            const bool voice = message.mimeType == kVoiceMimeType && message.attachResID && !message.attachResID->empty();
            notes.push_back({message.kind(), *row, message.dialogId.value_or(""), message.groupID, message.date.value_or(0),
                             message.readed.value_or(0) == 0, message.contentType == kUrlContentType || voice});
        });
        if (!syncTime) throw NamedException("message synchronisation", "its answer could not be read whole");
        // Joins the transaction: the time is kept only together with the messages.
        HVSettings::getInstance()->setPrivateSettings(HVServiceInit::kSyncMsgTimeKey, *syncTime);
        UnreadCounts unread{{}, HVDatabaseManager::getInstance()->innerDatabase()->writesEnded() + 1};
        for (const auto& note : notes) {
            if (note.unread && !unread.byDialog.contains(note.dialogId)) {
                unread.byDialog[note.dialogId] = storedUnreadCount(note.kind, note.dialogId, note.groupID);
            }
        }
        HVBuzTransaction::afterCommit([notes = std::move(notes), unread = std::move(unread)] {
            HVUserMessageBuzManager().onSyncStored(notes, unread);
        });
    });
}

}  // namespace quenta
