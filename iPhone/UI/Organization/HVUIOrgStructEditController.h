#pragma once

#include <memory>

#include "Core/Model/HVModelOrganizationStruct.h"
#include "iPhone/UI/Base/StandInViewController.h"

namespace quenta {

// Stand-in for the branch screen: records the branch it was opened with ("orgStruct").
class HVUIOrgStructEditController : public StandInViewController {
public:
    explicit HVUIOrgStructEditController(const std::shared_ptr<HVModelOrganizationStruct>& branch);
};

}  // namespace quenta
