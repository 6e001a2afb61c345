/*
 * Reads the stored advertisements directly and writes a new list through a transaction.
 */
#include "Core/Business/HVAdInfoDataManager.h"

#include "Core/Business/HVBuzTransaction.h"
#include "Core/DB/DAO-NEW/HVDatabaseManager.h"

namespace quenta {

namespace {
HVAdInfoDatabase adInfoStore() { return HVDatabaseManager::getInstance()->getAdInfoDatabase(); }
}  // namespace

HVAdInfoDataManager::Ads HVAdInfoDataManager::getAllAds() const { return adInfoStore().getAllAds(); }

void HVAdInfoDataManager::resetAllAds(const Ads& ads) const {
    // Returns before a transaction is opened, so an empty answer cannot clear what is stored.
    if (ads.empty()) return;
    HVBuzTransaction::run([&] { adInfoStore().insertAds(ads); });
}

}  // namespace quenta
