#pragma once

#include "Core/DB/DAO-NEW/HVAdInfoDatabase.h"

namespace quenta {

// The advertisements as the business services read and replace them.
class HVAdInfoDataManager {
public:
    using Ads = HVAdInfoDatabase::AdList;

    Ads getAllAds() const;
    // Replaces the stored ads by the list in one transaction; an empty list keeps them.
    void resetAllAds(const Ads& ads) const;
};

}  // namespace quenta
