/*
 * Holds what a nearby card exchange sends: the user's own card, a range, a location and a name.
 * Callers fill these through the setters before pack(), which reads them as they stand at that
 * moment. The numbers start at 0 and are sent regardless, while the texts may stay absent.
 */
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "Core/Model/RecordTypes.h"
#include "Core/Protocol/ProtocolSessionBase.h"

namespace quenta {

// Exchanges business cards with people nearby.
class ProtocolExchangeByLocation : public ProtocolSessionBase {
public:
    static constexpr uint32_t kCode = 2107;

    ProtocolExchangeByLocation();

    int64_t selfCardID() const { return selfCardID_; }  // "selfCardId"
    void setSelfCardID(int64_t value) { selfCardID_ = value; }
    uint32_t range() const { return range_; }
    void setRange(uint32_t value) { range_ = value; }
    const Text& location() const { return location_; }
    void setLocation(Text value) { location_ = std::move(value); }
    const Text& name() const { return name_; }
    void setName(Text value) { name_ = std::move(value); }

    // {"sessionId", "selfCardId", "range", "location", "name"}; the texts when set.
    void pack() override;

private:
    int64_t selfCardID_ = 0;
    uint32_t range_ = 0;
    Text location_;
    Text name_;
};

}  // namespace quenta
