#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>

#include "Core/Network/PushHandler.h"

namespace quenta {

class PushServices;
class SessionServices;

// Hands the service's pushes on one connection to the business operations, by command code. Every
// push is dropped until the after-sign-in work of the current sign-in has run; codes without a
// handler are dropped. Called on the high-priority global queue, so two pushes may be handled at
// once; each system-message push gets a query of its own.
class MessageDispatcher : public PushHandler, public std::enable_shared_from_this<MessageDispatcher> {
public:
    static constexpr const char* kSystemMessageRefresh = "HVNOTIFY_SYSTEM_MESSAGE_REFRESH";
    static constexpr const char* kMessageGroupList = "HVNOTIFY_MSGGROUP_LIST";
    static constexpr const char* kSyncIsAllKey = "syncIsAll";
    static constexpr const char* kSyncMsgTimeKey = "syncMsgTime";
    static constexpr int kSysMessagePage = 100;
    // The deletion type of a group that was dismissed.
    static constexpr int kGroupDismissed = 1;

    MessageDispatcher(std::shared_ptr<SessionServices> session, std::shared_ptr<PushServices> services);

    void dispatchMessage(const std::shared_ptr<ProtocolBase>& packet) override;

    void notifyRegisterStatus(const std::shared_ptr<ProtocolBase>& packet);
    void notifySetContactSyncFlag(const std::shared_ptr<ProtocolBase>& packet);
    void notifyBatchSynch(const std::shared_ptr<ProtocolBase>& packet);
    void notifyInstantMessage(const std::shared_ptr<ProtocolBase>& packet);
    void notifyInstantMessages(const std::shared_ptr<ProtocolBase>& packet);
    void notifyUserMsgBeenReaded(const std::shared_ptr<ProtocolBase>& packet);
    void notifySysMessages(const std::shared_ptr<ProtocolBase>& packet);
    void notifyCreateConverGroup(const std::shared_ptr<ProtocolBase>& packet);
    void notifyAddMemberConverGroup(const std::shared_ptr<ProtocolBase>& packet);
    void notifyExitConverGroup(const std::shared_ptr<ProtocolBase>& packet);
    void notifyRemoveMemberByConverGroup(const std::shared_ptr<ProtocolBase>& packet);
    void notifyUpdateConverGroup(const std::shared_ptr<ProtocolBase>& packet);
    void notifyDismissConverGroup(const std::shared_ptr<ProtocolBase>& packet);
    void notifyUpdateConverGroupMember(const std::shared_ptr<ProtocolBase>& packet);
    void notifyUpdateConverGroupMembers(const std::shared_ptr<ProtocolBase>& packet);
    void notifyAudioConEvent(const std::shared_ptr<ProtocolBase>& packet);
    void notifyAudioConMemberEvent(const std::shared_ptr<ProtocolBase>& packet);
    // Once a system-message query has stored what it fetched.
    void sysMsgRequestOnResponse(int unreadCount);

private:
    using Handler = void (MessageDispatcher::*)(const std::shared_ptr<ProtocolBase>&);
    static const std::map<int32_t, Handler>& handlers();

    const std::shared_ptr<SessionServices> session_;
    const std::shared_ptr<PushServices> services_;
};

}  // namespace quenta
