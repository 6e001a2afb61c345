/*
 * Reads organisation replies in a fixed order: the state, a reset of the results, then the
 * subclass hook readReply. The hook calls the keep methods, which move values out of the reply
 * into results_, and a caller later copies or takes them merged with the state.
 */
#include "Core/Protocol/ProtocolOrgBase.h"

#include "Core/Protocol/WireFields.h"

namespace quenta {

namespace {
// The pointer leads into `object` itself, so a caller can move the value out; null when the key is
// absent.
nlohmann::json* memberIn(nlohmann::json& object, std::string_view key) {
    const auto found = object.find(key);
    return found == object.end() ? nullptr : &*found;
}
}  // namespace

ProtocolOrgBase::ProtocolOrgBase() : results_(std::make_unique<nlohmann::json>(nlohmann::json::object())) {}

ProtocolOrgBase::~ProtocolOrgBase() = default;

// Copies the body because the shared reading path moves values out of it.
void ProtocolOrgBase::parseBody(const nlohmann::json* body) { parseOwnedBody(body ? *body : nlohmann::json()); }

void ProtocolOrgBase::parseOwnedBody(nlohmann::json body) {
    // The state is read while the body is still whole.
    ProtocolBaseEx::parseBody(&body);
    *results_ = nlohmann::json::object();
    // Hooks can thus rely on an object, even for a null body or an array.
    if (!body.is_object()) body = nlohmann::json::object();
    readReply(body);
}

void ProtocolOrgBase::readReply(nlohmann::json&) {}

nlohmann::json ProtocolOrgBase::getResultDict() const {
    nlohmann::json results = ProtocolBaseEx::getResultDict();
    // On an equal key the class's result replaces the base's value.
    results.update(*results_);
    return results;
}

nlohmann::json ProtocolOrgBase::takeResultDict() {
    nlohmann::json results = ProtocolBaseEx::getResultDict();
    // results_ is reset afterwards, so a second call returns the state keys alone.
    for (auto& [key, value] : results_->items()) results[key] = std::move(value);
    *results_ = nlohmann::json::object();
    return results;
}

void ProtocolOrgBase::keepRecordResult(nlohmann::json& reply, std::string_view replyKey, std::string_view resultKey) {
    nlohmann::json* value = memberIn(reply, replyKey);
    (*results_)[std::string(resultKey)] = value && value->is_object() ? std::move(*value) : nlohmann::json::object();
}

void ProtocolOrgBase::keepListResult(nlohmann::json& reply, std::string_view replyKey, std::string_view resultKey) {
    nlohmann::json objects = nlohmann::json::array();
    if (nlohmann::json* list = memberIn(reply, replyKey); list && list->is_array()) {
        // Drops elements that are not objects: [{"a":1}, 7, null] is kept as [{"a":1}].
        std::erase_if(list->get_ref<nlohmann::json::array_t&>(),
                      [](const nlohmann::json& element) { return !element.is_object(); });
        objects = std::move(*list);
    }
    (*results_)[std::string(resultKey)] = std::move(objects);
}

void ProtocolOrgBase::keepNumberResult(const nlohmann::json& reply, std::string_view replyKey,
                                       std::string_view resultKey) {
    // Without a number no key is written, unlike records and lists, which get an empty value.
    if (const auto number = WireFields::integer(reply, replyKey)) (*results_)[std::string(resultKey)] = *number;
}

}  // namespace quenta
