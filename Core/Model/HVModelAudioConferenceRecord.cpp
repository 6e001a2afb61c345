/*
 * Carries one participant's billing record to and from JSON, with the same eleven keys in both
 * directions, so a pack followed by a parse gives the fields back. Unset fields are left out on
 * writing and come back unset.
 */
#include "Core/Model/HVModelAudioConferenceRecord.h"

#include "Core/Model/BodyFields.h"
#include "Core/Model/JsonFields.h"

namespace quenta {

using JsonFields::Json;

Json HVModelAudioConferenceRecord::packJsonData() const {
    // Starting from an object makes a record with nothing set pack as {}; a default Json would be
    // null, which parseJsonData ignores, leaving the target's old values in place.
    Json body = Json::object();
    BodyFields::put(body, "id", recId);
    BodyFields::put(body, "conId", conId);
    BodyFields::put(body, "conNo", conNo);
    BodyFields::put(body, "memberId", memberId);
    BodyFields::put(body, "phoneNumber", phoneNumber);
    BodyFields::put(body, "startTime", startTime);
    BodyFields::put(body, "endTime", endTime);
    BodyFields::put(body, "duration", duration);
    BodyFields::put(body, "name", name);
    BodyFields::put(body, "durationMinute", durationMinute);
    BodyFields::put(body, "amount", amount);
    return body;
}

void HVModelAudioConferenceRecord::parseJsonData(const Json& body) {
    if (!body.is_object()) return;
    recId = JsonFields::int64(body, "id");
    conId = JsonFields::int64(body, "conId");
    conNo = JsonFields::text(body, "conNo");
    memberId = JsonFields::int64(body, "memberId");
    phoneNumber = JsonFields::text(body, "phoneNumber");
    startTime = JsonFields::int64(body, "startTime");
    endTime = JsonFields::int64(body, "endTime");
    duration = JsonFields::int64(body, "duration");
    name = JsonFields::text(body, "name");
    durationMinute = JsonFields::int64(body, "durationMinute");
    amount = JsonFields::int64(body, "amount");
}

}  // namespace quenta
