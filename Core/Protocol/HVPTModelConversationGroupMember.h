#pragma once

#include <nlohmann/json_fwd.hpp>

#include "Core/Model/RecordTypes.h"

namespace quenta {

// A member of a group conversation as the wire carries it.
struct HVPTModelConversationGroupMember {
    Text loginName;
    Text name;
    Text sign;
    Text photoResID;  // "photoResId"
    Number regType;   // "registered"
    Number status;
    Number forbidSmsDown;
    Number sequence;
    Text title;
    Text company;
    Text position;
    Text telephone;
    Text fax;
    Text address;
    Text email;
    Text roleCode;

    // Each value that is set.
    nlohmann::json packJsonData() const;
    // Every key; a missing key (or a body that is not an object) clears its field. The numbers are read
    // only from JSON numbers.
    void parseJsonData(const nlohmann::json& body);
};

}  // namespace quenta
