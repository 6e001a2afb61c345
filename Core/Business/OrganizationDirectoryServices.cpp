/*
 * Forwards the directory operations of the business services to the organisation managers that
 * carry them out. The object has no state of its own; what lasts between calls is held by those
 * managers. The store and the cache are reset by separate calls, so keeping their order is up to
 * the caller.
 */
#include "Core/Business/OrganizationDirectoryServices.h"

#include "Core/Business/HVOrganizaionManager.h"
#include "Core/Business/HVOrganizationBuzManager.h"
#include "Core/Business/HVOrganizationRequest.h"
#include "Core/Business/HVOrganizationStartup.h"
#include "Core/Model/HVModelOrganizationStruct.h"

namespace quenta {

void OrganizationDirectoryServices::syncMyOrganizationAndMemberPhotos(std::weak_ptr<DispatchQueue> stepQueue) {
    // The queue is passed on as a weak pointer, so this call does not keep it alive.
    HVOrganizationStartup::getInstance()->syncMyOrganizationAndMemberPhotos(std::move(stepQueue));
}

void OrganizationDirectoryServices::openStore() { HVOrganizaionManager::openInBackground(); }

void OrganizationDirectoryServices::connectionLost() { HVOrganizaionManager::connectionLost(); }

void OrganizationDirectoryServices::resetOrganizationStore() { HVOrganizaionManager::reset(); }

void OrganizationDirectoryServices::resetOrganizationCache() { HVOrganizationBuzManager::resetCache(); }

std::shared_ptr<HVModelOrganizationMember> OrganizationDirectoryServices::getOrganizationMemberByMobile(
        const std::string& mobile) {
    return HVOrganizationBuzManager::getOrganizationMemberByMobile(mobile);
}

std::shared_ptr<HVModelOrgAdmin> OrganizationDirectoryServices::getOrgAdminByLoginName(const std::string& loginName) {
    return HVOrganizationBuzManager::getOrgAdminByLoginName(loginName);
}

void OrganizationDirectoryServices::queryOrgEntityByOrgLoginName(const std::vector<std::string>& loginNames) {
    // The request is let go here when the call returns; work that outlasts the call has to hold it
    // itself.
    std::make_shared<HVOrganizationRequest>()->QueryOrgEntityByOrgLoginName(loginNames);
}

std::optional<int64_t> OrganizationDirectoryServices::homeBranchOrgId() {
    // No home branch and a home branch without an id both give nullopt.
    const auto home = HVOrganizationBuzManager::getHomeBranch();
    return home ? home->orgID : std::nullopt;
}

void OrganizationDirectoryServices::updateMemberPhotoResId(const std::string& mobile, const std::string& photoResId) {
    HVOrganizaionManager::getInstance()->updateMemberPhotoResId(mobile, photoResId);
}

}  // namespace quenta
