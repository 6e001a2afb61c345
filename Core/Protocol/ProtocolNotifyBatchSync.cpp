/*
 * Reads which synchronisation a push orders and stores its number; starting that synchronisation
 * is left to the consumer.
 */
#include "Core/Protocol/ProtocolNotifyBatchSync.h"

#include "Core/Protocol/WireFields.h"

namespace quenta {

ProtocolNotifyBatchSync::ProtocolNotifyBatchSync() : ProtocolSessionBase(kCode, kActionAcknowledgement) {}

void ProtocolNotifyBatchSync::pack() { packAcknowledgement(); }

void ProtocolNotifyBatchSync::parseBody(const nlohmann::json* body) {
    const nlohmann::json& push = WireFields::objectOrEmpty(body);
    // A missing type becomes 0, which orders none.
    syncType_ = WireFields::int32OrZero(push, "synchType");
}

}  // namespace quenta
