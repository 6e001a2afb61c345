/*
 * Converts the description of a stored file to and from a flat JSON object, leaving out whatever
 * is unset. Several keys differ from their field names, so a renamed key has to change in both
 * methods.
 */
#include "Core/Protocol/HVPTModelResourceInfo.h"

#include "Core/Model/BodyFields.h"
#include "Core/Protocol/WireFields.h"

namespace quenta {

nlohmann::json HVPTModelResourceInfo::packJsonData() const {
    nlohmann::json body = nlohmann::json::object();
    BodyFields::put(body, "mimeType", type);
    BodyFields::put(body, "resourceId", resID);
    BodyFields::put(body, "uri", resUrl);
    BodyFields::put(body, "fileName", fileName);
    BodyFields::put(body, "size", size);
    BodyFields::put(body, "createTime", createTime);
    BodyFields::put(body, "modifyTime", modifyTime);
    return body;
}

void HVPTModelResourceInfo::parseJsonData(const nlohmann::json& body) {
    type = WireFields::text(body, "mimeType");
    resID = WireFields::text(body, "resourceId");
    resUrl = WireFields::text(body, "uri");
    fileName = WireFields::text(body, "fileName");
    // The size and both times stay unset when their keys are missing, so an empty file with "size"
    // 0 remains distinct from a file of unknown size.
    size = WireFields::number(body, "size");
    createTime = WireFields::number(body, "createTime");
    modifyTime = WireFields::number(body, "modifyTime");
}

}  // namespace quenta
