/*
 * Builds the client's description and converts it to and from JSON. The constructor takes a
 * snapshot of the device facts and the identity settings; packing then writes that snapshot, and
 * parsing replaces it with what a body says. A setting changed later reaches only objects made
 * after the change.
 */
#include "Core/Protocol/HVPTModelClientInfo.h"

#include "Core/Model/BodyFields.h"
#include "Core/Protocol/ClientIdentity.h"
#include "Core/Protocol/WireFields.h"
#include "Core/Utils/CoreUtils.h"
#include "Core/Utils/DeviceFacts.h"

namespace quenta {

HVPTModelClientInfo::HVPTModelClientInfo() {
    const DeviceFacts device = DeviceFacts::current();
    const ClientIdentity identity = ClientIdentity::current();
    // The identifier and the system and model texts come from the device, while the remaining
    // values, apart from the compression type, come from the settings.
    clientNativedID = CoreUtils::getClientNativeId();
    clientType = identity.clientType;
    osName = device.systemName;
    osVertion = device.systemVersion;
    platformVendor = identity.platformVendor;
    platformModel = device.model;
    screenWidth = identity.screenWidth;
    screenHeight = identity.screenHeight;
    versionMajor = identity.versionMajor;
    versionMin = identity.versionMin;
    // The field itself starts at 0, so gzip is announced only because it is set here.
    compressType = kCompressTypeGzip;
}

nlohmann::json HVPTModelClientInfo::packJsonData() const {
    nlohmann::json body = nlohmann::json::object();
    BodyFields::put(body, "clientNativeId", clientNativedID);
    body["clientType"] = clientType;
    BodyFields::put(body, "osName", osName);
    // The key is spelled differently from the field; parseJsonData must use the same key.
    BodyFields::put(body, "osVersion", osVertion);
    BodyFields::put(body, "platformVendor", platformVendor);
    BodyFields::put(body, "platformModel", platformModel);
    body["screenWidth"] = screenWidth;
    body["screenHeight"] = screenHeight;
    BodyFields::put(body, "versionMajor", versionMajor);
    BodyFields::put(body, "versionMin", versionMin);
    body["compressType"] = compressType;
    return body;
}

// Constructor values do not survive as fallbacks: an empty object leaves clientType, the screen
// size and compressType at 0.
void HVPTModelClientInfo::parseJsonData(const nlohmann::json& body) {
    clientNativedID = WireFields::text(body, "clientNativeId");
    clientType = WireFields::int32OrZero(body, "clientType");
    osName = WireFields::text(body, "osName");
    osVertion = WireFields::text(body, "osVersion");
    platformVendor = WireFields::text(body, "platformVendor");
    platformModel = WireFields::text(body, "platformModel");
    screenWidth = WireFields::int32OrZero(body, "screenWidth");
    screenHeight = WireFields::int32OrZero(body, "screenHeight");
    versionMajor = WireFields::text(body, "versionMajor");
    versionMin = WireFields::text(body, "versionMin");
    compressType = WireFields::int32OrZero(body, "compressType");
}

}  // namespace quenta
