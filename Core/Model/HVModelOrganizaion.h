#pragma once

#include <nlohmann/json_fwd.hpp>

#include "Core/Model/RecordTypes.h"

namespace quenta {

// One organisation of the directory.
struct HVModelOrganizaion {
    Number orgID;
    Number userID;
    Text loginName;
    Text name;
    Text contact;
    Text contactWay;
    Text email;
    Text homepage;
    Text photoResId;
    Text orgInfoResId;
    Text description;
    Number status;
    Number createTime;
    Number modifyTime;

    // Writes the set fields of "id", "loginName", "name", "contact", "contactWay", "email",
    // "homepage", "photoResId" and "description".
    nlohmann::json packJsonData() const;
    // Every field from its key (the description from "descr", the information page from
    // "orgInfoUrl"); a missing key empties the field; anything but an object changes nothing.
    void parseJsonData(const nlohmann::json& body);
};

}  // namespace quenta
