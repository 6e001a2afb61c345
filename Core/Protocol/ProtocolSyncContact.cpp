/*
 * Fills in the contact side of a synchronisation: the key of both command lists, their packing and
 * reading, and the paging keys of a run.
 */
#include "Core/Protocol/ProtocolSyncContact.h"

#include "Core/Protocol/WireFields.h"

namespace quenta {

ProtocolSyncContact::ProtocolSyncContact() : ProtocolSyncBase(kCode, "synchContactCmds") {}

nlohmann::json ProtocolSyncContact::packCommands() const { return WireFields::packed(syncContactCmdArray_); }

void ProtocolSyncContact::readCommands(const nlohmann::json& reply) {
    syncContactCmdResArray_ = WireFields::models<HVPTModelSyncContactCmd>(reply, listKey());
}

void ProtocolSyncContact::addRequestFields(nlohmann::json& body) const {
    body["batchSize"] = batchSize_;
    // Both paging keys stay out while 0, whereas "batchSize" is sent even when it is 0.
    if (syncBeginTime_ != 0) body["synchBeginTime"] = syncBeginTime_;
    if (maxServerRecID_ != 0) body["maxServerRecId"] = maxServerRecID_;
}

}  // namespace quenta
