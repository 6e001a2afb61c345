#include "Core/Model/HVModelOrganizaion.h"

#include "Core/Model/JsonFields.h"

namespace quenta {

nlohmann::json HVModelOrganizaion::packJsonData() const {
    using JsonFields::putIfPresent;
    JsonFields::Json body = JsonFields::Json::object();
    putIfPresent(body, "id", orgID);
    putIfPresent(body, "loginName", loginName);
    putIfPresent(body, "name", name);
    putIfPresent(body, "contact", contact);
    putIfPresent(body, "contactWay", contactWay);
    putIfPresent(body, "email", email);
    putIfPresent(body, "homepage", homepage);
    putIfPresent(body, "photoResId", photoResId);
    putIfPresent(body, "description", description);
    return body;
}

void HVModelOrganizaion::parseJsonData(const nlohmann::json& body) {
    if (!body.is_object()) return;
    orgID = JsonFields::int64(body, "id");
    userID = JsonFields::int64(body, "userId");
    loginName = JsonFields::text(body, "loginName");
    name = JsonFields::text(body, "name");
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
