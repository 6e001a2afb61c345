#pragma once

#include <cstdint>

#include <nlohmann/json_fwd.hpp>

#include "Core/Model/RecordTypes.h"

namespace quenta {

// A reference to a card's photo; photo type -1 is the card holder's own head photo.
struct HVPTModelPhotoInfo {
    int64_t cardID = 0;     // "cardId"
    int32_t photoType = 0;  // -1: the head photo
    Text resID;             // "resourceId"

    // "cardId", "photoType" and, when set, "resourceId".
    nlohmann::json packJsonData() const;
    // Every key; a missing key (or a body that is not an object) clears its field.
    void parseJsonData(const nlohmann::json& body);
};

}  // namespace quenta
