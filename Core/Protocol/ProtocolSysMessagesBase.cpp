/*
 * Reads system messages out of a body through WireFields, replacing the list held before.
 */
#include "Core/Protocol/ProtocolSysMessagesBase.h"

#include "Core/Protocol/WireFields.h"

namespace quenta {

void ProtocolSysMessagesBase::readSysMessages(const nlohmann::json* body) {
    sysMsgArray_ = WireFields::models<HVModelSysMessage>(WireFields::objectOrEmpty(body), "sysMessages");
}

}  // namespace quenta
