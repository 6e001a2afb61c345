/*
 * Writes an activity as a request body, reads one from a received body and answers who has taken
 * part. Packing leaves out the activity's id and its records, so a packed and reparsed activity
 * loses both. The participation queries work on `records` alone, which parseJsonData replaces as a
 * whole, and they dereference each entry, so the list must hold no null pointers.
 */
#include "Core/Model/HVModelActivity.h"

#include <algorithm>
#include <unordered_set>

#include "Core/Model/BodyFields.h"
#include "Core/Model/JsonFields.h"
#include "Core/Model/ReceivedName.h"
#include "Core/Model/RecordLists.h"

namespace quenta {

nlohmann::json HVModelActivity::packJsonData() const {
    JsonFields::Json body = JsonFields::Json::object();
    BodyFields::put(body, "title", title);
    BodyFields::put(body, "content", content);
    BodyFields::put(body, "creatorLoginName", creatorLoginName);
    BodyFields::put(body, "category", category);
    BodyFields::put(body, "qunId", qunId);
    BodyFields::put(body, "overt", overt);
    BodyFields::put(body, "resultType", resultType);
    // Assigned directly rather than through put, so the key is present even when there are no
    // options. parseJsonData looks only under "activityOptions", whatever `isSurvey` says.
    body[isSurvey ? "activityOptions" : "options"] = RecordLists::pack(options);
    BodyFields::put(body, "voteLimit", voteLimit);
    BodyFields::put(body, "status", status);
    BodyFields::put(body, "createTime", createTime);
    BodyFields::put(body, "startTime", startTime);
    BodyFields::put(body, "endTime", endTime);
    BodyFields::put(body, "resourceId", resourceId);
    return body;
}

void HVModelActivity::parseJsonData(const nlohmann::json& body) {
    if (!body.is_object()) return;
    activityID = JsonFields::int64(body, "id");
    creatorLoginName = JsonFields::text(body, "creatorLoginName");
    // The label callback reads `activityID`, so the id has to be parsed before the title; in the
    // other order the label would carry the id from before this call.
    title = ReceivedName::capped(JsonFields::text(body, "title"), "the title",
                                 [this] { return "activity " + std::to_string(activityID.value_or(0)); });
    content = JsonFields::text(body, "content");
    resourceId = JsonFields::text(body, "resourceId");
    category = JsonFields::int64(body, "category");
    qunId = JsonFields::int64(body, "qunId");
    overt = JsonFields::int64(body, "overt");
    resultType = JsonFields::int64(body, "resultType");
    voteLimit = JsonFields::int64(body, "voteLimit");
    status = JsonFields::int64(body, "status");
    createTime = JsonFields::int64(body, "createTime");
    startTime = JsonFields::int64(body, "startTime");
    endTime = JsonFields::int64(body, "endTime");
    options = RecordLists::parse<HVModelActivityOption>(body, "activityOptions");
    records = RecordLists::parse<HVModelActivityRecord>(body, "activityRecords");
}

bool HVModelActivity::isAlreadyJoin(const std::string& loginName) const {
    // `loginName` of a record is optional, and an unset one equals no string, not even an empty
    // one.
    return std::any_of(records.begin(), records.end(),
                       [&](const auto& record) { return record->loginName == loginName; });
}

int32_t HVModelActivity::getRecordPersonCount() const {
    // The set drops repeats, since one person may have several records: logins A, A, B and one
    // record without a login give 2.
    std::unordered_set<std::string> people(records.size());
    for (const auto& record : records) {
        if (record->loginName) people.insert(*record->loginName);
    }
    return static_cast<int32_t>(people.size());
}

}  // namespace quenta
