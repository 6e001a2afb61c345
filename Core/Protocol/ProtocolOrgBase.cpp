#include "Core/Protocol/ProtocolOrgBase.h"

#include "Core/Protocol/WireFields.h"

namespace quenta {

ProtocolOrgBase::ProtocolOrgBase() : results_(std::make_unique<nlohmann::json>(nlohmann::json::object())) {}

ProtocolOrgBase::~ProtocolOrgBase() = default;

void ProtocolOrgBase::parseBody(const nlohmann::json* body) {
    ProtocolBaseEx::parseBody(body);
    *results_ = nlohmann::json::object();
}

nlohmann::json ProtocolOrgBase::getResultDict() const {
    nlohmann::json results = ProtocolBaseEx::getResultDict();
    results.update(*results_);
    return results;
}

void ProtocolOrgBase::keepRecordResult(const nlohmann::json& reply, std::string_view replyKey,
                                       std::string_view resultKey) {
    const nlohmann::json& value = WireFields::memberOrNull(reply, replyKey);
    (*results_)[std::string(resultKey)] = value.is_object() ? value : nlohmann::json::object();
}

void ProtocolOrgBase::keepListResult(const nlohmann::json& reply, std::string_view replyKey,
                                     std::string_view resultKey) {
    nlohmann::json objects = nlohmann::json::array();
    if (const nlohmann::json& list = WireFields::memberOrNull(reply, replyKey); list.is_array()) {
        for (const nlohmann::json& element : list) {
            if (element.is_object()) objects.push_back(element);
        }
    }
    (*results_)[std::string(resultKey)] = std::move(objects);
}

void ProtocolOrgBase::keepNumberResult(const nlohmann::json& reply, std::string_view replyKey,
                                       std::string_view resultKey) {
    if (const auto number = WireFields::integer(reply, replyKey)) (*results_)[std::string(resultKey)] = *number;
}

}  // namespace quenta
