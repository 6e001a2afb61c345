#pragma once

#include <gtest/gtest.h>

#include "Core/Business/HVOrganizaionManager.h"
#include "Core/Protocol/ProtocolBatchCreateOrgMember.h"
#include "Core/Protocol/ProtocolCreateOrModifyOrgMember.h"
#include "Core/Protocol/ProtocolCreateOrgStruct.h"
#include "Core/Protocol/ProtocolDeleteStruct.h"
#include "Core/Protocol/ProtocolVerifyMyOrgPermission.h"
#include "Platform/UIKit/UIAlertView.h"
#include "Platform/UIKit/UIBarButtonItem.h"
#include "iPhone/UI/Organization/HVUIModifyOrgMemberController.h"
#include "iPhone/UI/Organization/HVUIOrgBaseInfoController.h"
#include "iPhone/UI/Organization/HVUIOrgManagementController.h"
#include "iPhone/UI/Organization/HVUIOrgSettingsController.h"
#include "iPhone/UI/Organization/HVUIOrgStructEditController.h"
#include "iPhone/UI/Organization/HVUIOrgStructEditDetailController.h"
#include "tests/Core/Business/OrganisationFile.h"
#include "tests/Core/Business/OrganisationRequestFixture.h"
#include "tests/iPhone/UI/Organization/OrgAdministrationFixture.h"

// The fixture of the OrgStructureAdministration cases, shared by the cases beside it and by those in
// tests/iPhone/UI/Frame/Organization that open other areas' screens. Main thread only.
namespace quenta::test {

using namespace std::chrono_literals;
using Ids = std::vector<int64_t>;

// An administrator of the generated organisation with its branches at hand.
class StructureTest : public OrgAdministrationFixture {
protected:
    StructureTest() { administer(); }

    static std::shared_ptr<HVModelOrganizationStruct> branch(int64_t id) {
        return HVOrganizaionManager::getInstance()->getOrganizationStructByID(id);
    }
    static int64_t rootId() { return OrganisationFile::integer("select struct_id from organizationTree where parent_id = 0"); }
    // A branch one level below the root that has a branch below it, and that branch.
    static std::pair<int64_t, int64_t> branchWithChild() {
        const int64_t child = OrganisationFile::integer(
                "select c.struct_id from organizationTree c join organizationTree p on c.parent_id = p.struct_id "
                "where c.type = 0 and p.level = 1 order by c.code limit 1");
        return {OrganisationFile::integer("select parent_id from organizationTree where struct_id = " + std::to_string(child)), child};
    }
    std::shared_ptr<HVUIOrgManagementController> openManagement() {
        auto management = std::make_shared<HVUIOrgManagementController>();
        management->setOrgId(kOrg);
        push(management);
        return management;
    }
    std::shared_ptr<HVUIOrgStructEditController> openBranch(int64_t id) {
        auto screen = std::make_shared<HVUIOrgStructEditController>(branch(id));
        push(screen);
        return screen;
    }
    std::shared_ptr<HVUIModifyOrgMemberController> memberForm() const {
        return std::dynamic_pointer_cast<HVUIModifyOrgMemberController>(top());
    }
    // Confirms the picker's branch and lets its slide end.
    void confirmPicker(OrgBranchPicker& picker) {
        picker.confirm();
        settle();
    }

    service::CommandHandler directoryImport = service.handlerOf(ProtocolBatchCreateOrgMember::kCode);
};

}  // namespace quenta::test
