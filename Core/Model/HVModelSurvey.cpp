#include "Core/Model/HVModelSurvey.h"

#include "Core/Model/JsonFields.h"
#include "Core/Model/RecordLists.h"

namespace quenta {

nlohmann::json HVModelSurvey::packJsonData() const {
    using JsonFields::putIfPresent;
    JsonFields::Json body = JsonFields::Json::object();
    putIfPresent(body, "title", title);
    putIfPresent(body, "organizer", organizer);
    putIfPresent(body, "creatorLoginName", creatorLoginName);
    putIfPresent(body, "rewardHVB", reward);
    putIfPresent(body, "qunId", qunId);
    putIfPresent(body, "overt", overt);
    putIfPresent(body, "resultType", resultType);
    putIfPresent(body, "status", status);
    putIfPresent(body, "createTime", createTime);
    putIfPresent(body, "startTime", startTime);
    putIfPresent(body, "endTime", endTime);
    body["activityInfos"] = RecordLists::pack(activityInfos);
    return body;
}

void HVModelSurvey::parseJsonData(const nlohmann::json& body) {
    if (!body.is_object()) return;
    surveyId = JsonFields::int64(body, "id");
    creatorLoginName = JsonFields::text(body, "creatorLoginName");
    organizer = JsonFields::text(body, "organizer");
    title = JsonFields::text(body, "title");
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
