#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "Core/Model/HVModelFavorite.h"
#include "Core/Protocol/ProtocolFavoriteBase.h"

namespace quenta {

// 11103: the page of favorites older than a known one.
class ProtocolQueryPreFavorite : public ProtocolFavoriteBase {
public:
    static constexpr uint32_t kCode = 11103;

    ProtocolQueryPreFavorite();

    std::optional<int64_t> favoriteId;  // the oldest shown; 0 for the first page
    std::optional<int64_t> count;       // page size
    // Reply, read only when the state code is 0 ("favorites").
    std::optional<std::vector<std::shared_ptr<HVModelFavorite>>> arrResult;

    // {"sessionId", "favoriteId", "count"}, each when set.
    void pack() override;
    void parseBody(const nlohmann::json* body) override;

protected:
    explicit ProtocolQueryPreFavorite(uint32_t code);
};

}  // namespace quenta
