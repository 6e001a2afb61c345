/*
 * Packs a page request from two optional values and keeps the reply in two forms: message models
 * for the program, and the JSON objects that getResultDict() hands back. parseBody() fills both,
 * and only when the status is 0.
 */
#include "Core/Protocol/ProtocolSysMessagesQuery.h"

#include "Core/Model/BodyFields.h"
#include "Core/Protocol/WireFields.h"

namespace quenta {

ProtocolSysMessagesQuery::ProtocolSysMessagesQuery(uint32_t code) {
    packageHeader().ptclModelType = code;
    packageHeader().msgAction = PackageHeader::kActionRequest;
}

// Defined where the JSON type is complete, which the unique_ptr needs to delete its object.
ProtocolSysMessagesQuery::~ProtocolSysMessagesQuery() = default;

void ProtocolSysMessagesQuery::pack() {
    nlohmann::json& body = genBody();
    BodyFields::put(body, "sysMessageId", sysMessageId_);
    BodyFields::put(body, "count", count_);
    ProtocolBase::pack();
}

void ProtocolSysMessagesQuery::parseBody(const nlohmann::json* body) {
    ProtocolBaseEx::parseBody(body);
    // Cleared before the status check, so that a failed reply doesn't leave the messages of an
    // earlier one.
    sysMessageList_.reset();
    sysMessageObjects_.reset();
    if (stateCode() != 0) return;
    const nlohmann::json& reply = WireFields::objectOrEmpty(body);
    sysMessageList_ = WireFields::models<HVModelSysMessage>(reply, "sysMessageList");
    sysMessageObjects_ = std::make_unique<nlohmann::json>(nlohmann::json::array());
    if (const nlohmann::json& list = WireFields::memberOrNull(reply, "sysMessageList"); list.is_array()) {
        for (const nlohmann::json& element : list) {
            // Of [{"a":1}, 5] only the object is kept.
            if (element.is_object()) sysMessageObjects_->push_back(element);
        }
    }
}

nlohmann::json ProtocolSysMessagesQuery::getResultDict() const {
    nlohmann::json result = ProtocolBaseEx::getResultDict();
    result["sysMessageList"] = sysMessageObjects_ ? *sysMessageObjects_ : nlohmann::json::array();
    return result;
}

}  // namespace quenta
