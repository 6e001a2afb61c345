/*
 * Sends a mobile number and turns a successful reply into a contact card, held by shared pointer.
 */
#include "Core/Protocol/ProtocolQueryCard.h"

#include "Core/Model/BodyFields.h"
#include "Core/Protocol/WireFields.h"

namespace quenta {

ProtocolQueryCard::ProtocolQueryCard() {
    packageHeader().ptclModelType = kCode;
    packageHeader().msgAction = PackageHeader::kActionRequest;
}

void ProtocolQueryCard::pack() {
    nlohmann::json& body = genBody();
    BodyFields::put(body, "mobile", mobile_);
    ProtocolBase::pack();
}

void ProtocolQueryCard::parseBody(const nlohmann::json* body) {
    ProtocolBaseEx::parseBody(body);
    // Clears the old card before the status check, so a reused instance never shows an earlier
    // card after a failed reply or one without an object.
    card_.reset();
    if (stateCode() != 0) return;
    const nlohmann::json& value = WireFields::memberOrNull(WireFields::objectOrEmpty(body), "card");
    if (!value.is_object()) return;
    card_ = std::make_shared<HVModelContactCard>();
    card_->parseJsonData(value);
}

}  // namespace quenta
