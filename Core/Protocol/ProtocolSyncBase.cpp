/*
 * Runs the common part of a synchronisation: subclasses supply the commands to send and read those
 * that come back.
 */
#include "Core/Protocol/ProtocolSyncBase.h"

#include "Core/Protocol/WireFields.h"

namespace quenta {

ProtocolSyncBase::ProtocolSyncBase(uint32_t code, const char* listKey)
    : ProtocolSessionBase(code, PackageHeader::kActionRequest), listKey_(listKey) {}

std::optional<Error> ProtocolSyncBase::packFailure() {
    if (auto error = missingValue({{"sessionId", &sessionID()}})) return error;
    nlohmann::json body = nlohmann::json::object();
    body["sessionId"] = *sessionID();
    // A time of 0 means none is known, so the key is left out.
    if (lastSyncTime_ != 0) body["lastSynchTime"] = lastSyncTime_;
    body[listKey_] = packCommands();
    // Comes last, so a subclass can add to the finished body or replace its keys.
    addRequestFields(body);
    packBody(std::move(body));
    return std::nullopt;
}

// Drops the error: without a session identifier nothing is packed, and only packFailure() tells
// the caller.
void ProtocolSyncBase::pack() { (void)packFailure(); }

void ProtocolSyncBase::addRequestFields(nlohmann::json&) const {}

void ProtocolSyncBase::parseBody(const nlohmann::json* body) {
    ProtocolSessionBase::parseBody(body);
    const nlohmann::json& reply = WireFields::objectOrEmpty(body);
    serverSyncTime_ = WireFields::integerOrZero(reply, "serverSynchTime");
    // The status and server time are already set when the subclass reads its commands.
    readCommands(reply);
}

}  // namespace quenta
