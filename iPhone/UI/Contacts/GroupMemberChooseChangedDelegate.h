#pragma once

#include <memory>

#include "Core/Model/HVModelUniversalContacter.h"

namespace quenta {

// Told by the group-member chooser about every member chosen (added) or unchosen.
class GroupMemberChooseChangedDelegate {
public:
    virtual ~GroupMemberChooseChangedDelegate() = default;
    virtual void onGroupMemberChooseChanged(const std::shared_ptr<HVModelUniversalContacter>& member, bool add) = 0;
};

}  // namespace quenta
