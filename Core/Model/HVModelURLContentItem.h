#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "Core/Model/RecordTypes.h"

namespace quenta {

// One item of the preview of a link.
class HVModelURLContentItem {
public:
    Text imageUrl;  // "img"
    Text text;      // "summary"
    Text url;       // "link"
    uint8_t type = 0;                     // 1 audio, 2 video
    Text title;
    uint8_t flag = 0;                     // display flag

    // Every field from its key; `type` and `flag` keep the low 8 bits of their number, 0 when
    // missing. A key that is missing, null or of another JSON type gives an empty field; an argument
    // that is not a JSON object changes nothing.
    void parseJsonData(const nlohmann::json& body);
};

}  // namespace quenta
