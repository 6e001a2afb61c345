#pragma once

#include "Core/Protocol/ProtocolQueryPreFavorite.h"

namespace quenta {

// 11104: the page of favorites newer than a known one (the newest shown; 0 when none); otherwise
// as 11103.
class ProtocolQueryNewFavorite : public ProtocolQueryPreFavorite {
public:
    static constexpr uint32_t kCode = 11104;

    ProtocolQueryNewFavorite() : ProtocolQueryPreFavorite(kCode) {}
};

}  // namespace quenta
