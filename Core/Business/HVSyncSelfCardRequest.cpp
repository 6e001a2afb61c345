/*
 * Synchronises the user's own card and then its head photo, as two exchanges in a chain. The card
 * request carries a local change if one waits; its successful answer is saved, its time stored,
 * and the photo request sent. The photo request can also be made alone, with or without a new
 * photo. No progress is kept in the object: the two times live in the private settings and the
 * card in the card store, so a new instance carries on where the last one stopped.
 */
#include "Core/Business/HVSyncSelfCardRequest.h"

#include <cstdlib>
#include <mutex>

#include <nlohmann/json.hpp>

#include "Core/Business/HVMyselfCardDataManager.h"
#include "Core/Business/RequestSending.h"
#include "Core/Network/Session/SessionManager.h"
#include "Core/Protocol/ProtocolSyncPhotoInfo.h"
#include "Core/Protocol/ProtocolSyncSelfCard.h"
#include "Core/Utils/HVNotificationCenter.h"
#include "Core/Utils/HVSettings.h"
#include "Core/Utils/Outcome.h"
#include "Platform/Foundation/NamedException.h"
#include "Platform/Foundation/ProcessState.h"

namespace quenta {

namespace {

std::mutex selfCardRequestMutex;
std::shared_ptr<HVSyncSelfCardRequest> instance;

constexpr int32_t kCardActionUpdate = 2;
// Marks the head photo in both directions: set on the command sent, and used to pick commands out
// of the answer.
constexpr int32_t kHeadPhotoType = -1;

// Missing or non-numeric text gives 0.
int64_t storedTime(const char* key) {
    return std::strtoll(HVSettings::getInstance()->getPrivateSettings(key).c_str(), nullptr, 10);
}

// Stores a service time; a failed write leaves the old time, so the next synchronisation repeats.
void storeTime(const char* key, int64_t time) {
    // The exception must not leave here: the callbacks still have to announce their outcome, and
    // the card callback to ask for the photo. Only NamedException is held back.
    try {
        HVSettings::getInstance()->setPrivateSettings(key, time);
    } catch (const NamedException&) {
    }
}

}  // namespace

// The object must be owned by a shared_ptr, because both send methods call shared_from_this.
std::shared_ptr<HVSyncSelfCardRequest> HVSyncSelfCardRequest::getInstance() {
    std::lock_guard lock(selfCardRequestMutex);
    if (!instance) {
        instance = std::make_shared<HVSyncSelfCardRequest>();
        ProcessState::addReset(&instance, [] { resetInstance(); });
    }
    return instance;
}

// A request under way holds the old object through its callback, so its answer is still handled
// after the reset.
void HVSyncSelfCardRequest::resetInstance() {
    std::lock_guard lock(selfCardRequestMutex);
    instance.reset();
}

void HVSyncSelfCardRequest::syncMySelfCardReq() { sendSyncSelfCardReq(storedTime(kSyncMySelfCardKey)); }

void HVSyncSelfCardRequest::sendSyncSelfCardReq(int64_t lastSyncTime) {
    const auto sessionId = SessionManager::getInstance()->currentSessionId();
    if (!sessionId) return;
    ProtocolSyncSelfCard::CommandList commands;
    // At most one command goes out. With no change waiting the list stays empty, and the request
    // still asks for the service's changes since lastSyncTime.
    if (const auto card = HVMyselfCardDataManager().findMySelfCardWillSync()) {
        auto command = std::make_shared<HVPTModelSyncMyCardCmd>();
        command->action = kCardActionUpdate;
        // Missing ids go out as 0: a card with local id 7 that has no server id yet is sent as
        // clientRecID 7 and serverRecID 0.
        command->clientRecID = card->cardID.value_or(0);
        command->serverRecID = card->serverID.value_or(0);
        command->card = card;
        commands.push_back(std::move(command));
    }
    auto message = std::make_shared<ProtocolSyncSelfCard>();
    message->setSessionID(sessionId);
    message->setLastSyncTime(lastSyncTime);
    message->setSyncMyCardCmdArray(std::move(commands));
    // Returns without an announcement, as for a missing session, so a caller must not count on
    // kSelfCardRefresh after each call.
    if (message->packFailure()) return;
    RequestSending::send(
        std::move(message),
        [self = shared_from_this()](const std::shared_ptr<ProtocolBase>& packet) { self->syncSelfCardCallBack(packet); },
        {}, shared_from_this());
}

void HVSyncSelfCardRequest::syncSelfCardCallBack(const std::shared_ptr<ProtocolBase>& packet) {
    // A packet that is not an answer to the card request is dropped without an announcement.
    if (!RequestSending::isAnswerOf(packet, ProtocolSyncSelfCard::kCode)) return;
    ProtocolSyncSelfCard answer;
    answer.parseBody(packet->body());
    if (answer.stateCode() == 0) {
        const HVMyselfCardDataManager cards;
        for (const auto& command : answer.syncMyCardCmdResArray()) {
            // Actions 0 to 3 are saved; a command with action 4 or -1, or without a card, is
            // skipped and does not hold back the time stored below.
            if (command && command->card && command->action >= 0 && command->action <= 3) cards.saveMySelfCard(*command->card);
        }
        // Stored after the cards: if saving throws, the old time stays and the next
        // synchronisation asks for the same changes again.
        storeTime(kSyncMySelfCardKey, answer.serverSyncTime());
        // Runs once the cards are saved, because the photo answer is matched against the stored
        // card's server id.
        syncCardHeaderReq();
    }
    announce(kSelfCardRefresh, Outcome::of(answer));
}

void HVSyncSelfCardRequest::syncCardHeaderReq(const Text& resId) {
    const auto sessionId = SessionManager::getInstance()->currentSessionId();
    if (!sessionId) return;
    ProtocolSyncPhotoInfo::CommandList commands;
    if (resId) {
        const auto card = HVMyselfCardDataManager().findMySelfCard();
        // The command names the card by its server id, or by 0 when there is no card or it has no
        // such id.
        const int64_t serverId = card ? card->serverID.value_or(0) : 0;
        auto command = std::make_shared<HVPTModelSyncPhotoInfoCmd>();
        command->action = kCardActionUpdate;
        command->serverID = serverId;
        command->syncPhotoInfo->cardID = serverId;
        command->syncPhotoInfo->photoType = kHeadPhotoType;
        command->syncPhotoInfo->resID = resId;
        commands.push_back(std::move(command));
    }
    auto message = std::make_shared<ProtocolSyncPhotoInfo>();
    message->setSessionID(sessionId);
    // Read at each sending, so the request continues from the last photo answer whose time was
    // kept, independently of the card's time.
    message->setLastSyncTime(storedTime(kSyncCardHeaderTimeKey));
    message->setSyncPhotoInfoCmdArray(std::move(commands));
    if (message->packFailure()) return;
    RequestSending::send(
        std::move(message),
        [self = shared_from_this()](const std::shared_ptr<ProtocolBase>& packet) { self->syncCardHeaderCallBack(packet); },
        {}, shared_from_this());
}

void HVSyncSelfCardRequest::syncCardHeaderCallBack(const std::shared_ptr<ProtocolBase>& packet) {
    if (!RequestSending::isAnswerOf(packet, ProtocolSyncPhotoInfo::kCode)) return;
    ProtocolSyncPhotoInfo answer;
    answer.parseBody(packet->body());
    if (answer.stateCode() == 0) {
        for (const auto& command : answer.syncPhotoInfoCmdResArray()) {
            // Photos of other types in the answer are passed over; the service time is stored all
            // the same.
            if (command && command->syncPhotoInfo && command->syncPhotoInfo->photoType == kHeadPhotoType) {
                updateMySelfCardHeaderImgWithSyncCmd(*command);
            }
        }
        storeTime(kSyncCardHeaderTimeKey, answer.serverSyncTime());
    }
    announce(kSelfCardHeaderRefresh, Outcome::of(answer));
}

void HVSyncSelfCardRequest::updateMySelfCardHeaderImgWithSyncCmd(const HVPTModelSyncPhotoInfoCmd& command) {
    const HVMyselfCardDataManager cards;
    const auto card = cards.findMySelfCard();
    // A command for another card is ignored: with own server id 12, one for 15 changes nothing. A
    // card without a server id matches no command.
    if (!card || !card->serverID || command.serverID != *card->serverID) return;
    // A command without a resource id leaves the present photo in place instead of clearing it.
    if (command.syncPhotoInfo->resID) cards.updateMySelfCardPhoto(command.syncPhotoInfo->resID);
}

void HVSyncSelfCardRequest::announce(const char* name, const Outcome& outcome) {
    // The outcome is rebuilt from text(), so the dictionary is made from an outcome whose text is
    // set even if the answer brought none.
    HVNotificationCenter::postNotificationName(name, {}, Outcome{outcome.code, outcome.text()}.dictionary());
}

}  // namespace quenta
