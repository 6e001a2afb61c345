#pragma once

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "Core/Model/HVModelActivityOption.h"
#include "Core/Model/HVModelActivityRecord.h"
#include "Core/Model/RecordTypes.h"

namespace quenta {

// A notice, sign-up activity, vote or survey question of a conversation group, with its options
// and who chose what.
struct HVModelActivity {
    // Categories.
    static constexpr int64_t kNotice = 1;
    static constexpr int64_t kSignUp = 2;
    static constexpr int64_t kVote = 3;  // inside a survey: a choice question
    static constexpr int64_t kSurvey = 4;
    static constexpr int64_t kFreeTextQuestion = 5;

    bool isSurvey = false;  // a question of a survey: its options travel under "activityOptions"
    Number activityID = 0;
    Text creatorLoginName = std::string();
    Text title = std::string();
    Text content = std::string();
    Text resourceId;
    Number category = 0;
    Number qunId = 0;
    Number overt = 0;  // 1: choices shown with the participants' names
    Number resultType = 0;
    std::vector<std::shared_ptr<HVModelActivityOption>> options;
    std::vector<std::shared_ptr<HVModelActivityRecord>> records;
    Number voteLimit = 0;
    Number status = 0;  // 0 open, 1 ended
    Number createTime = 0;
    Number startTime = 0;
    Number endTime = 0;

    // Every set field but the identifier and the records; the options always, possibly empty.
    nlohmann::json packJsonData() const;
    // Every field from its key (a missing key empties it); options from "activityOptions" and
    // records from "activityRecords", empty lists when missing. `isSurvey` stays. Anything but
    // an object changes nothing.
    void parseJsonData(const nlohmann::json& body);

    // Some record carries this login name.
    bool isAlreadyJoin(const std::string& loginName) const;
    // The number of distinct login names among the records (a record without one is not counted).
    int32_t getRecordPersonCount() const;
};

}  // namespace quenta
