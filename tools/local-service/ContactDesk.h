#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tools/local-service/LocalService.h"
#include "tools/local-service/SessionDesk.h"

namespace quenta::service {

// The contacts and own cards of the service's accounts. It answers the registration check (2108:
// which of the numbers are users; every account is one, and the numbers added here), the contact
// synchronisation (4101: it stores the commands uploaded, giving new contacts server ids, answers
// each with its server id and the contact with its registered numbers marked, then adds the
// changes made here since "lastSynchTime" with ids above "maxServerRecId", at most "batchSize" (up
// to 500) commands in all beyond the answers) and the own-card and card-photo synchronisations
// (4104, 4105: an uploaded own card is kept under a server id and sent back, with the head photo
// of a later 4105, which is also told to the head-photo listener). Every card it sends has a server id ("id" above 0), so the client names the
// contact by it. The own-card synchronisation of the client's start-up, while the account has
// contacts changed here that no contact synchronisation has sent, is followed by the order to
// synchronise contacts (4201, "synchType" 1): it comes once the client has taken the sign-in in
// and heeds pushes. It pushes the contact orders (4201, 2204, 2205) when a test asks too.
// Handlers run on the service's run loop; the other operations may be called from any thread.
class ContactDesk {
public:
    static constexpr int64_t kMaxBatch = 500;
    static constexpr int64_t kFirstServerId = 1000;

    ContactDesk(LocalService& service, SessionDesk& sessions);

    // The number becomes a registered user's, as an account's numbers are.
    void addRegisteredMobile(const std::string& mobile);
    // A contact the account keeps on the service, as one added on another device; answers its
    // server id. It reaches the client at its next synchronisation.
    int64_t addContact(const std::string& account, nlohmann::json contact);
    // The account's contacts by server id.
    std::map<int64_t, nlohmann::json> contactsOf(const std::string& account) const;
    // The account's own card, sent by the next own-card synchronisation.
    void setOwnCard(const std::string& account, nlohmann::json card);
    // The account's own card as the service keeps it; null when it has none.
    nlohmann::json ownCardOf(const std::string& account) const;

    // Told each new head photo an account gives its own card (4105), after the answer is made.
    using HeadPhotoListener = std::function<void(const std::string& account, const std::string& resourceId)>;
    void setHeadPhotoListener(HeadPhotoListener listener) { headPhotoListener_ = std::move(listener); }

    // Pushes 4201 with the synchronisation type (1 contacts, 4 own card, ...).
    void orderBatchSync(int32_t syncType);
    // Pushes 2204.
    void notifyRegisterStatus(const std::vector<std::string>& registered, const std::vector<std::string>& deregistered);
    // Pushes 2205: the client synchronises all its contacts from now on.
    void setContactSyncFlag();

private:
    struct Contact {
        nlohmann::json body;
        uint64_t serviceVersion = 0;  // of its last change made here; 0 for one the client sent
    };
    struct Account {
        std::map<int64_t, Contact> contacts;
        uint64_t sentVersion = 0;  // the newest change made here that a synchronisation has sent
        nlohmann::json ownCard;
        uint64_t ownCardVersion = 0;
    };

    std::vector<ServiceReply> checkRegistration(const ReceivedFrame& request);
    std::vector<ServiceReply> syncContacts(const ReceivedFrame& request);
    std::vector<ServiceReply> syncOwnCard(const ReceivedFrame& request);
    std::vector<ServiceReply> syncCardPhotos(const ReceivedFrame& request);
    // The answer to one uploaded command; none for a command that is not understood. Under the lock.
    std::optional<nlohmann::json> apply(Account& account, const nlohmann::json& command);
    // The contact with "id", a server id on each card that has none, and every way of a registered
    // number marked "registered". Under the lock.
    nlohmann::json marked(nlohmann::json contact, int64_t serverId);
    // Whether the account has changes made here that no synchronisation has sent. Under the lock.
    static bool hasUnsent(const Account& account);
    bool isRegistered(const std::string& mobile) const;

    LocalService& service_;
    SessionDesk& sessions_;
    mutable std::mutex mutex_;
    std::map<std::string, Account> accounts_;
    std::set<std::string> registered_;
    int64_t nextId_ = kFirstServerId;
    uint64_t version_ = 1;
    HeadPhotoListener headPhotoListener_;  // set before the service starts
};

}  // namespace quenta::service
