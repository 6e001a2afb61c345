#include "Core/Business/HVSysMessageDataManager.h"

#include "Core/Business/HVBuzTransaction.h"
#include "Core/DB/DAO-NEW/HVDatabaseManager.h"

namespace quenta {

namespace {
HVSysMessageDatabase store() { return HVDatabaseManager::getInstance()->getSysMessageDatabase(); }
}  // namespace

Number HVSysMessageDataManager::getMaxID() const { return store().getMaxID(); }

HVSysMessageDataManager::Message HVSysMessageDataManager::getLastSysMessage() const { return store().findLastSysMsg(); }

HVSysMessageDataManager::Messages HVSysMessageDataManager::getAllSysMessages() const { return store().findAllSysMsg(); }

int32_t HVSysMessageDataManager::getUnReadCount() const { return store().getCountForState(kMarkUnread); }

void HVSysMessageDataManager::insertSysMessages(const Messages& messages) const {
    HVBuzTransaction::run([&] {
        const auto stored = store();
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
        const auto stored = store();
        for (const auto& message : unread) stored.markSysMsgWithID(message->sysMsgID, kMarkRead);
        HVBuzTransaction::afterCommit([unread] {
            for (const auto& message : unread) message->mark = kMarkRead;
        });
    });
}

void HVSysMessageDataManager::deleteSysMessageWithID(const Number& sysMsgID) const {
    HVBuzTransaction::run([&] { store().deleteSysMsgWithID(sysMsgID); });
}

}  // namespace quenta
