/*
 * Turns the directory store's selection marks into the chooser's counts and records; nothing is
 * kept here, so each call asks the shared manager again.
 */
#include "iPhone/UI/Shared/HVOrganizationSelection.h"

#include "Core/Business/HVOrganizaionManager.h"

namespace quenta::HVOrganizationSelection {

int32_t selectContacterCount() {
    return static_cast<int32_t>(HVOrganizaionManager::getInstance()->numOfSelectMembers());
}

std::vector<std::shared_ptr<HVModelUniversalContacter>> selectContacters() {
    std::vector<std::shared_ptr<HVModelUniversalContacter>> records;
    for (const auto& member : HVOrganizaionManager::getInstance()->getAllSelectMembers()) {
        // Members without a mobile number are skipped, so the list can be shorter than either
        // count.
        if (member && !member->mobile().value_or("").empty())
            records.push_back(HVModelUniversalContacter::initWithOrganizationMember(member));
    }
    return records;
}

uint32_t distinctSelectedMembers() { return HVOrganizaionManager::getInstance()->numOfDistinctSelectMembers(); }

}  // namespace quenta::HVOrganizationSelection
