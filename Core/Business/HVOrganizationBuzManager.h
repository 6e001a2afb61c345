#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Core/Business/HVOrganizationChildWindow.h"
#include "Core/Business/HVOrganizationSearchWindow.h"
#include "Core/DB/DAO-NEW/HVOrganizationDatabase.h"

namespace quenta {

// The one entry through which everything outside the organisation store reads the directory: each
// operation forwards to a new data-access object on the organisation file's current queue, but
// the children of a node by index and the search hits by row, which come through process-wide
// windows (branches, member entries, search hits).
// Safe from any thread.
class HVOrganizationBuzManager {
public:
    static HVOrganizationDatabase database();
    static const std::shared_ptr<HVOrganizationChildWindow>& getBranchCache();
    static const std::shared_ptr<HVOrganizationChildWindow>& getMemberCache();
    static const std::shared_ptr<HVOrganizationSearchWindow>& getSearchCache();
    // Empties the three windows without reading: the next read of each counts its node or search
    // in the file current then. The process-state reset does the same.
    static void resetCache();

    static std::shared_ptr<HVModelOrgAdmin> getOrgAdminByLoginName(const std::string& loginName);
    static std::shared_ptr<HVModelOrganizaion> getOrganizaionByID(const Number& orgId);
    static std::shared_ptr<HVModelOrganizationStruct> getOrganizationStructByID(const Number& structId);
    static std::shared_ptr<HVModelOrganizationStruct> getOrganizationStructRowByID(const Number& structId);
    static std::shared_ptr<HVModelOrganizationMember> getOrganizationMemberByID(const Number& memberId);
    static std::shared_ptr<HVModelOrganizationMember> getOrganizationMemberByMobile(const std::string& mobile);
    static HVOrganizationDatabase::Structs getOrganizationStructListByMemberID(const Number& memberId);
    static std::shared_ptr<HVModelOrganizationStruct> getHomeBranch();
    static std::shared_ptr<HVModelOrganizationStruct> getHomeBranch(const Number& orgId);
    // Direct children only, counted by the window of that kind (once per node it is keyed to), so
    // that opening a node counts each kind once.
    static uint32_t numberOfBranchsInNode(const Number& node);
    static uint32_t numberOfMembersInNode(const Number& node);
    static std::shared_ptr<HVModelOrganizationStruct> branchAtIndex(uint32_t index, const Number& node);
    static std::shared_ptr<HVModelOrganizationStruct> memberAtIndex(uint32_t index, const Number& node);
    static uint32_t numberOfMembersForSearchKey(const std::string& key, const Number& orgId, const Number& node);
    static std::shared_ptr<HVModelOrganizationMember> memberForSearchAtRow(uint32_t row, const std::string& key,
                                                                           const Number& orgId, const Number& node);
    // Keeps a copy of the member among the kept members (add) or lets the kept copy of its mobile
    // go: at once for the two reads below, the write queued with the screens' writes
    // (ScreenWrites). A write the file refuses is undone in the reads and `refused` runs on the
    // main loop, for the screen to show what is kept again (the store names the refusal).
    static void keep(const std::shared_ptr<HVModelOrganizationMember>& member, bool add, std::function<void()> refused);
    static bool isMemberKeeped(const std::string& mobile);
    static HVOrganizationDatabase::Members getAllKeepedMembers();
    static std::shared_ptr<HVModelOrganizationStruct> getParentStruct(const Number& memberId);
    static Text getParentPath(const Number& memberId);
};

}  // namespace quenta
