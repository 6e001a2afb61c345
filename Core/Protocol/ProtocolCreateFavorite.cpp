/*
 * Names the item to keep by its identifier and category, put into the body before the base packs
 * it; replies need no reading here.
 */
#include "Core/Protocol/ProtocolCreateFavorite.h"

#include "Core/Model/BodyFields.h"
#include "Core/Protocol/CommandHeader.h"

namespace quenta {

ProtocolCreateFavorite::ProtocolCreateFavorite() { CommandHeader::initRequest(*this, kCode); }

void ProtocolCreateFavorite::pack() {
    nlohmann::json& body = genBody();
    BodyFields::put(body, "sourceId", sourceId);
    BodyFields::put(body, "sourceCategory", sourceCategory);
    ProtocolBaseEx::pack();
}

}  // namespace quenta
