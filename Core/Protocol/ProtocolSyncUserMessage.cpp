#include "Core/Protocol/ProtocolSyncUserMessage.h"

#include "Core/Protocol/WireFields.h"

namespace quenta {

ProtocolSyncUserMessage::ProtocolSyncUserMessage() : ProtocolSyncBase(kCode, "synchUserMessageCmds") {}

nlohmann::json ProtocolSyncUserMessage::packCommands() const { return WireFields::packed(syncUserMsgCmdArray_); }

void ProtocolSyncUserMessage::readCommands(const nlohmann::json& reply) {
    syncUserMsgCmdResArray_ = WireFields::models<HVPTModelSyncUserMsgCmd>(reply, listKey());
}
}  // namespace quenta
