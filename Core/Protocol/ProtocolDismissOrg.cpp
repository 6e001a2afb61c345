/*
 * Names the organisation to dismiss in the body, then leaves the packing to the base.
 */
#include "Core/Protocol/ProtocolDismissOrg.h"

#include "Core/Model/BodyFields.h"
#include "Core/Protocol/CommandHeader.h"

namespace quenta {

ProtocolDismissOrg::ProtocolDismissOrg() { CommandHeader::initRequest(*this, kCode); }

void ProtocolDismissOrg::pack() {
    BodyFields::put(genBody(), "orgId", orgId);
    ProtocolBaseEx::pack();
}

}  // namespace quenta
