#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "Core/Model/HVModelMessageGroup.h"
#include "Core/Model/HVModelMessageGroupMember.h"

namespace quenta::MessageGroupIds {

// The ids of the groups that have one, in order.
inline std::vector<int64_t> ofGroups(const std::vector<std::shared_ptr<HVModelMessageGroup>>& groups) {
    std::vector<int64_t> ids;
    for (const auto& group : groups) {
        if (group && group->msgGroupID) ids.push_back(*group->msgGroupID);
    }
    return ids;
}

// The group ids the members name, which need not be those of the groups they came with.
inline std::vector<int64_t> namedByMembers(const std::vector<std::shared_ptr<HVModelMessageGroupMember>>& members) {
    std::vector<int64_t> ids;
    for (const auto& member : members) {
        if (member && member->groupID()) ids.push_back(*member->groupID());
    }
    return ids;
}

}  // namespace quenta::MessageGroupIds
