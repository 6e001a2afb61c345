/*
 * Ties the common synchronisation exchange to head photo commands under "synchPhotoInfoCmds".
 */
#include "Core/Protocol/ProtocolSyncPhotoInfo.h"

#include "Core/Protocol/WireFields.h"

namespace quenta {

ProtocolSyncPhotoInfo::ProtocolSyncPhotoInfo() : ProtocolSyncBase(kCode, "synchPhotoInfoCmds") {}

nlohmann::json ProtocolSyncPhotoInfo::packCommands() const { return WireFields::packed(syncPhotoInfoCmdArray_); }

void ProtocolSyncPhotoInfo::readCommands(const nlohmann::json& reply) {
    // listKey() returns the key given to the constructor, so request and reply agree on it.
    syncPhotoInfoCmdResArray_ = WireFields::models<HVPTModelSyncPhotoInfoCmd>(reply, listKey());
}
}  // namespace quenta
