/*
 * Ties the common synchronisation exchange to conversation group commands, which travel under
 * "synchQunCmds" in both directions.
 */
#include "Core/Protocol/ProtocolSyncConversationGroup.h"

#include "Core/Protocol/WireFields.h"

namespace quenta {

ProtocolSyncConversationGroup::ProtocolSyncConversationGroup() : ProtocolSyncBase(kCode, "synchQunCmds") {}

nlohmann::json ProtocolSyncConversationGroup::packCommands() const {
    return WireFields::packed(syncConverGroupCmdArray_);
}

void ProtocolSyncConversationGroup::readCommands(const nlohmann::json& reply) {
    // Replaces the commands of an earlier reply instead of adding to them.
    syncConverGroupCmdResArray_ = WireFields::models<HVPTModelSyncConversationGroupCmd>(reply, listKey());
}
}  // namespace quenta
