#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "Core/Model/RecordTypes.h"

namespace quenta {

// A contact group, the payload of the contact-group synchronisation command.
struct HVPTModelGroup {
    int64_t ID = 0;      // "id"
    int64_t userID = 0;  // "userId"
    Text name;
    int32_t status = 0;
    std::optional<std::vector<int64_t>> contactIDsArray = std::vector<int64_t>();  // "contactIds"

    // The numbers, and "name" and "contactIds" when set.
    nlohmann::json packJsonData() const;
    // Every key; a missing key (or a body that is not an object) clears its field. Elements of
    // "contactIds" that are not integers are skipped.
    void parseJsonData(const nlohmann::json& body);
};

}  // namespace quenta
