/*
 * Declares the directory interface's implementation that hands its calls to the organisation
 * managers. It overrides every operation of the base, so none of the empty defaults is left. Keep
 * `override` on each: without it, a changed signature in the base would quietly bring the default
 * back.
 */
#pragma once

#include "Core/Business/LaterServices.h"

namespace quenta {

// The directory's work for the business services: the organisation managers' own operations.
class OrganizationDirectoryServices : public DirectoryServices {
public:
    void syncMyOrganizationAndMemberPhotos(std::weak_ptr<DispatchQueue> stepQueue) override;
    void openStore() override;
    void connectionLost() override;
    void resetOrganizationStore() override;
    void resetOrganizationCache() override;
    std::shared_ptr<HVModelOrganizationMember> getOrganizationMemberByMobile(const std::string& mobile) override;
    std::shared_ptr<HVModelOrgAdmin> getOrgAdminByLoginName(const std::string& loginName) override;
    void queryOrgEntityByOrgLoginName(const std::vector<std::string>& loginNames) override;
    std::optional<int64_t> homeBranchOrgId() override;
    void updateMemberPhotoResId(const std::string& mobile, const std::string& photoResId) override;
};

}  // namespace quenta
