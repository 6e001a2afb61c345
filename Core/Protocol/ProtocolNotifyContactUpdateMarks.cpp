/*
 * Reads a contact push into a list of mark records that the consumer fetches through the getter.
 */
#include "Core/Protocol/ProtocolNotifyContactUpdateMarks.h"

#include "Core/Protocol/WireFields.h"

namespace quenta {

ProtocolNotifyContactUpdateMarks::ProtocolNotifyContactUpdateMarks()
    : ProtocolSessionBase(kCode, kActionAcknowledgement) {}

void ProtocolNotifyContactUpdateMarks::pack() { packAcknowledgement(); }

void ProtocolNotifyContactUpdateMarks::parseBody(const nlohmann::json* body) {
    const nlohmann::json& push = WireFields::objectOrEmpty(body);
    // The assignment replaces the whole list, so marks of an earlier parse do not pile up.
    contactUpdateMarksArray_ = WireFields::models<HVPTModelContactUpdateMark>(push, "contactUpdateMarks");
}

}  // namespace quenta
