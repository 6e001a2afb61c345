/*
 * Pages the favorites around a known one; derived queries reuse the body and the parsing under
 * another command code.
 */
#include "Core/Protocol/ProtocolQueryPreFavorite.h"

#include "Core/Model/BodyFields.h"
#include "Core/Protocol/CommandHeader.h"
#include "Core/Protocol/WireFields.h"

namespace quenta {

ProtocolQueryPreFavorite::ProtocolQueryPreFavorite() : ProtocolQueryPreFavorite(kCode) {}

ProtocolQueryPreFavorite::ProtocolQueryPreFavorite(uint32_t code) { CommandHeader::initRequest(*this, code); }

void ProtocolQueryPreFavorite::pack() {
    nlohmann::json& body = genBody();
    BodyFields::put(body, "favoriteId", favoriteId);
    BodyFields::put(body, "count", count);
    ProtocolBaseEx::pack();
}

void ProtocolQueryPreFavorite::parseBody(const nlohmann::json* body) {
    ProtocolBaseEx::parseBody(body);
    // On failure arrResult is untouched: unset on a fresh instance, the earlier page on a reused
    // one. Success replaces the page, never appends.
    if (stateCode() == 0) arrResult = WireFields::models<HVModelFavorite>(WireFields::objectOrEmpty(body), "favorites");
}

}  // namespace quenta
