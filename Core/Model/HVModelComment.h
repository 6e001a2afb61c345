#pragma once

#include <nlohmann/json_fwd.hpp>

#include "Core/Model/RecordTypes.h"

namespace quenta {

// A comment on an item: a post of the group microblog (source category 6) or a message.
struct HVModelComment {
    Number commentID;
    Text loginName;
    Text userId;
    Text content;
    Number createTime;
    Number sourceCategory;
    Number sourceId;  // the commented message's server identifier

    // A missing key empties the field; anything but an object changes nothing.
    void parseJsonData(const nlohmann::json& body);
};

}  // namespace quenta
