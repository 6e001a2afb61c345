#pragma once

#include <cstdint>
#include <optional>

#include "Core/Protocol/ProtocolFavoriteBase.h"

namespace quenta {

// 11102: removes a favorite. The reply is the state only.
class ProtocolRemoveFavorite : public ProtocolFavoriteBase {
public:
    static constexpr uint32_t kCode = 11102;

    ProtocolRemoveFavorite();

    std::optional<int64_t> favoriteId;

    // {"sessionId", "favoriteId"}, each when set.
    void pack() override;
};

}  // namespace quenta
