#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Core/Model/MessageKinds.h"

namespace quenta {

class DispatchQueue;
class HVModelMessage;
class HVModelOrganizationMember;
class ProtocolBase;
struct HVModelOrgAdmin;

// The work of managers that join the business services later, one interface per implementer. The
// start-up object, the push handlers and the requests call them through what HVServiceInit has
// registered; with none registered a call does nothing and a lookup finds nothing. Each operation
// does the same by default, so an implementer (or a test's) overrides only what it does.

// The organisation directory.
class DirectoryServices {
public:
    virtual ~DirectoryServices() = default;
    // Start-up: the newest directory, then the head photos of the home branch's members, on
    // `stepQueue` when one is given.
    virtual void syncMyOrganizationAndMemberPhotos(std::weak_ptr<DispatchQueue> /*stepQueue*/) {}
    // Sign-in: the store opened on the queue of blocking waits, so that no screen is the first to open it.
    virtual void openStore() {}
    // The main connection ended: a download running ends, for the next sign-in to start again.
    virtual void connectionLost() {}
    // The per-user state let go after a change of user: the store first, the cache last.
    virtual void resetOrganizationStore() {}
    virtual void resetOrganizationCache() {}
    // The people of the directory, for the display contact of a number or login name that is not a
    // stored contact; none when not found. The query asks the service and does not wait.
    virtual std::shared_ptr<HVModelOrganizationMember> getOrganizationMemberByMobile(const std::string& /*mobile*/) {
        return nullptr;
    }
    virtual std::shared_ptr<HVModelOrgAdmin> getOrgAdminByLoginName(const std::string& /*loginName*/) { return nullptr; }
    virtual void queryOrgEntityByOrgLoginName(const std::vector<std::string>& /*loginNames*/) {}
    // The organisation id of the user's home branch, and a member's new head photo.
    virtual std::optional<int64_t> homeBranchOrgId() { return std::nullopt; }
    virtual void updateMemberPhotoResId(const std::string& /*mobile*/, const std::string& /*photoResId*/) {}
};

// The user's own card: its synchronisation and its head photo's.
class OwnCardServices {
public:
    virtual ~OwnCardServices() = default;
    virtual void syncMySelfCardReq() {}
    virtual void syncCardHeaderReq() {}
};

// The stored messages, which the deletion requests change. False when the store refused.
class MessageServices {
public:
    virtual ~MessageServices() = default;
    virtual std::shared_ptr<HVModelMessage> getMessageByServerID(int64_t /*serverId*/, MessageKind /*kind*/) {
        return nullptr;
    }
    virtual bool removeMessage(const std::shared_ptr<HVModelMessage>& /*message*/) { return true; }
    virtual bool updateMessage(const std::shared_ptr<HVModelMessage>& /*message*/) { return true; }
    virtual bool deletePersonalMsgGroupByMobile(const std::string& /*mobile*/) { return true; }
};

// The contacts and their synchronisation with the service.
class ContactServices {
public:
    virtual ~ContactServices() = default;
    virtual void syncContactReq() {}
    // The main connection ended, and a sign-in's after-sign-in work ran: a run cut by the lost
    // connection is started again after the next sign-in.
    virtual void connectionLost() {}
    virtual void signedIn() {}
    // The per-user state let go after a change of user.
    virtual void resetContactCache() {}
    virtual void updateContactWayRegTag(const std::vector<std::string>& /*registeredMobiles*/) {}
    // The queue the directory's head-photo step shares with the contact synchronisation, so the
    // two never overlap; none lets the directory use its own.
    virtual std::weak_ptr<DispatchQueue> synchronisationQueue() { return {}; }
};

// The system messages.
class SystemMessageServices {
public:
    virtual ~SystemMessageServices() = default;
    virtual std::optional<int64_t> getMaxSysMessageID() { return std::nullopt; }
    virtual void queryNewSysMessages(std::optional<int64_t> /*maxID*/, int /*count*/,
                                     std::function<void(int unreadCount)> /*onResponse*/) {}
};

// The audio conferences: the start-up's list and the pushes of their events.
class ConferenceServices {
public:
    virtual ~ConferenceServices() = default;
    virtual void queryAudioConferenceList() {}
    virtual void notifyAudioConEvent(const std::shared_ptr<ProtocolBase>& /*packet*/) {}
    virtual void notifyAudioConMemberEvent(const std::shared_ptr<ProtocolBase>& /*packet*/) {}
};

}  // namespace quenta
