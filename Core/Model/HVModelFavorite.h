#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "Core/Model/RecordTypes.h"

namespace quenta {

// One message or post the user archived, with a copy of its author, text and attachment.
class HVModelFavorite {
public:
    Number favID;  // "id"
    Number qunId;  // the group the item came from
    Number sourceCategory;
    Number sourceId;
    Number createTime;        // when the favorite was made
    Number sourceCreateTime;  // when the item was written
    Text title;
    Text authorName;
    Text authorResId;
    Text content;
    Text resId;  // the item's attachment
    Text mimeType;
    Text attachmentName;

    // Every field from its key, absent when the key is; an argument that is not a JSON object
    // (null included) changes nothing.
    void parseJsonData(const nlohmann::json& body);
};

}  // namespace quenta
