#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include <nlohmann/json_fwd.hpp>

namespace quenta {

// One file among the user's own documents on the service or shared in a conversation.
class HVModelDocument {
public:
    std::optional<int64_t> documentID = 0;  // "id"
    std::optional<std::string> creatorLoginName = std::string();
    std::optional<std::string> documentName = std::string();
    std::optional<std::string> showSize = std::string();  // size as display text
    std::optional<std::string> mimeType = std::string();
    std::optional<std::string> resourceId = std::string();  // the file's content
    std::optional<int64_t> modifyTime = 0;
    std::optional<int64_t> createTime = 0;

    // Every key whose field is set.
    nlohmann::json packJsonData() const;
    // Every field from its key, absent when the key is; an argument that is not a JSON object
    // (null included) changes nothing.
    void parseJsonData(const nlohmann::json& body);
};

}  // namespace quenta
