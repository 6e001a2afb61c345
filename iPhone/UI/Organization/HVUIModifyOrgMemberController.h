#pragma once

#include <memory>

#include "Core/Model/HVModelOrganizationMember.h"
#include "Core/Model/HVModelOrganizationStruct.h"
#include "iPhone/UI/Base/StandInViewController.h"

namespace quenta {

// Stand-in for the organisation member form: records the member's mobile ("member") and the tree
// entry it was opened from ("orgStruct").
class HVUIModifyOrgMemberController : public StandInViewController {
public:
    explicit HVUIModifyOrgMemberController(const std::shared_ptr<HVModelOrganizationMember>& member);
    void setOrgStruct(const std::shared_ptr<HVModelOrganizationStruct>& entry);
};

}  // namespace quenta
