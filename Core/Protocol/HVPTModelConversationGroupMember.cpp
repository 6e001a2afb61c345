/*
 * Converts a group member to and from a flat JSON object in which unset values have no key. Its
 * numbers are optional, unlike the plain integers of the group that holds it, so absence survives
 * a round trip. Parsing replaces the whole member and does not merge.
 */
#include "Core/Protocol/HVPTModelConversationGroupMember.h"

#include "Core/Model/BodyFields.h"
#include "Core/Protocol/WireFields.h"

namespace quenta {

nlohmann::json HVPTModelConversationGroupMember::packJsonData() const {
    // Starting from an explicit object means a member with nothing set packs as {} and not as
    // null, which a default json value would be.
    nlohmann::json body = nlohmann::json::object();
    BodyFields::put(body, "loginName", loginName);
    BodyFields::put(body, "name", name);
    BodyFields::put(body, "sign", sign);
    BodyFields::put(body, "photoResId", photoResID);
    BodyFields::put(body, "registered", regType);
    BodyFields::put(body, "status", status);
    BodyFields::put(body, "forbidSmsDown", forbidSmsDown);
    BodyFields::put(body, "sequence", sequence);
    BodyFields::put(body, "title", title);
    BodyFields::put(body, "company", company);
    BodyFields::put(body, "position", position);
    BodyFields::put(body, "telephone", telephone);
    BodyFields::put(body, "fax", fax);
    BodyFields::put(body, "address", address);
    BodyFields::put(body, "email", email);
    BodyFields::put(body, "roleCode", roleCode);
    return body;
}

// A partial body is not an update: one holding just "name" sets the name and clears the login
// name, role and other fields.
void HVPTModelConversationGroupMember::parseJsonData(const nlohmann::json& body) {
    loginName = WireFields::text(body, "loginName");
    name = WireFields::text(body, "name");
    sign = WireFields::text(body, "sign");
    photoResID = WireFields::text(body, "photoResId");
    // number keeps a missing key apart from 0: a body with "status" 0 leaves status set to 0 and
    // it is packed again, while a body without it leaves status unset and the key is omitted.
    regType = WireFields::number(body, "registered");
    status = WireFields::number(body, "status");
    forbidSmsDown = WireFields::number(body, "forbidSmsDown");
    sequence = WireFields::number(body, "sequence");
    title = WireFields::text(body, "title");
    company = WireFields::text(body, "company");
    position = WireFields::text(body, "position");
    telephone = WireFields::text(body, "telephone");
    fax = WireFields::text(body, "fax");
    address = WireFields::text(body, "address");
    email = WireFields::text(body, "email");
    roleCode = WireFields::text(body, "roleCode");
}

}  // namespace quenta
