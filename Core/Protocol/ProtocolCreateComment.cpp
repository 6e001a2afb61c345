/*
 * Builds the body for commenting on an item and takes the new comment from the reply. Fields must
 * be in the body before the base pack() runs.
 */
#include "Core/Protocol/ProtocolCreateComment.h"

#include "Core/Model/BodyFields.h"
#include "Core/Protocol/BodyReading.h"
#include "Core/Protocol/CommandHeader.h"
#include "Core/Protocol/WireFields.h"

namespace quenta {

ProtocolCreateComment::ProtocolCreateComment() { CommandHeader::initRequest(*this, kCode); }

void ProtocolCreateComment::pack() {
    nlohmann::json& body = genBody();
    BodyFields::put(body, "sourceId", sourceId);
    BodyFields::put(body, "sourceCategory", sourceCategory);
    BodyFields::put(body, "content", content);
    ProtocolBaseEx::pack();
}

void ProtocolCreateComment::parseBody(const nlohmann::json* body) {
    ProtocolBaseEx::parseBody(body);
    // After a non-zero state code, comment keeps whatever it held before.
    if (stateCode() == 0) comment = BodyReading::record<HVModelComment>(WireFields::objectOrEmpty(body), "Comment");
}

}  // namespace quenta
