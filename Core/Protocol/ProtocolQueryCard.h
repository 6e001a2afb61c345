#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "Core/Model/HVModelContactCard.h"
#include "Core/Model/RecordTypes.h"
#include "Core/Network/ProtocolBaseEx.h"

namespace quenta {

// Fetches the business card of a user by mobile number.
class ProtocolQueryCard : public ProtocolBaseEx {
public:
    static constexpr uint32_t kCode = 2109;

    ProtocolQueryCard();

    const Text& mobile() const { return mobile_; }  // the empty text until set
    void setMobile(Text value) { mobile_ = std::move(value); }
    // Of a successful reply; null when it has none
    const std::shared_ptr<HVModelContactCard>& card() const { return card_; }
    void setCard(std::shared_ptr<HVModelContactCard> value) { card_ = std::move(value); }

    // {"sessionId", "mobile"}, each when set.
    void pack() override;
    // The status; only on success a new card from the object under "card".
    void parseBody(const nlohmann::json* body) override;

private:
    Text mobile_ = std::string();
    std::shared_ptr<HVModelContactCard> card_;
};

}  // namespace quenta
