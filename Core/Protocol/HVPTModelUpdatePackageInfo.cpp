/*
 * Maps the package description to and from a flat JSON object whose keys match the field names.
 * Packing leaves out the unset texts, while parsing assigns every field, so nothing from an
 * earlier body stays behind.
 */
#include "Core/Protocol/HVPTModelUpdatePackageInfo.h"

#include "Core/Model/BodyFields.h"
#include "Core/Protocol/WireFields.h"

namespace quenta {

nlohmann::json HVPTModelUpdatePackageInfo::packJsonData() const {
    nlohmann::json body = nlohmann::json::object();
    // A plain number has no unset state, so it is written even when it is 0.
    body["updateType"] = updateType;
    BodyFields::put(body, "osName", osName);
    BodyFields::put(body, "osVersion", osVersion);
    BodyFields::put(body, "platformVendor", platformVendor);
    BodyFields::put(body, "platformModel", platformModel);
    BodyFields::put(body, "versionMajor", versionMajor);
    BodyFields::put(body, "versionMin", versionMin);
    BodyFields::put(body, "packageUrl", packageUrl);
    BodyFields::put(body, "packageDesc", packageDesc);
    return body;
}

void HVPTModelUpdatePackageInfo::parseJsonData(const nlohmann::json& body) {
    // A missing key gives 0, which counts as an optional update; only an explicit 1 is mandatory.
    updateType = WireFields::int32OrZero(body, "updateType");
    osName = WireFields::text(body, "osName");
    osVersion = WireFields::text(body, "osVersion");
    platformVendor = WireFields::text(body, "platformVendor");
    platformModel = WireFields::text(body, "platformModel");
    versionMajor = WireFields::text(body, "versionMajor");
    versionMin = WireFields::text(body, "versionMin");
    packageUrl = WireFields::text(body, "packageUrl");
    packageDesc = WireFields::text(body, "packageDesc");
}

}  // namespace quenta
