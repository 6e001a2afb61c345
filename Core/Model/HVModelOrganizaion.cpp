/*
 * Reads an organisation from its JSON body and writes a smaller set of fields back. The two
 * directions do not mirror each other: the user id, status, times and information page are only
 * read. The description is written as "description" but read from "descr", so a packed body that
 * is parsed again yields no description.
 */
#include "Core/Model/HVModelOrganizaion.h"

#include "Core/Model/BodyFields.h"
#include "Core/Model/JsonFields.h"
#include "Core/Model/ReceivedName.h"

namespace quenta {

nlohmann::json HVModelOrganizaion::packJsonData() const {
    JsonFields::Json body = JsonFields::Json::object();
    BodyFields::put(body, "id", orgID);
    BodyFields::put(body, "loginName", loginName);
    BodyFields::put(body, "name", name);
    BodyFields::put(body, "contact", contact);
    BodyFields::put(body, "contactWay", contactWay);
    BodyFields::put(body, "email", email);
    BodyFields::put(body, "homepage", homepage);
    BodyFields::put(body, "photoResId", photoResId);
    BodyFields::put(body, "description", description);
    return body;
}

void HVModelOrganizaion::parseJsonData(const nlohmann::json& body) {
    if (!body.is_object()) return;
    // The id comes before the name because the label passed with the name reads it; an
    // organisation without an id is labelled "organisation 0".
    orgID = JsonFields::int64(body, "id");
    userID = JsonFields::int64(body, "userId");
    loginName = JsonFields::text(body, "loginName");
    // Only the name goes through ReceivedName::capped; the other texts are stored as JsonFields
    // returns them.
    name = ReceivedName::capped(JsonFields::text(body, "name"), "the name",
                                [this] { return "organisation " + std::to_string(orgID.value_or(0)); });
    contact = JsonFields::text(body, "contact");
    contactWay = JsonFields::text(body, "contactWay");
    email = JsonFields::text(body, "email");
    homepage = JsonFields::text(body, "homepage");
    photoResId = JsonFields::text(body, "photoResId");
    orgInfoResId = JsonFields::text(body, "orgInfoUrl");
    description = JsonFields::text(body, "descr");
    status = JsonFields::int64(body, "status");
    createTime = JsonFields::int64(body, "createTime");
    modifyTime = JsonFields::int64(body, "modifyTime");
}

}  // namespace quenta
