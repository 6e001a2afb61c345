#include "Core/Business/HVSysMessageDataManager.h"

#include "Core/Business/HVBuzTransaction.h"
#include "Core/DB/DAO-NEW/HVDatabaseManager.h"

namespace quenta {

namespace {
HVSysMessageDatabase sysMessageStore() { return HVDatabaseManager::getInstance()->getSysMessageDatabase(); }
}  // namespace

Number HVSysMessageDataManager::getMaxID() const { return sysMessageStore().getMaxID(); }

HVSysMessageDataManager::Message HVSysMessageDataManager::getLastSysMessage() const { return sysMessageStore().findLastSysMsg(); }

HVSysMessageDataManager::Messages HVSysMessageDataManager::getAllSysMessages() const { return sysMessageStore().findAllSysMsg(); }

int32_t HVSysMessageDataManager::getUnReadCount() const { return sysMessageStore().getCountForState(kMarkUnread); }

void HVSysMessageDataManager::insertSysMessages(const Messages& messages) const {
    HVBuzTransaction::run([&] {
        const auto stored = sysMessageStore();
        for (const auto& message : messages) {
            if (message) stored.insertSysMsg(*message);
        }
    });
}

bool HVSysMessageDataManager::readAllSysMessages(const Messages& messages) const {
    Messages unread;
    for (const auto& message : messages) {
        if (message && message->mark == kMarkUnread) unread.push_back(message);
    }
    if (unread.empty()) return false;
    return HVBuzTransaction::run([&] {
        const auto stored = sysMessageStore();
        for (const auto& message : unread) stored.markSysMsgWithID(message->sysMsgID, kMarkRead);
        HVBuzTransaction::afterCommit([unread] {
            for (const auto& message : unread) message->mark = kMarkRead;
        });
    });
}

void HVSysMessageDataManager::deleteSysMessageWithID(const Number& sysMsgID) const {
    HVBuzTransaction::run([&] { sysMessageStore().deleteSysMsgWithID(sysMsgID); });
}

}  // namespace quenta
