#include "iPhone/UI/Organization/HVUIOrgStructEditController.h"

namespace quenta {

HVUIOrgStructEditController::HVUIOrgStructEditController(const std::shared_ptr<HVModelOrganizationStruct>& branch)
    : StandInViewController("部门") {
    record("orgStruct", branch && branch->structID ? std::to_string(*branch->structID) : "");
}

}  // namespace quenta
