/*
 * Converts a survey with its questions to and from a JSON body. Packing leaves surveyId out while
 * parsing reads it from "id", so a survey sent through both loses its identifier. The questions
 * are handed to RecordLists in both directions.
 */
#include "Core/Model/HVModelSurvey.h"

#include "Core/Model/BodyFields.h"
#include "Core/Model/JsonFields.h"
#include "Core/Model/ReceivedName.h"
#include "Core/Model/RecordLists.h"

namespace quenta {

nlohmann::json HVModelSurvey::packJsonData() const {
    JsonFields::Json body = JsonFields::Json::object();
    BodyFields::put(body, "title", title);
    BodyFields::put(body, "organizer", organizer);
    BodyFields::put(body, "creatorLoginName", creatorLoginName);
    BodyFields::put(body, "rewardHVB", reward);
    BodyFields::put(body, "qunId", qunId);
    BodyFields::put(body, "overt", overt);
    BodyFields::put(body, "resultType", resultType);
    BodyFields::put(body, "status", status);
    BodyFields::put(body, "createTime", createTime);
    BodyFields::put(body, "startTime", startTime);
    BodyFields::put(body, "endTime", endTime);
    // Assigned directly rather than through put, so the key is present even for a survey without
    // questions.
    body["activityInfos"] = RecordLists::pack(activityInfos);
    return body;
}

void HVModelSurvey::parseJsonData(const nlohmann::json& body) {
    if (!body.is_object()) return;
    // Has to precede the title, because the label callback there reads surveyId; for id 42 it
    // gives "survey 42". A missing "id" replaces the initial 0 with an empty value, which the
    // label shows as 0 again.
    surveyId = JsonFields::int64(body, "id");
    creatorLoginName = JsonFields::text(body, "creatorLoginName");
    organizer = JsonFields::text(body, "organizer");
    title = ReceivedName::capped(JsonFields::text(body, "title"), "the title",
                                 [this] { return "survey " + std::to_string(surveyId.value_or(0)); });
    reward = JsonFields::int64(body, "rewardHVB");
    qunId = JsonFields::int64(body, "qunId");
    overt = JsonFields::int64(body, "overt");
    resultType = JsonFields::int64(body, "resultType");
    startTime = JsonFields::int64(body, "startTime");
    endTime = JsonFields::int64(body, "endTime");
    status = JsonFields::int64(body, "status");
    createTime = JsonFields::int64(body, "createTime");
    activityInfos = RecordLists::parse<HVModelActivity>(body, "activityInfos");
}

}  // namespace quenta
