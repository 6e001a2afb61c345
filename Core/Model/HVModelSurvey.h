#pragma once

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "Core/Model/HVModelActivity.h"
#include "Core/Model/RecordTypes.h"

namespace quenta {

// A survey: a set of questions (activities) with an organiser and a reward per answered question.
struct HVModelSurvey {
    Number surveyId = 0;
    Text creatorLoginName = std::string();
    Text organizer = std::string();
    Text title = std::string();
    Number reward = 0;  // group coins per answered question ("rewardHVB"); 0 no reward
    Number qunId = 0;
    Number overt = 0;
    Number resultType = 0;
    Number startTime = 0;
    Number endTime = 0;
    Number status = 0;
    Number createTime = 0;
    std::vector<std::shared_ptr<HVModelActivity>> activityInfos;

    // Every set field but the identifier; the questions always, possibly empty.
    nlohmann::json packJsonData() const;
    // Every field from its key (a missing key empties it); questions from "activityInfos", an
    // empty list when missing. Anything but an object changes nothing.
    void parseJsonData(const nlohmann::json& body);
};

}  // namespace quenta
