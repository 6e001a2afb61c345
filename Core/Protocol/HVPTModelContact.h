#pragma once

#include <cstdint>
#include <memory>

#include <nlohmann/json_fwd.hpp>

#include "Core/Model/RecordTypes.h"
#include "Core/Protocol/HVPTModelCard.h"

namespace quenta {

// A contact as the service keeps it, with its active and inactive cards.
struct HVPTModelContact {
    int64_t ID = 0;      // "id"
    int64_t userID = 0;  // "userId"
    std::shared_ptr<HVPTModelCard> activeCard = std::make_shared<HVPTModelCard>();
    std::shared_ptr<HVPTModelCard> inactiveCard = std::make_shared<HVPTModelCard>();
    int64_t selfCardID = 0;    // "selfCardId"
    int64_t exchangeTime = 0;  // read, never written
    int32_t status = 0;

    // The numbers (but "exchangeTime") and each card that is set.
    nlohmann::json packJsonData() const;
    // Every key; a missing key (or a body that is not an object) clears its field.
    void parseJsonData(const nlohmann::json& body);
};

}  // namespace quenta
