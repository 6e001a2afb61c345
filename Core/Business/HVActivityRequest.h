#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "Core/Model/RecordTypes.h"
#include "Platform/Foundation/Error.h"

namespace quenta {

class HVModelActivityRecord;
class ProtocolBase;
struct HVModelActivity;
struct HVModelSurvey;

// The group notices, activities, votes and surveys on the service. Each operation sends one
// message and reports only by notification (object none), whose dictionary carries the answer's
// Outcome and the operation's keys; a request that fails on its way reports
// Outcome::networkFailure(). Activities the service returns are stored.
//
// Creating an activity first uploads the pictures of the activity and its options, one after
// another (a picture not in the cache is skipped), then sends the activity; one creation at a time,
// a second call meanwhile is dropped. Operations are called from any thread; answers arrive on the
// high-priority queue.
class HVActivityRequest {
public:
    static constexpr const char* kCreate = "HVNOTIFY_ACTIVITY_CREATE";
    static constexpr const char* kJoin = "HVNOTIFY_ACTIVITY_JOIN";
    static constexpr const char* kEnd = "HVNOTIFY_ACTIVITY_END";
    static constexpr const char* kQuery = "HVNOTIFY_ACTIVITY_QUERY";
    static constexpr const char* kQueryNew = "HVNOTIFY_ACTIVITY_QUERY_NEW";
    static constexpr const char* kRemind = "HVNOTIFY_ACTIVITY_REMIND";
    static constexpr const char* kSurveyCreate = "HVNOTIFY_SURVEY_CREATE";
    static constexpr const char* kSurveyJoin = "HVNOTIFY_SURVEY_JOIN";
    static constexpr const char* kSurveyQuery = "HVNOTIFY_SURVEY_QUERY";
    static constexpr const char* kSurveyModify = "HVNOTIFY_SURVEY_MODIFY";
    static constexpr const char* kSurveyExport = "HVNOTIFY_SURVEY_EXPORT";
    static constexpr const char* kQueryUnjoined = "HVNOTIFY_ACTIVITY_QUERY_UNJOINED";
    // Private setting: the time of the last newer-activities answer.
    static constexpr const char* kSyncTimeKey = "activitSyncTime";
    // Pictures go up scaled into this box.
    static constexpr double kPictureSide = 480;

    static HVActivityRequest& getInstance();

    // "activityID" of the created activity.
    void createActivity(const std::shared_ptr<HVModelActivity>& activity, int64_t notifyAll);
    // Joining, ending and querying announce "activityID", the id asked for, with every outcome.
    void joinActivity(int64_t activityId, const std::vector<int64_t>& optionIds);
    void endActivity(int64_t activityId);
    void queryActivity(int64_t activityId);
    // Stores every returned activity, then the answer's time as kSyncTimeKey.
    void queryNewActivity(std::optional<int64_t> lastSynchTime, std::optional<int64_t> count, Number qunId,
                          Number category);
    // "activityID": the id sent, also on failure.
    void remindActivity(int64_t activityId);
    // "survey" (HVModelSurvey).
    void createSurvey(const std::shared_ptr<HVModelSurvey>& survey, int64_t notifyAll);
    void joinSurvey(int64_t surveyId, const std::vector<std::shared_ptr<HVModelActivityRecord>>& activityRecords);
    void querySurvey(int64_t surveyId);
    void modifySurveyResultType(int64_t surveyId, int64_t resultType);
    // "url".
    void exportSurvey(int64_t surveyId);
    // "activityIds" and "qunId" (the id sent); on failure the id sent under "id".
    void queryUnJoinedActivityIds(int64_t qunId);

private:
    HVActivityRequest() = default;

    // The creation's steps: the next picture, or the activity once none is left.
    void sendCreateActivityRequest();
    void uploadImage(const std::string& resID);
    void uploadImageCallback(const std::string& resID);
    void createActivityCallback(const std::shared_ptr<ProtocolBase>& packet);
    void onCreateRequestError();
    // Lets the creation go; the next one may start.
    void finishCreation();

    std::mutex mutex_;  // the creation's fields
    std::vector<std::string> arrWillUploadImage_;
    std::shared_ptr<HVModelActivity> activity_;
    int64_t notifyAll_ = 0;
};

}  // namespace quenta
