#include "iPhone/UI/Organization/HVUIModifyOrgMemberController.h"

namespace quenta {

HVUIModifyOrgMemberController::HVUIModifyOrgMemberController(const std::shared_ptr<HVModelOrganizationMember>& member)
    : StandInViewController("编辑成员") {
    record("member", member ? member->mobile().value_or("") : "");
}

void HVUIModifyOrgMemberController::setOrgStruct(const std::shared_ptr<HVModelOrganizationStruct>& entry) {
    record("orgStruct", entry && entry->structID ? std::to_string(*entry->structID) : "");
}

}  // namespace quenta
