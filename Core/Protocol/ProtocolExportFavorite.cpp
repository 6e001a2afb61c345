/*
 * Sends the chosen favorites with a title for the export and, on success, takes the link from the
 * reply.
 */
#include "Core/Protocol/ProtocolExportFavorite.h"

#include "Core/Model/BodyFields.h"
#include "Core/Protocol/CommandHeader.h"
#include "Core/Protocol/WireFields.h"

namespace quenta {

ProtocolExportFavorite::ProtocolExportFavorite() { CommandHeader::initRequest(*this, kCode); }

void ProtocolExportFavorite::pack() {
    nlohmann::json& body = genBody();
    BodyFields::put(body, "title", title);
    BodyFields::put(body, "favoriteIds", arrID);
    ProtocolBaseEx::pack();
}

void ProtocolExportFavorite::parseBody(const nlohmann::json* body) {
    ProtocolBaseEx::parseBody(body);
    // A non-zero state code leaves url alone, so a reused instance may still hold an earlier link.
    if (stateCode() == 0) url = WireFields::text(WireFields::objectOrEmpty(body), "url");
}

}  // namespace quenta
