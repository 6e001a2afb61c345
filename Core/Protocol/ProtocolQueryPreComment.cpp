/*
 * Pages an item's comments, with the request and reply handling shared by derived queries that
 * differ only in their code.
 */
#include "Core/Protocol/ProtocolQueryPreComment.h"

#include "Core/Model/BodyFields.h"
#include "Core/Protocol/CommandHeader.h"
#include "Core/Protocol/WireFields.h"

namespace quenta {

ProtocolQueryPreComment::ProtocolQueryPreComment() : ProtocolQueryPreComment(kCode) {}

// Derived classes must pass their own code: kCode named inside this class is 12102, so
// ProtocolQueryNewComment hands in 12103 to get its own command.
ProtocolQueryPreComment::ProtocolQueryPreComment(uint32_t code) { CommandHeader::initRequest(*this, code); }

void ProtocolQueryPreComment::pack() {
    nlohmann::json& body = genBody();
    BodyFields::put(body, "commentId", commentId);
    BodyFields::put(body, "sourceId", sourceId);
    BodyFields::put(body, "sourceCategory", sourceCategory);
    BodyFields::put(body, "count", count);
    ProtocolBaseEx::pack();
}

void ProtocolQueryPreComment::parseBody(const nlohmann::json* body) {
    ProtocolBaseEx::parseBody(body);
    if (stateCode() == 0) arrResult = WireFields::models<HVModelComment>(WireFields::objectOrEmpty(body), "comments");
}

}  // namespace quenta
