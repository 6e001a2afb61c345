#pragma once

#include <memory>

#include <nlohmann/json_fwd.hpp>

#include "Core/Model/HVModelOrganizaion.h"
#include "Core/Model/RecordTypes.h"

namespace quenta {

// An administrator account found by account name, with the organisation it administers.
struct HVModelOrgAdmin {
    Text loginName;
    Text name;
    Text photoResId;
    std::shared_ptr<HVModelOrganizaion> orgEntity;

    // A missing key empties the field; "orgEntity" always gives a new organisation, empty when the
    // key is missing; anything but an object changes nothing.
    void parseJsonData(const nlohmann::json& body);
};

}  // namespace quenta
