/*
 * Synchronises each account's contacts and own card with the client and tells which numbers belong
 * to users. A request is first tied to an account through its session; a contact or card
 * synchronisation then applies the uploaded commands and adds to the answer what changed on the
 * service since the client's last time. The times exchanged are values of one version counter,
 * raised by addContact() and by each change of an own card. The accounts, numbers and counters sit
 * behind one mutex, and direct pushes and listener calls are made outside it.
 */
#include "tools/local-service/ContactDesk.h"

#include <algorithm>

#include "tools/local-service/DeskReply.h"

namespace quenta::service {

namespace {
constexpr uint32_t kMaintainContactMobiles = 2108;
constexpr uint32_t kSyncContacts = 4101;
constexpr uint32_t kSyncSelfCard = 4104;
constexpr uint32_t kSyncPhotoInfo = 4105;
constexpr uint32_t kNotifyRegisterStatus = 2204;
constexpr uint32_t kNotifySetContactSynchFlag = 2205;
constexpr uint32_t kNotifyBatchSync = 4201;
constexpr int32_t kSyncTypeContacts = 1;
// Also what a command without an integer action counts as, since numberOf() answers 0 for it.
constexpr int32_t kActionAdd = 0;
constexpr int32_t kActionDelete = 1;
constexpr int32_t kActionUpdate = 2;
constexpr int64_t kStateNoSession = 3;
constexpr const char* kNoSessionText = "会话无效";

using DeskReply::answer;

std::vector<ServiceReply> noContactSession() { return answer({{"stateCode", kStateNoSession}, {"stateDesc", kNoSessionText}}); }

// A number of the body, 0 when absent or of another type.
template <class Number>
Number numberOf(const nlohmann::json& body, const char* key) {
    const auto found = body.find(key);
    return found != body.end() && found->is_number_integer() ? found->get<Number>() : Number{0};
}

const nlohmann::json& listOf(const nlohmann::json& body, const char* key) {
    // Static, so the reference returned for a missing list stays valid after the call.
    static const nlohmann::json empty = nlohmann::json::array();
    const auto found = body.find(key);
    return found != body.end() && found->is_array() ? *found : empty;
}
}  // namespace

ContactDesk::ContactDesk(LocalService& service, SessionDesk& sessions) : service_(service), sessions_(sessions) {
    // Registered directly on the service, so each handler checks the session itself and answers a
    // missing one with stateCode 3.
    service_.on(kMaintainContactMobiles, [this](const ReceivedFrame& request) { return checkRegistration(request); });
    service_.on(kSyncContacts, [this](const ReceivedFrame& request) { return syncContacts(request); });
    service_.on(kSyncSelfCard, [this](const ReceivedFrame& request) { return syncOwnCard(request); });
    service_.on(kSyncPhotoInfo, [this](const ReceivedFrame& request) { return syncCardPhotos(request); });
}

bool ContactDesk::hasUnsent(const Account& account) {
    // A contact the client uploaded has version 0 and so never counts as unsent.
    return std::any_of(account.contacts.begin(), account.contacts.end(),
                       [&](const auto& entry) { return entry.second.serviceVersion > account.sentVersion; });
}

void ContactDesk::addRegisteredMobile(const std::string& mobile) {
    std::lock_guard lock(mutex_);
    registered_.insert(mobile);
}

int64_t ContactDesk::addContact(const std::string& account, nlohmann::json contact) {
    std::lock_guard lock(mutex_);
    const int64_t id = nextId_++;
    // The id is drawn before marked() runs, since that may draw more for the cards: in a fresh
    // desk the contact gets 1000 and an active card without an id gets 1001. The raised version is
    // what makes syncContacts() send it.
    accounts_[account].contacts[id] = Contact{marked(std::move(contact), id), ++version_};
    return id;
}

std::map<int64_t, nlohmann::json> ContactDesk::contactsOf(const std::string& account) const {
    std::lock_guard lock(mutex_);
    std::map<int64_t, nlohmann::json> result;
    const auto found = accounts_.find(account);
    if (found == accounts_.end()) return result;
    for (const auto& [id, contact] : found->second.contacts) result[id] = contact.body;
    return result;
}

void ContactDesk::setOwnCard(const std::string& account, nlohmann::json card) {
    std::lock_guard lock(mutex_);
    Account& stored = accounts_[account];
    stored.ownCard = std::move(card);
    stored.ownCardVersion = ++version_;
}

nlohmann::json ContactDesk::ownCardOf(const std::string& account) const {
    std::lock_guard lock(mutex_);
    const auto found = accounts_.find(account);
    return found != accounts_.end() ? found->second.ownCard : nlohmann::json();
}

void ContactDesk::orderBatchSync(int32_t syncType) { service_.push(kNotifyBatchSync, {{"synchType", syncType}}); }

void ContactDesk::notifyRegisterStatus(const std::vector<std::string>& registered,
                                       const std::vector<std::string>& deregistered) {
    {
        std::lock_guard lock(mutex_);
        registered_.insert(registered.begin(), registered.end());
        // Erased after the insertion, so a number in both lists ends up deregistered. An account's
        // own number still counts as registered through the session desk.
        for (const auto& mobile : deregistered) registered_.erase(mobile);
    }
    service_.push(kNotifyRegisterStatus, {{"registeredMobiles", registered}, {"deregisteredMobiles", deregistered}});
}

void ContactDesk::setContactSyncFlag() { service_.push(kNotifySetContactSynchFlag, {{"contactSynchFlag", 1}}); }

bool ContactDesk::isRegistered(const std::string& mobile) const {
    // Reads registered_ without locking; callers hold the mutex.
    return registered_.count(mobile) > 0 || sessions_.hasAccount(mobile);
}

nlohmann::json ContactDesk::marked(nlohmann::json contact, int64_t serverId) {
    if (!contact.is_object()) contact = nlohmann::json::object();
    contact["id"] = serverId;
    for (const char* cardKey : {"activeCard", "inactiveCard"}) {
        const auto card = contact.find(cardKey);
        if (card == contact.end() || !card->is_object()) continue;
        // A positive id is kept, so a card uploaded again stays the same card.
        if (numberOf<int64_t>(*card, "id") <= 0) (*card)["id"] = nextId_++;
        const auto ways = card->find("contactWays");
        if (ways == card->end() || !ways->is_array()) continue;
        for (auto& way : *ways) {
            if (!way.is_object()) continue;
            const auto value = way.find("value");
            // Compared as an exact string at the moment the contact is stored: a number registered
            // later does not mark contacts already kept, and a mark already there is not removed.
            if (value != way.end() && value->is_string() && isRegistered(value->get<std::string>())) way["registered"] = 1;
        }
    }
    return contact;
}

std::vector<ServiceReply> ContactDesk::checkRegistration(const ReceivedFrame& request) {
    const nlohmann::json& body = request.packet.body;
    if (!body.is_object() || !sessions_.accountOf(request)) return noContactSession();
    nlohmann::json registered = nlohmann::json::array();
    std::lock_guard lock(mutex_);
    for (const auto& mobile : listOf(body, "addMobiles")) {
        if (mobile.is_string() && isRegistered(mobile.get<std::string>())) registered.push_back(mobile);
    }
    return answer({{"stateCode", 0}, {"stateDesc", ""}, {"registeredMobiles", std::move(registered)}});
}

std::optional<nlohmann::json> ContactDesk::apply(Account& account, const nlohmann::json& command) {
    if (!command.is_object()) return std::nullopt;
    const auto action = numberOf<int32_t>(command, "action");
    const auto clientId = numberOf<int64_t>(command, "clientRecId");
    int64_t serverId = numberOf<int64_t>(command, "serverRecId");
    if (action == kActionDelete) {
        // Erasing an unknown id does nothing, and the deletion is confirmed all the same, so a
        // repeated command gets the same answer.
        account.contacts.erase(serverId);
        return nlohmann::json{{"action", kActionDelete}, {"clientRecId", clientId}, {"serverRecId", serverId}};
    }
    if (action != kActionAdd && action != kActionUpdate) return std::nullopt;
    // An id the account already has is overwritten even by an add; 0 or an unknown id gets a new
    // one, which the answer pairs with the clientRecId.
    if (!account.contacts.count(serverId)) serverId = nextId_++;
    const auto contact = command.find("contact");
    Contact& stored = account.contacts[serverId];
    stored.body = marked(contact != command.end() ? *contact : nlohmann::json::object(), serverId);
    // Version 0 fails the test in syncContacts() whatever the lastSynchTime, so the contact is not
    // sent back as a change of the service.
    stored.serviceVersion = 0;
    return nlohmann::json{{"action", action}, {"clientRecId", clientId}, {"serverRecId", serverId}, {"contact", stored.body}};
}

std::vector<ServiceReply> ContactDesk::syncContacts(const ReceivedFrame& request) {
    const nlohmann::json& body = request.packet.body;
    const std::string mobile = sessions_.accountOf(request).value_or("");
    if (mobile.empty()) return noContactSession();
    const int64_t asked = numberOf<int64_t>(body, "batchSize");
    // 0 or a missing size means 500, 50 stays 50 and 2000 is cut to 500.
    const int64_t batch = asked > 0 ? std::min(asked, kMaxBatch) : kMaxBatch;
    const auto runBegin = numberOf<uint64_t>(body, "synchBeginTime");
    const auto last = numberOf<uint64_t>(body, "lastSynchTime");
    const auto maxId = numberOf<int64_t>(body, "maxServerRecId");

    std::lock_guard lock(mutex_);
    // A run reads the changes made here up to its first request; later ones wait for the next run.
    const uint64_t begin = runBegin != 0 ? runBegin : version_;
    Account& account = accounts_[mobile];
    nlohmann::json commands = nlohmann::json::array();
    for (const auto& command : listOf(body, "synchContactCmds")) {
        if (auto answered = apply(account, command)) commands.push_back(std::move(*answered));
    }
    int64_t room = batch;
    // The map runs by rising id, which is what lets maxServerRecId mark the place: with a batch of
    // 2 and ids 1000, 1001 and 1002 to send, the first page ends at 1001 and a request with that
    // as maxServerRecId gets 1002.
    for (const auto& [id, contact] : account.contacts) {
        if (room == 0) break;
        if (id <= maxId || contact.serviceVersion <= last || contact.serviceVersion > begin) continue;
        commands.push_back({{"action", last == 0 ? kActionAdd : kActionUpdate}, {"clientRecId", 0}, {"serverRecId", id},
                            {"contact", contact.body}});
        // Contacts come by id, not by version, so the larger value is kept: versions 6 then 4
        // leave 6.
        account.sentVersion = std::max(account.sentVersion, contact.serviceVersion);
        --room;
    }
    return answer({{"stateCode", 0}, {"stateDesc", ""}, {"serverSynchTime", begin}, {"synchContactCmds", std::move(commands)}});
}

std::vector<ServiceReply> ContactDesk::syncOwnCard(const ReceivedFrame& request) {
    const nlohmann::json& body = request.packet.body;
    const std::string mobile = sessions_.accountOf(request).value_or("");
    if (mobile.empty()) return noContactSession();
    const auto last = numberOf<uint64_t>(body, "lastSynchTime");
    std::lock_guard lock(mutex_);
    Account& account = accounts_[mobile];
    for (const auto& command : listOf(body, "synchSelfCardCmds")) {
        const auto card = command.is_object() ? command.find("card") : command.end();
        if (card == command.end() || !card->is_object()) continue;
        // Kept under a server id of its own and answered, so the sender's copy is no longer
        // marked changed and a client that starts afresh gets the card back.
        const int64_t id = account.ownCard.is_object() ? numberOf<int64_t>(account.ownCard, "id") : 0;
        // Replaces the whole card; only the id is carried over from the old one. With several
        // commands the last card wins.
        account.ownCard = *card;
        account.ownCard["id"] = id > 0 ? id : nextId_++;
        account.ownCardVersion = ++version_;
    }
    nlohmann::json commands = nlohmann::json::array();
    // An upload has just raised the version, so the card goes back at once: with lastSynchTime 4
    // and version_ 6 the upload makes it 7, and a next request with lastSynchTime 7 gets no card
    // unless it changed again.
    if (account.ownCardVersion > last && account.ownCard.is_object()) {
        commands.push_back({{"action", kActionUpdate}, {"clientRecId", 0}, {"serverRecId", numberOf<int64_t>(account.ownCard, "id")},
                            {"card", account.ownCard}});
    }
    // Goes only to the asking connection, and again after each own-card request until a contact
    // synchronisation has raised sentVersion.
    if (hasUnsent(account)) service_.pushAfterAnswers(request.connection, kNotifyBatchSync, {{"synchType", kSyncTypeContacts}});
    return answer({{"stateCode", 0}, {"stateDesc", ""}, {"serverSynchTime", version_}, {"synchSelfCardCmds", std::move(commands)}});
}

std::vector<ServiceReply> ContactDesk::syncCardPhotos(const ReceivedFrame& request) {
    const nlohmann::json& body = request.packet.body;
    const std::string mobile = sessions_.accountOf(request).value_or("");
    if (mobile.empty()) return noContactSession();
    std::vector<std::string> newPhotos;
    std::vector<ServiceReply> answered;
    {
        std::lock_guard lock(mutex_);
        Account& account = accounts_[mobile];
        for (const auto& command : listOf(body, "synchPhotoInfoCmds")) {
            const auto photo = command.is_object() ? command.find("photoInfo") : command.end();
            if (photo == command.end() || !photo->is_object() || numberOf<int64_t>(*photo, "photoType") != -1) continue;
            // The own card's head photo: kept on the card, which the next card synchronisation sends.
            if (!account.ownCard.is_object()) continue;
            const auto resource = photo->find("resourceId");
            if (resource == photo->end() || !resource->is_string()) continue;
            account.ownCard["photoInfo"] = {{"cardId", 0}, {"photoType", -1}, {"resourceId", *resource}};
            account.ownCardVersion = ++version_;
            // Collected here and reported below, once the mutex is free, so a listener may call
            // back into this desk without a deadlock.
            newPhotos.push_back(resource->get<std::string>());
        }
        answered = answer({{"stateCode", 0}, {"stateDesc", ""}, {"serverSynchTime", version_},
                           {"synchPhotoInfoCmds", nlohmann::json::array()}});
    }
    // An empty std::function throws when called, so a desk without a listener must skip this.
    if (headPhotoListener_) {
        for (const auto& resourceId : newPhotos) headPhotoListener_(mobile, resourceId);
    }
    return answered;
}

}  // namespace quenta::service
