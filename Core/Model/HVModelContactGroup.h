#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "Core/Model/HVModelContact.h"
#include "Core/Model/RecordTypes.h"

namespace quenta {

// A named group of contacts.
struct HVModelContactGroup {
    Number groupID;
    Number abGroupID;  // the group in the phone's address book
    Text name;
    Number serverID;
    Number mark;
    Number userID;
    std::vector<std::shared_ptr<HVModelContact>> contactList;
    std::vector<int64_t> contactAbIdList;
    std::vector<int64_t> contactServerIdList;
};

}  // namespace quenta
