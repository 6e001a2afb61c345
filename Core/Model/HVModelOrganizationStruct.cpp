/*
 * Turns an organisation tree node into a JSON body and back, and answers the icon controls for it.
 * The parsed and packed fields are the node's own record. The icon photo and tag come from the
 * attached orgMember, which parsing leaves untouched.
 */
#include "Core/Model/HVModelOrganizationStruct.h"

#include "Core/Model/BodyFields.h"
#include "Core/Model/JsonFields.h"
#include "Core/Model/ReceivedName.h"

namespace quenta {

std::shared_ptr<HVModelOrganizationStruct> HVModelOrganizationStruct::copy() const {
    // The copy constructor takes the tree state along too, so a copy of a selected node is
    // selected.
    return std::make_shared<HVModelOrganizationStruct>(*this);
}

// Since the code is left out, parsing this output into a node empties that node's code.
nlohmann::json HVModelOrganizationStruct::packJsonData() const {
    JsonFields::Json body = JsonFields::Json::object();
    BodyFields::put(body, "id", structID);
    BodyFields::put(body, "orgId", orgID);
    BodyFields::put(body, "name", name);
    BodyFields::put(body, "parentId", parentID);
    BodyFields::put(body, "status", status);
    BodyFields::put(body, "type", type);
    BodyFields::put(body, "orgMemberId", orgMemberID);
    BodyFields::put(body, "createTime", createTime);
    BodyFields::put(body, "modifyTime", modifyTime);
    BodyFields::put(body, "seq", seq);
    return body;
}

void HVModelOrganizationStruct::parseJsonData(const nlohmann::json& body) {
    if (!body.is_object()) return;
    // Must come before the name, whose label callback reads structID; without an id the label is
    // "directory branch 0".
    structID = JsonFields::int64(body, "id");
    orgID = JsonFields::int64(body, "orgId");
    name = ReceivedName::capped(JsonFields::text(body, "name"), "the name",
                                [this] { return "directory branch " + std::to_string(structID.value_or(0)); });
    parentID = JsonFields::int64(body, "parentId");
    code = JsonFields::text(body, "code");
    status = JsonFields::int64(body, "status");
    type = JsonFields::int64(body, "type");
    orgMemberID = JsonFields::int64(body, "orgMemberId");
    createTime = JsonFields::int64(body, "createTime");
    modifyTime = JsonFields::int64(body, "modifyTime");
    seq = JsonFields::int64(body, "seq");
}

Text HVModelOrganizationStruct::iconResId() const {
    return orgMember ? orgMember->photoResId() : Text{};
}

Text HVModelOrganizationStruct::iconTag() const {
    return orgMember ? orgMember->position() : Text{};
}

}  // namespace quenta
