/*
 * Adds the favorite's id to the generated body, which must happen before the base call packs it.
 */
#include "Core/Protocol/ProtocolRemoveFavorite.h"

#include "Core/Model/BodyFields.h"
#include "Core/Protocol/CommandHeader.h"

namespace quenta {

ProtocolRemoveFavorite::ProtocolRemoveFavorite() { CommandHeader::initRequest(*this, kCode); }

void ProtocolRemoveFavorite::pack() {
    BodyFields::put(genBody(), "favoriteId", favoriteId);
    ProtocolBaseEx::pack();
}

}  // namespace quenta
