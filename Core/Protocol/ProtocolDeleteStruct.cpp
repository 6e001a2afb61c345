/*
 * Sends the organisation and the list of nodes to remove, both put into the body before the base
 * packs it.
 */
#include "Core/Protocol/ProtocolDeleteStruct.h"

#include "Core/Model/BodyFields.h"
#include "Core/Protocol/CommandHeader.h"

namespace quenta {

ProtocolDeleteStruct::ProtocolDeleteStruct() { CommandHeader::initRequest(*this, kCode); }

void ProtocolDeleteStruct::pack() {
    nlohmann::json& body = genBody();
    BodyFields::put(body, "orgId", orgId);
    BodyFields::put(body, "orgStructIdList", orgStructIdList);
    ProtocolBaseEx::pack();
}

}  // namespace quenta
