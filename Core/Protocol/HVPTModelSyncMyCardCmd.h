#pragma once

#include <cstdint>
#include <memory>

#include <nlohmann/json_fwd.hpp>

#include "Core/Model/HVModelMySelfCard.h"

namespace quenta {

// One change of the user's own card in the own-card synchronisation. The own card travels as a
// business card of type 1: fields a business card does not carry do not travel.
struct HVPTModelSyncMyCardCmd {
    int32_t action = 0;       // 0 add, 1 delete, 2 update, 3 (service only) as update
    int64_t clientRecID = 0;  // "clientRecId"
    int64_t serverRecID = 0;  // "serverRecId"
    std::shared_ptr<HVModelMySelfCard> card = std::make_shared<HVModelMySelfCard>();  // "card"

    // The head, then the own card converted to a business card under "card" when there is a card.
    nlohmann::json packJsonData() const;
    // The head; "card" is read as a business card and converted into a new own card that replaces
    // `card`. Without an object under "card" the card becomes null.
    void parseJsonData(const nlohmann::json& body);
};

}  // namespace quenta
