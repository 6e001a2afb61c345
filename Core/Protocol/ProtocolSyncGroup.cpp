/*
 * Ties the common synchronisation exchange to contact group commands, packed from one list and
 * read into another.
 */
#include "Core/Protocol/ProtocolSyncGroup.h"

#include "Core/Protocol/WireFields.h"

namespace quenta {

// The base holds the key as a plain pointer.
ProtocolSyncGroup::ProtocolSyncGroup() : ProtocolSyncBase(kCode, "synchGroupCmds") {}

nlohmann::json ProtocolSyncGroup::packCommands() const { return WireFields::packed(syncGroupCmdArray_); }

void ProtocolSyncGroup::readCommands(const nlohmann::json& reply) {
    syncGroupCmdResArray_ = WireFields::models<HVPTModelSyncGroupCmd>(reply, listKey());
}
}  // namespace quenta
