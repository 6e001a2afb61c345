#include "iPhone/UI/Organization/HVUIOrgMemberDetailInfoController.h"

namespace quenta {

HVUIOrgMemberDetailInfoController::HVUIOrgMemberDetailInfoController() : StandInViewController("详细资料") {}

void HVUIOrgMemberDetailInfoController::setMember(const std::shared_ptr<HVModelOrganizationMember>& member) {
    record("member", member ? member->value().value_or("") : "");
}

}  // namespace quenta
