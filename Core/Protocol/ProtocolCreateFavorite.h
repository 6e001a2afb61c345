#pragma once

#include <cstdint>
#include <optional>

#include "Core/Protocol/ProtocolFavoriteBase.h"

namespace quenta {

// 11101: keeps an item (a message: category 0 and its server identifier) among the favorites.
// The reply is the state only.
class ProtocolCreateFavorite : public ProtocolFavoriteBase {
public:
    static constexpr uint32_t kCode = 11101;

    ProtocolCreateFavorite();

    std::optional<int64_t> sourceId;
    std::optional<int64_t> sourceCategory;

    // {"sessionId", "sourceId", "sourceCategory"}, each when set.
    void pack() override;
};

}  // namespace quenta
