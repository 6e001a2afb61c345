#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "Core/Model/RecordTypes.h"

namespace quenta {

// One file among the user's own documents on the service or shared in a conversation.
class HVModelDocument {
public:
    Number documentID = 0;  // "id"
    Text creatorLoginName = std::string();
    Text documentName = std::string();
    Text showSize = std::string();  // size as display text
    Text mimeType = std::string();
    Text resourceId = std::string();  // the file's content
    Number modifyTime = 0;
    Number createTime = 0;

    // Every key whose field is set.
    nlohmann::json packJsonData() const;
    // Every field from its key, absent when the key is; an argument that is not a JSON object
    // (null included) changes nothing.
    void parseJsonData(const nlohmann::json& body);
};

}  // namespace quenta
