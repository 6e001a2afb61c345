#pragma once

#include <memory>

#include "Core/Model/HVModelOrganizationMember.h"
#include "iPhone/UI/Base/StandInViewController.h"

namespace quenta {

// Stand-in for an organisation member's card: records the member's mobile ("member") and whether
// it may be edited ("isEditable").
class HVUIOrgMemberDetailInfoController : public StandInViewController {
public:
    HVUIOrgMemberDetailInfoController();

    void setMember(const std::shared_ptr<HVModelOrganizationMember>& member);
    void setIsEditable(bool editable) { record("isEditable", editable ? "YES" : "NO"); }
};

}  // namespace quenta
