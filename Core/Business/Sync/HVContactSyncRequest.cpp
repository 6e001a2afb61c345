/*
 * Drives a run as a chain in which each step starts the next: import, optional registration check,
 * then batches until an answer comes back short. The callbacks hold a shared pointer to the
 * request, so it must be owned by one and lives until its last answer. The cursor lives in the
 * settings and is read again for each batch, which is what lets a cut or failed run resume. Errors
 * and the end of a pass go through the overrides of onError and onRequestResponse, which decide
 * whether the run waits, goes round again or ends.
 */
#include "Core/Business/Sync/HVContactSyncRequest.h"

#include <cstdlib>

#include "Core/Business/HVContactBuzManager.h"
#include "Core/Business/Sync/HVServiceSyncManager.h"
#include "Core/Network/MessageManager.h"
#include "Core/Protocol/ProtocolMaintainContactMobiles.h"
#include "Core/Protocol/ProtocolSyncContact.h"
#include "Core/Utils/HVSettings.h"
#include "Platform/Foundation/Clock.h"
#include "Platform/Foundation/DispatchQueue.h"

namespace quenta {

namespace {
// Text that does not start with a number gives 0, which the callers treat as "not set".
int64_t setting(const char* key) {
    return std::strtoll(HVSettings::getInstance()->getPrivateSettings(key).c_str(), nullptr, 10);
}

uint64_t unsignedSetting(const char* key) {
    return std::strtoull(HVSettings::getInstance()->getPrivateSettings(key).c_str(), nullptr, 10);
}
}  // namespace

// A start time other than 0 marks an unfinished run. lastSyncFail_ is computed from
// beginSyncTime_, so that member has to stay declared before it.
HVContactSyncRequest::HVContactSyncRequest()
    : beginSyncTime_(unsignedSetting(HVContactBuzManager::kSyncBeginTimeKey)),
      isOnlyReguser_(setting(kSyncIsAllKey) == 0),
      lastSyncFail_(beginSyncTime_ != 0) {}

void HVContactSyncRequest::startAsyn() {
    if (isRequesting()) return;
    setRequesting(true);
    run();
}

// Skips the isRequesting check of startAsyn: a cut run is still requesting, and startAsyn would
// return without doing anything.
void HVContactSyncRequest::startAgain() { run(); }

void HVContactSyncRequest::onError(const Error& error, const std::any& context) {
    if (error.domain == MessageManager::kErrorDomain && error.description == MessageManager::kErrorNotConnected) {
        HVServiceSyncManager::getInstance()->startAgainAfterSignIn(
                std::static_pointer_cast<HVContactSyncRequest>(shared_from_this()));
        // Returns without HVRequest::onError, so the run is not reported as ended while it waits.
        return;
    }
    HVRequest::onError(error, context);
}

void HVContactSyncRequest::run() {
    const bool syncIsAll = setting(kSyncIsAllKey) != 0;
    // Comes before both branches, so the check and the first batch read a store that already has
    // the new persons.
    HVServiceSyncManager::getInstance()->importAddrBookToDataBase();
    if (syncIsAll) {
        syncContactReqInner();
        return;
    }
    const int64_t since = setting(HVContactBuzManager::kQueryMobileTimeKey);
    auto self = std::static_pointer_cast<HVContactSyncRequest>(shared_from_this());
    Dispatch::globalQueue().async([self, since] {
        // Taken before the numbers are read, so a contact added during the read is not older than
        // the time kept for this check.
        self->queryNewAddedMobileTime_ = Clock::current()->wallMillis();
        const auto mobiles = HVContactBuzManager().getAddedContactMobiles(since);
        if (mobiles.empty()) {
            self->syncContactReqInner();
        } else {
            self->maintainContactMobiles(mobiles);
        }
    });
}

void HVContactSyncRequest::maintainContactMobiles(const std::vector<std::string>& mobiles) {
    const auto sessionId = sessionIdOrFail();
    if (!sessionId) return;
    auto message = std::make_shared<ProtocolMaintainContactMobiles>();
    message->setAddMobiles(mobiles);
    message->setInitFlag(0);
    message->setSessionID(sessionId);
    message->pack();
    auto self = std::static_pointer_cast<HVContactSyncRequest>(shared_from_this());
    send(std::move(message), [self](const std::shared_ptr<ProtocolBase>& packet) { self->maintainContactMobilesCallback(packet); });
}

void HVContactSyncRequest::maintainContactMobilesCallback(const std::shared_ptr<ProtocolBase>& packet) {
    ProtocolMaintainContactMobiles answer;
    if (!acceptAnswer(packet, answer)) return;
    // No number registered stores no time, so the same numbers are checked again next time.
    HVContactBuzManager().updateContactWayRegTagWithMobileArray(answer.registeredMobileArray(), queryNewAddedMobileTime_);
    syncContactReqInner();
}

void HVContactSyncRequest::syncContactReqInner() {
    const HVContactBuzManager contacts;
    // Done before the uploads are chosen, so nothing it clears is among them.
    contacts.clearContactByDelMarkAndServerNil();
    auto uploads = contacts.findContactWillSyncListWithCount(kBatchSize, isOnlyReguser_);
    const auto sessionId = sessionIdOrFail();
    if (!sessionId) return;
    auto message = std::make_shared<ProtocolSyncContact>();
    // The cursor comes from the settings, as the previous batch left it, not from beginSyncTime_.
    message->setSessionID(sessionId);
    message->setSyncBeginTime(setting(HVContactBuzManager::kSyncBeginTimeKey));
    message->setLastSyncTime(setting(HVContactBuzManager::kSyncContactTimeKey));
    message->setMaxServerRecID(setting(HVContactBuzManager::kSyncContactServerIDKey));
    message->setBatchSize(kBatchSize);
    message->setSyncContactCmdArray(std::move(uploads));
    // A message that cannot be packed is never sent, so no answer would come to carry the run on
    // or end it.
    if (const auto error = message->packFailure()) {
        onError(*error);
        return;
    }
    auto self = std::static_pointer_cast<HVContactSyncRequest>(shared_from_this());
    send(std::move(message), [self](const std::shared_ptr<ProtocolBase>& packet) { self->syncContactCallBack(packet); });
}

void HVContactSyncRequest::syncContactCallBack(const std::shared_ptr<ProtocolBase>& packet) {
    ProtocolSyncContact answer;
    if (!acceptAnswer(packet, answer)) return;
    // The first answer of a pass fixes its start time; later batches keep it. A resumed run
    // already has one from the settings.
    if (beginSyncTime_ == 0) beginSyncTime_ = static_cast<uint64_t>(answer.serverSyncTime());
    const auto& commands = answer.syncContactCmdResArray();
    // Fewer than 500 commands end the pass: answers of 500, 500 and 200 take three rounds, and a
    // total of exactly 1000 takes a third, empty one.
    const bool isLast = commands.size() < static_cast<size_t>(kBatchSize);
    if (!HVContactBuzManager().processSyncContactCmdArray(commands, isLast, beginSyncTime_)) {
        onError(Error{kErrorDomainClient, 0, kDatabaseError});
    } else if (isLast) {
        onRequestResponse();
    } else {
        syncContactReqInner();
    }
}

void HVContactSyncRequest::onRequestResponse() {
    if (lastSyncFail_) {
        // Cleared first, so the fresh pass ends in HVRequest::onRequestResponse instead of
        // starting yet another.
        lastSyncFail_ = false;
        // Zero lets the first answer of the fresh pass set a new start time.
        beginSyncTime_ = 0;
        syncContactReqInner();
        return;
    }
    HVRequest::onRequestResponse();
}

}  // namespace quenta
