#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include <nlohmann/json_fwd.hpp>

namespace quenta {

// One message or post the user archived, with a copy of its author, text and attachment.
class HVModelFavorite {
public:
    std::optional<int64_t> favID;  // "id"
    std::optional<int64_t> qunId;  // the group the item came from
    std::optional<int64_t> sourceCategory;
    std::optional<int64_t> sourceId;
    std::optional<int64_t> createTime;        // when the favorite was made
    std::optional<int64_t> sourceCreateTime;  // when the item was written
    std::optional<std::string> title;
    std::optional<std::string> authorName;
    std::optional<std::string> authorResId;
    std::optional<std::string> content;
    std::optional<std::string> resId;  // the item's attachment
    std::optional<std::string> mimeType;
    std::optional<std::string> attachmentName;

    // Every field from its key, absent when the key is; an argument that is not a JSON object
    // (null included) changes nothing.
    void parseJsonData(const nlohmann::json& body);
};

}  // namespace quenta
