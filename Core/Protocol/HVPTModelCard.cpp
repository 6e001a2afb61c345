/*
 * Converts a contact card to and from its JSON body. The two directions are not mirror images:
 * some fields travel only one way, so packing a parsed card need not reproduce the body it came
 * from.
 */
#include "Core/Protocol/HVPTModelCard.h"

#include "Core/Model/BodyFields.h"
#include "Core/Protocol/WireFields.h"

namespace quenta {

nlohmann::json HVPTModelCard::packJsonData() const {
    nlohmann::json body = nlohmann::json::object();
    body["id"] = ID;
    body["userId"] = userID;
    body["cardType"] = cardType;
    BodyFields::put(body, "name", name);
    // Parsing leaves this field as it was, so a card that is parsed and packed again sends
    // whatever name it held before.
    BodyFields::put(body, "englishName", englishName);
    BodyFields::put(body, "birthday", birthday);
    BodyFields::put(body, "photoInfo", photoInfo);
    BodyFields::put(body, "sign", sign);
    BodyFields::put(body, "district", district);
    // Written even when there are no contact ways, unlike the optional fields around it.
    body["contactWays"] = WireFields::packed(contactWays);
    BodyFields::put(body, "company", company);
    BodyFields::put(body, "position", position);
    body["status"] = status;
    BodyFields::put(body, "remark", remark);
    body["sex"] = sex;
    BodyFields::put(body, "school", school);
    BodyFields::put(body, "grade", grade);
    return body;
}

void HVPTModelCard::parseJsonData(const nlohmann::json& body) {
    ID = WireFields::integerOrZero(body, "id");
    userID = WireFields::integerOrZero(body, "userId");
    cardType = WireFields::int32OrZero(body, "cardType");
    name = WireFields::text(body, "name");
    birthday = WireFields::number(body, "birthday");
    // The pointer is public and may have been reset, so a record is made first. An existing one is
    // refilled in place, and other holders of it see the new values.
    if (!photoInfo) photoInfo = std::make_shared<HVPTModelPhotoInfo>();
    photoInfo->parseJsonData(WireFields::memberOrNull(body, "photoInfo"));
    sign = WireFields::text(body, "sign");
    district = WireFields::text(body, "district");
    contactWays = WireFields::models<HVModelContactWay>(body, "contactWays");
    company = WireFields::text(body, "company");
    position = WireFields::text(body, "position");
    status = WireFields::int32OrZero(body, "status");
    // packJsonData leaves out both synchronisation times, so a card packed here and parsed again
    // has 0 for them.
    createSyncTime = WireFields::integerOrZero(body, "firstSynchTime");
    updateSyncTime = WireFields::integerOrZero(body, "synchTime");
    remark = WireFields::text(body, "remark");
    sex = WireFields::int32OrZero(body, "sex");
    school = WireFields::text(body, "school");
    grade = WireFields::text(body, "grade");
}

}  // namespace quenta
