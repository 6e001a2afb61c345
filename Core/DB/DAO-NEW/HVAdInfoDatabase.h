#pragma once

#include <memory>
#include <vector>

#include "Core/DB/DAO-NEW/HVDataBase.h"
#include "Core/Model/HVModelAdInfo.h"

namespace quenta {

// The advertisement items of table ad_info, replaced as a set. A failed write throws
// NamedException("HVAdInfoDatabase exception").
class HVAdInfoDatabase : public HVDataBase {
public:
    using AdList = std::vector<std::shared_ptr<HVModelAdInfo>>;

    using HVDataBase::HVDataBase;

    static std::shared_ptr<HVModelAdInfo> getAdsByResultSet(const SQLiteResultSet& rows);

    // Every stored ad that has an id.
    AdList getAllAds() const;
    // Replaces the stored ads by the list, as one unit: a failure leaves the stored ads as they
    // were. An empty list keeps the stored ads.
    void insertAds(const AdList& ads) const;
};

}  // namespace quenta
