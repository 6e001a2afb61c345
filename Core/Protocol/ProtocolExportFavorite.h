#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "Core/Protocol/ProtocolFavoriteBase.h"

namespace quenta {

// 11105: exports chosen favorites.
class ProtocolExportFavorite : public ProtocolFavoriteBase {
public:
    static constexpr uint32_t kCode = 11105;

    ProtocolExportFavorite();

    std::optional<std::vector<int64_t>> arrID;  // "favoriteIds"
    std::optional<std::string> title;
    // Reply, read only when the state code is 0: a link to the export.
    std::optional<std::string> url;

    // {"sessionId", "title", "favoriteIds"}, each when set.
    void pack() override;
    void parseBody(const nlohmann::json* body) override;
};

}  // namespace quenta
