#pragma once

#include <memory>

#include <nlohmann/json_fwd.hpp>

#include "Core/Model/HVModelOrganizationMember.h"
#include "Core/Model/IconInfo.h"
#include "Core/Model/RecordTypes.h"

namespace quenta {

// One node of an organisation tree: a department (type 0) or the place of a member in it (type 1).
struct HVModelOrganizationStruct : IconInfo {
    static constexpr int64_t kIconType = 13;  // drawn rounded by the icon controls

    Number structID;
    Number orgID;
    Text name;
    Number parentID;
    Text code;  // position in the tree, rewritten by the organisation store
    Number status;
    Number type;
    Number orgMemberID;
    Number createTime;
    Number modifyTime;
    Number seq;
    // Kept by the tree and the choosers, never in JSON.
    Number unfold;
    Number selected;
    Number level;
    Number memberCount;
    std::shared_ptr<HVModelOrganizationMember> orgMember;
    Text path;

    // A copy that shares `orgMember`.
    std::shared_ptr<HVModelOrganizationStruct> copy() const;

    // The set fields of "id", "orgId", "name", "parentId", "status", "type", "orgMemberId",
    // "createTime", "modifyTime" and "seq" ("code" is not written).
    nlohmann::json packJsonData() const;
    // Those keys and "code"; a missing key empties the field; anything but an object changes nothing.
    void parseJsonData(const nlohmann::json& body);

    // The member's photo and position, the node's name, the rounded image kind.
    Text iconResId() const override;
    Text iconName() const override { return name; }
    int64_t iconType() const override { return kIconType; }
    bool hasIconTag() const override { return true; }
    Text iconTag() const override;
};

}  // namespace quenta
