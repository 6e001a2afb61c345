/*
 * Checks that resetting the ads with an empty list leaves the stored ads alone, while a list with
 * content replaces them completely.
 */
#include <gtest/gtest.h>

#include "Core/Business/HVAdInfoDataManager.h"
#include "tests/Core/Business/BusinessStoreFixture.h"

namespace quenta {
namespace {

using HVAdInfoDataManagerTest = test::BusinessStoreFixture;

TEST_F(HVAdInfoDataManagerTest, AnEmptyListKeepsTheStoredAdsAndAnotherReplacesThem) {
    HVAdInfoDataManager ads;
    auto ad = [](int64_t id) {
        auto result = std::make_shared<HVModelAdInfo>();
        result->adID = id;
        result->title = "ad " + std::to_string(id);
        return result;
    };
    ads.resetAllAds({ad(1), ad(2)});

    ads.resetAllAds({});
    EXPECT_EQ(ads.getAllAds().size(), 2u);

    // One ad in place of two: merging with the stored ads would leave three here.
    ads.resetAllAds({ad(3)});
    const auto stored = ads.getAllAds();
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0]->adID, 3);
}

}  // namespace
}  // namespace quenta
