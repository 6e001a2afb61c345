/*
 * Ties the common synchronisation exchange to commands for the user's own card, under
 * "synchSelfCardCmds".
 */
#include "Core/Protocol/ProtocolSyncSelfCard.h"

#include "Core/Protocol/WireFields.h"

namespace quenta {

ProtocolSyncSelfCard::ProtocolSyncSelfCard() : ProtocolSyncBase(kCode, "synchSelfCardCmds") {}

nlohmann::json ProtocolSyncSelfCard::packCommands() const { return WireFields::packed(syncMyCardCmdArray_); }

void ProtocolSyncSelfCard::readCommands(const nlohmann::json& reply) {
    // Overwrites the result list only; the commands that were sent remain set.
    syncMyCardCmdResArray_ = WireFields::models<HVPTModelSyncMyCardCmd>(reply, listKey());
}
}  // namespace quenta
