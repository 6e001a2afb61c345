/*
 * Fills an administrator account and its nested organisation from one JSON body.
 */
#include "Core/Model/HVModelOrgAdmin.h"

#include "Core/Model/JsonFields.h"
#include "Core/Model/ReceivedName.h"

namespace quenta {

void HVModelOrgAdmin::parseJsonData(const nlohmann::json& body) {
    if (!body.is_object()) return;
    loginName = JsonFields::text(body, "loginName");
    name = ReceivedName::capped(JsonFields::text(body, "name"), "the name",
                                [this] { return "organisation account " + loginName.value_or("?"); });
    photoResId = JsonFields::text(body, "photoResId");
    // A fresh object is made instead of reusing the old one, so whoever still holds the earlier
    // organisation keeps its data unchanged.
    orgEntity = std::make_shared<HVModelOrganizaion>();
    if (const JsonFields::Json* entity = JsonFields::member(body, "orgEntity")) orgEntity->parseJsonData(*entity);
}

}  // namespace quenta
