#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Core/Model/MessageKinds.h"

namespace quenta {

class HVModelMessage;
class HVModelOrganizationMember;
class ProtocolBase;
struct HVModelOrgAdmin;

// The work of managers that join the business services later (directory, own card, messages,
// contacts, system messages, conferences): the start-up object and the push handlers call it
// through these hooks. A hook left empty does nothing.
struct HVServiceHooks {
    // Start-up synchronisation and the pushes that re-run its steps.
    std::function<void()> syncMyOrganizationAndMemberPhotos;
    std::function<void()> syncMySelfCardReq;
    std::function<void()> syncCardHeaderReq;
    std::function<void()> queryAudioConferenceList;
    std::function<void()> syncContactReq;

    // The per-user state let go after a change of user, called in this order after the database
    // and before the group cache's reset (the organisation cache after it).
    std::function<void()> resetOrganizationStore;
    std::function<void()> resetContactCache;
    std::function<void()> resetOrganizationCache;

    // Pushes.
    std::function<void(const std::vector<std::string>& registeredMobiles)> updateContactWayRegTag;
    std::function<std::optional<int64_t>()> getMaxSysMessageID;
    std::function<void(std::optional<int64_t> maxID, int count, std::function<void(int unreadCount)> onResponse)>
        queryNewSysMessages;
    std::function<void(const std::shared_ptr<ProtocolBase>& packet)> notifyAudioConEvent;
    std::function<void(const std::shared_ptr<ProtocolBase>& packet)> notifyAudioConMemberEvent;

    // The directory's people, for the display contact of a number or login name that is not a
    // stored contact; none when not found. The query asks the service and does not wait.
    std::function<std::shared_ptr<HVModelOrganizationMember>(const std::string& mobile)> getOrganizationMemberByMobile;
    std::function<std::shared_ptr<HVModelOrgAdmin>(const std::string& loginName)> getOrgAdminByLoginName;
    std::function<void(const std::vector<std::string>& loginNames)> queryOrgEntityByOrgLoginName;

    // Request objects: the organisation id of the user's home branch and the head photo of a member
    // (the directory), and the stored messages they change (the user-message manager).
    std::function<std::optional<int64_t>()> homeBranchOrgId;
    std::function<void(const std::string& mobile, const std::string& photoResId)> updateMemberPhotoResId;
    std::function<std::shared_ptr<HVModelMessage>(int64_t serverId, MessageKind kind)> getMessageByServerID;
    std::function<bool(const std::shared_ptr<HVModelMessage>& message)> removeMessage;
    std::function<bool(const std::shared_ptr<HVModelMessage>& message)> updateMessage;
    std::function<bool(const std::string& mobile)> deletePersonalMsgGroupByMobile;

};

// Calls the hook when one is set.
template <class Hook, class... Args>
void callHook(const Hook& hook, Args&&... args) {
    if (hook) hook(std::forward<Args>(args)...);
}

}  // namespace quenta
