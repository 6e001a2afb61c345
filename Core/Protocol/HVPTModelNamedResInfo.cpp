/*
 * Converts a named file reference to and from JSON, with the file description nested under
 * "resourceInfo".
 */
#include "Core/Protocol/HVPTModelNamedResInfo.h"

#include "Core/Model/BodyFields.h"
#include "Core/Protocol/WireFields.h"

namespace quenta {

nlohmann::json HVPTModelNamedResInfo::packJsonData() const {
    nlohmann::json body = nlohmann::json::object();
    BodyFields::put(body, "name", name);
    BodyFields::put(body, "resourceInfo", resInfo);
    return body;
}

void HVPTModelNamedResInfo::parseJsonData(const nlohmann::json& body) {
    name = WireFields::text(body, "name");
    // This guards against a null pointer. Afterwards the description exists even if the body had
    // none, so packing writes "resourceInfo" again.
    if (!resInfo) resInfo = std::make_shared<HVPTModelResourceInfo>();
    resInfo->parseJsonData(WireFields::memberOrNull(body, "resourceInfo"));
}

}  // namespace quenta
