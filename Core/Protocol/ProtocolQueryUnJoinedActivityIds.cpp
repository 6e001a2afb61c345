/*
 * Asks for the activities of one group and, once the reply's state is known, reads their ids from
 * it.
 */
#include "Core/Protocol/ProtocolQueryUnJoinedActivityIds.h"

#include "Core/Model/BodyFields.h"
#include "Core/Protocol/CommandHeader.h"
#include "Core/Protocol/WireFields.h"

namespace quenta {

ProtocolQueryUnJoinedActivityIds::ProtocolQueryUnJoinedActivityIds() { CommandHeader::initRequest(*this, kCode); }

void ProtocolQueryUnJoinedActivityIds::pack() {
    BodyFields::put(genBody(), "qunId", qunId);
    ProtocolBaseEx::pack();
}

void ProtocolQueryUnJoinedActivityIds::parseBody(const nlohmann::json* body) {
    ProtocolBaseEx::parseBody(body);
    // Any other state leaves activityIds as it was, so a reused instance still holds the earlier
    // ids.
    if (stateCode() == 0) activityIds = WireFields::integers(WireFields::objectOrEmpty(body), "activityIds");
}

}  // namespace quenta
