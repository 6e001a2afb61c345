/*
 * Turns a notification into JSON bytes and back. archive passes the object and each user-info
 * value through encodeValue, and unarchive reverses this with decodeValue before restoring the
 * status code and description. The two helpers must agree on the form of each type, because the
 * JSON itself carries no C++ types.
 */
#include "Core/Utils/HVNotification.h"

#include <nlohmann/json.hpp>

#include "Core/Utils/Outcome.h"
#include "Platform/Foundation/JsonDocument.h"

namespace quenta {

namespace {
nlohmann::json encodeValue(const std::any& value) {
    if (const auto* text = std::any_cast<std::string>(&value)) return *text;
    // Numbers are wrapped to keep their kind: 5 becomes {"i":5} and 2.5 becomes {"d":2.5}.
    if (const auto* number = std::any_cast<int64_t>(&value)) return {{"i", *number}};
    // An int comes back as int64_t, so readers of a restored notification must cast to that type.
    if (const auto* number = std::any_cast<int>(&value)) return {{"i", *number}};
    if (const auto* number = std::any_cast<double>(&value)) return {{"d", *number}};
    if (const auto* flag = std::any_cast<bool>(&value)) return *flag;
    return nullptr;
}

std::any decodeValue(const nlohmann::json& value) {
    if (value.is_string()) return value.get<std::string>();
    if (value.is_boolean()) return value.get<bool>();
    if (value.is_object() && value.contains("i") && value["i"].is_number_integer()) return value["i"].get<int64_t>();
    if (value.is_object() && value.contains("d") && value["d"].is_number()) return value["d"].get<double>();
    return {};
}
}  // namespace

Bytes HVNotification::archive() const {
    nlohmann::json info = nlohmann::json::object();
    for (const auto& [key, value] : userInfo_) {
        auto encoded = encodeValue(value);
        // An unsupported or empty value drops its key here, whereas an unsupported object is
        // written as null and decodes to an empty value.
        if (!encoded.is_null()) info[key] = std::move(encoded);
    }
    const nlohmann::json root = {{"name", name_},
                                 {"object", encodeValue(object_)},
                                 {"userInfo", std::move(info)},
                                 {Outcome::kCodeKey, stateCode_},
                                 {Outcome::kDescKey, stateDesc_}};
    // The replace handler writes U+FFFD for malformed UTF-8, where the default one would throw.
    return toBytes(root.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}

std::optional<HVNotification> HVNotification::unarchive(const Bytes& archive) {
    const auto root = JsonDocument::parse(std::string_view(reinterpret_cast<const char*>(archive.data()), archive.size()));
    // Only the name is required; the other fields fall back to their defaults when absent or of
    // the wrong type.
    if (!root.is_object() || !root.contains("name") || !root["name"].is_string()) return std::nullopt;
    Dictionary info;
    if (auto it = root.find("userInfo"); it != root.end() && it->is_object()) {
        // A value of unknown form keeps its key, with an empty value.
        for (const auto& [key, value] : it->items()) info[key] = decodeValue(value);
    }
    HVNotification notification(root["name"].get<std::string>(),
                                root.contains("object") ? decodeValue(root["object"]) : std::any{}, std::move(info));
    if (auto it = root.find(Outcome::kCodeKey); it != root.end() && it->is_number_integer()) {
        notification.setStateCode(it->get<int32_t>());
    }
    if (auto it = root.find(Outcome::kDescKey); it != root.end() && it->is_string()) {
        notification.setStateDesc(it->get<std::string>());
    }
    return notification;
}

}  // namespace quenta
