/*
 * Sends activity and survey operations to the service and turns each outcome into a notification.
 * Apart from creation, an operation fills a message, packs it, and hands RequestSending an answer
 * handler and a failure handler that post under the same name. Creating an activity is a loop
 * instead: sendCreateActivityRequest() starts one picture upload, uploadImageCallback() strikes it
 * off and calls back, and the activity goes out when the list is empty. That loop keeps its
 * progress in the mutex-guarded fields, and a set activity_ marks it as running.
 */
#include "Core/Business/HVActivityRequest.h"

#include "Core/Business/HVActivityDataManager.h"
#include "Core/Business/HVBuzTransaction.h"
#include "Core/Business/RequestSending.h"
#include "Core/Utils/Outcome.h"
#include "Core/Model/HVModelActivity.h"
#include "Core/Model/HVModelActivityOption.h"
#include "Core/Model/HVModelSurvey.h"
#include "Core/Network/MessageManagerDelegate.h"
#include "Core/Network/Resources/ResourceManager.h"
#include "Core/Network/Session/SessionManager.h"
#include "Core/Protocol/ProtocolCreateActivity.h"
#include "Core/Protocol/ProtocolCreateSurvey.h"
#include "Core/Protocol/ProtocolEndActivity.h"
#include "Core/Protocol/ProtocolExportSurvey.h"
#include "Core/Protocol/ProtocolJoinActivity.h"
#include "Core/Protocol/ProtocolJoinSurvey.h"
#include "Core/Protocol/ProtocolModifySurveyResultType.h"
#include "Core/Protocol/ProtocolQueryActivity.h"
#include "Core/Protocol/ProtocolQueryNewActivity.h"
#include "Core/Protocol/ProtocolQuerySurvey.h"
#include "Core/Protocol/ProtocolQueryUnJoinedActivityIds.h"
#include "Core/Protocol/ProtocolRemindActivity.h"
#include "Core/Utils/CoreUtils.h"
#include "Core/Utils/HVSettings.h"
#include "Core/Utils/ImageHelper.h"

namespace quenta {

namespace {
std::optional<std::string> sessionId() { return SessionManager::getInstance()->currentSessionId(); }

// The state of an answer and the returned activity's id.
template <class Reply>
Dictionary withActivityID(const Reply& answer) {
    // The state is written whatever the code; the id is added only when the answer brought an
    // activity back.
    Dictionary info = Outcome::of(answer).dictionary();
    if (answer.activity) RequestSending::putSet(info, "activityID", answer.activity->activityID);
    return info;
}

void storeActivity(const std::shared_ptr<HVModelActivity>& activity) { HVActivityDataManager().addActivity(activity); }

// Answers of an operation on one activity: the returned activity is stored on success, and the
// announcement names the activity asked for, so that a screen of another activity can ignore it.
template <class Reply>
RequestSending::Answer storingActivity(const char* name, int64_t activityId) {
    // Captures the id by value because the handler runs after the calling operation has returned.
    // The name is kept as a bare pointer, which is enough for the class's string constants but not
    // for a temporary string.
    return [name, activityId](const std::shared_ptr<ProtocolBase>& packet) {
        const auto reply = RequestSending::read<Reply>(packet);
        // Stored before the announcement goes out, so a screen that reloads from the database on
        // the notification finds the new state. On any other code the stored activity is left as
        // it was.
        if (reply->stateCode() == 0) storeActivity(reply->activity);
        Dictionary info = Outcome::of(*reply).dictionary();
        info["activityID"] = activityId;
        RequestSending::post(name, std::move(info));
    };
}
}  // namespace

HVActivityRequest& HVActivityRequest::getInstance() {
    // Lives until the process ends, which is why the creation's callbacks can capture a plain
    // this.
    static HVActivityRequest instance;
    return instance;
}

// Creation ------------------------------------------------------------------------------------

void HVActivityRequest::createActivity(const std::shared_ptr<HVModelActivity>& activity, int64_t notifyAll) {
    if (!activity) return;
    {
        std::lock_guard lock(mutex_);
        // A set activity_ means a creation is under way. Testing it and setting it below under the
        // same lock lets only one of two simultaneous calls through; the other returns without a
        // notification.
        if (activity_) return;
        // The upload list is the activity's own picture followed by those of its options in order,
        // with absent and empty ids left out. An activity with picture "a" and options "b", none
        // and "c" gives a, b, c. An id used twice is listed twice.
        arrWillUploadImage_.clear();
        if (activity->resourceId && !activity->resourceId->empty()) arrWillUploadImage_.push_back(*activity->resourceId);
        for (const auto& option : activity->options) {
            if (option && option->resourceId && !option->resourceId->empty()) {
                arrWillUploadImage_.push_back(*option->resourceId);
            }
        }
        activity_ = activity;
        notifyAll_ = notifyAll;
    }
    // Called after the lock is released: the next step takes the same mutex, which is not
    // recursive, and would deadlock inside the block.
    sendCreateActivityRequest();
}

void HVActivityRequest::sendCreateActivityRequest() {
    // Checked on every pass, so a session that ends between two pictures stops the creation at the
    // next step instead of after all uploads.
    const auto session = sessionId();
    if (!session) {
        onCreateRequestError();
        return;
    }
    // Copies taken under the lock and used after it. The picture id must be a copy: uploadImage()
    // gets it by reference and may reach the erase in uploadImageCallback() before returning,
    // which would leave a reference into the list dangling.
    std::optional<std::string> nextPicture;
    std::shared_ptr<HVModelActivity> activity;
    int64_t notifyAll = 0;
    {
        std::lock_guard lock(mutex_);
        if (!arrWillUploadImage_.empty()) nextPicture = arrWillUploadImage_.front();
        activity = activity_;
        notifyAll = notifyAll_;
    }
    // One picture per pass. With two pictures listed, the first two passes each deal with one and
    // return, and the third finds the list empty and sends the activity.
    if (nextPicture) {
        uploadImage(*nextPicture);
        return;
    }
    auto message = std::make_shared<ProtocolCreateActivity>();
    message->activity = activity;
    message->notifyAll = notifyAll;
    message->setSessionID(session);
    // A message that reports a pack failure is not sent. The creation still has to be ended here,
    // or activity_ would stay set and block every later one.
    if (message->packFailure()) {
        onCreateRequestError();
        return;
    }
    // Used for both an unexpected answer and a failed sending, so either way the creation is
    // released and announced as a network failure.
    const RequestSending::Failure failure = [this](const Error&) { onCreateRequestError(); };
    const RequestSending::Answer onAnswer = [this](const std::shared_ptr<ProtocolBase>& packet) {
        createActivityCallback(packet);
    };
    RequestSending::send(message, RequestSending::expecting(*message, onAnswer, failure), failure);
}

void HVActivityRequest::uploadImage(const std::string& resID) {
    const auto path = CoreUtils::getNormalImgWithResID(resID);
    // A picture without a cached file is treated as done: it is struck off and the next pass
    // begins at once, on the same call stack. If no picture has a file, the activity is sent
    // without any upload.
    if (!CoreUtils::fileIsExist(path)) {
        uploadImageCallback(resID);
        return;
    }
    HVResourceInfo info;
    info.setResID(resID);
    // The first argument is null because nothing has to be kept alive for a process-wide instance.
    // A failed upload ends the whole creation, and pictures still on the list are not tried.
    auto callBack = std::make_shared<MessageManagerDelegate>(
        nullptr, [this](const Error&, const std::any&) { onCreateRequestError(); },
        [this, resID](const std::shared_ptr<ProtocolBase>&, const std::any&) { uploadImageCallback(resID); }, std::any());
    ResourceManager::getInstance()->uploadImgWithData(
        ImageHelper::imageData(UIImage::imageWithContentsOfFile(path), kPictureSide, kPictureSide), info,
        std::move(callBack));
}

void HVActivityRequest::uploadImageCallback(const std::string& resID) {
    {
        std::lock_guard lock(mutex_);
        // Removes one entry per finished picture, so an id listed twice takes two passes. An id no
        // longer listed changes nothing, and the next pass still runs.
        const auto found = std::find(arrWillUploadImage_.begin(), arrWillUploadImage_.end(), resID);
        if (found != arrWillUploadImage_.end()) arrWillUploadImage_.erase(found);
    }
    sendCreateActivityRequest();
}

void HVActivityRequest::createActivityCallback(const std::shared_ptr<ProtocolBase>& packet) {
    const auto reply = RequestSending::read<ProtocolCreateActivity>(packet);
    if (reply->stateCode() == 0) storeActivity(reply->activity);
    // Released before the announcement, so an observer that starts another creation from the
    // notification is not turned away as a second call. A refused creation passes here too, and
    // its code travels in the dictionary.
    finishCreation();
    RequestSending::post(kCreate, withActivityID(*reply));
}

// The common end for a missing session, a pack failure, a failed upload and a failed sending. As
// in the answered case, the creation is released first and announced second.
void HVActivityRequest::onCreateRequestError() {
    finishCreation();
    RequestSending::post(kCreate, Outcome::networkFailure().dictionary());
}

// Resetting activity_ is what admits the next creation. notifyAll_ can keep its old value, since
// createActivity() overwrites it together with activity_.
void HVActivityRequest::finishCreation() {
    std::lock_guard lock(mutex_);
    arrWillUploadImage_.clear();
    activity_.reset();
}

// Activities ----------------------------------------------------------------------------------

void HVActivityRequest::joinActivity(int64_t activityId, const std::vector<int64_t>& optionIds) {
    auto message = std::make_shared<ProtocolJoinActivity>();
    message->activityId = activityId;
    message->optionIds = optionIds;
    message->setSessionID(sessionId());
    message->pack();
    // The id goes into the failure's dictionary as well, so an observer can match both outcomes to
    // the activity it asked about.
    const RequestSending::Failure failure = RequestSending::reportingAs(kJoin, {{"activityID", activityId}});
    const RequestSending::Answer onAnswer = storingActivity<ProtocolJoinActivity>(kJoin, activityId);
    RequestSending::send(message, RequestSending::expecting(*message, onAnswer, failure), failure);
}

void HVActivityRequest::endActivity(int64_t activityId) {
    auto message = std::make_shared<ProtocolEndActivity>();
    message->activityId = activityId;
    message->setSessionID(sessionId());
    message->pack();
    const RequestSending::Failure failure = RequestSending::reportingAs(kEnd, {{"activityID", activityId}});
    // Ending stores the activity the service returns and does not delete the local one, so the
    // database then holds its ended state.
    const RequestSending::Answer onAnswer = storingActivity<ProtocolEndActivity>(kEnd, activityId);
    RequestSending::send(message, RequestSending::expecting(*message, onAnswer, failure), failure);
}

void HVActivityRequest::queryActivity(int64_t activityId) {
    auto message = std::make_shared<ProtocolQueryActivity>();
    message->activityId = activityId;
    message->setSessionID(sessionId());
    message->pack();
    const RequestSending::Failure failure = RequestSending::reportingAs(kQuery, {{"activityID", activityId}});
    // Same handler as joining and ending; only the reply type and the notification name differ. A
    // refused query leaves the stored activity in place.
    const RequestSending::Answer onAnswer = storingActivity<ProtocolQueryActivity>(kQuery, activityId);
    RequestSending::send(message, RequestSending::expecting(*message, onAnswer, failure), failure);
}

void HVActivityRequest::queryNewActivity(std::optional<int64_t> lastSynchTime, std::optional<int64_t> count,
                                         Number qunId, Number category) {
    auto message = std::make_shared<ProtocolQueryNewActivity>();
    // An absent time or count leaves the message's own default in place, whereas qunId and
    // category are passed on even when absent.
    if (lastSynchTime) message->lastSynchTime = *lastSynchTime;
    if (count) message->count = *count;
    message->qunId = qunId;
    message->category = category;
    message->setSessionID(sessionId());
    message->pack();
    const RequestSending::Failure failure = RequestSending::reportingAs(kQueryNew);
    const RequestSending::Answer onAnswer = [](const std::shared_ptr<ProtocolBase>& packet) {
        const auto reply = RequestSending::read<ProtocolQueryNewActivity>(packet);
        if (reply->stateCode() == 0) {
            // One transaction: one disk sync for the whole page, the time kept with the activities.
            HVBuzTransaction::run([&] {
                // An answer without a list counts as an empty page: nothing is stored, but the
                // time below still moves on. The transactions that addActivity() opens join this
                // one.
                for (const auto& activity : reply->activitys.value_or(std::vector<std::shared_ptr<HVModelActivity>>())) {
                    storeActivity(activity);
                }
                HVSettings::getInstance()->setPrivateSettings(kSyncTimeKey, reply->lastSynchTime);
            });
        }
        // Posted after the transaction has ended and for every code, so observers learn of a
        // refusal too. Only the state is sent; the new activities are to be read from the
        // database.
        RequestSending::post(kQueryNew, Outcome::of(*reply).dictionary());
    };
    RequestSending::send(message, RequestSending::expecting(*message, onAnswer, failure), failure);
}

void HVActivityRequest::remindActivity(int64_t activityId) {
    auto message = std::make_shared<ProtocolRemindActivity>();
    message->activityId = activityId;
    message->setSessionID(sessionId());
    message->pack();
    const RequestSending::Failure failure = RequestSending::reportingAs(kRemind, {{"activityID", activityId}});
    // A reminder's answer is only announced; nothing is stored. The id is captured from the
    // request and does not depend on what the answer carries.
    const RequestSending::Answer onAnswer = [activityId](const std::shared_ptr<ProtocolBase>& packet) {
        const auto reply = RequestSending::read<ProtocolRemindActivity>(packet);
        Dictionary info = Outcome::of(*reply).dictionary();
        info["activityID"] = activityId;
        RequestSending::post(kRemind, std::move(info));
    };
    RequestSending::send(message, RequestSending::expecting(*message, onAnswer, failure), failure);
}

void HVActivityRequest::queryUnJoinedActivityIds(int64_t qunId) {
    auto message = std::make_shared<ProtocolQueryUnJoinedActivityIds>();
    message->qunId = qunId;
    message->setSessionId(sessionId());
    message->pack();
    // The failure names the group under "id", while the answer below uses "qunId". An observer
    // that handles both outcomes has to look at both keys.
    const RequestSending::Failure failure = RequestSending::reportingAs(kQueryUnjoined, {{"id", qunId}});
    const RequestSending::Answer onAnswer = [qunId](const std::shared_ptr<ProtocolBase>& packet) {
        const auto reply = RequestSending::read<ProtocolQueryUnJoinedActivityIds>(packet);
        Dictionary info = Outcome::of(*reply).dictionary();
        RequestSending::putSet(info, "activityIds", reply->activityIds);
        info["qunId"] = qunId;
        RequestSending::post(kQueryUnjoined, std::move(info));
    };
    RequestSending::send(message, RequestSending::expecting(*message, onAnswer, failure), failure);
}

// Surveys -------------------------------------------------------------------------------------

void HVActivityRequest::createSurvey(const std::shared_ptr<HVModelSurvey>& survey, int64_t notifyAll) {
    auto message = std::make_shared<ProtocolCreateSurvey>();
    message->survey = survey;
    message->notifyAll = notifyAll;
    message->setSessionId(sessionId());
    message->pack();
    const RequestSending::Failure failure = RequestSending::reportingAs(kSurveyCreate);
    const RequestSending::Answer onAnswer = [](const std::shared_ptr<ProtocolBase>& packet) {
        const auto reply = RequestSending::read<ProtocolCreateSurvey>(packet);
        Dictionary info = Outcome::of(*reply).dictionary();
        // The survey travels in the notification itself, because surveys are not written to the
        // database here. A refused creation carries only the state, so observers must expect the
        // key to be missing.
        if (reply->stateCode() == 0 && reply->survey) info["survey"] = reply->survey;
        RequestSending::post(kSurveyCreate, std::move(info));
    };
    RequestSending::send(message, RequestSending::expecting(*message, onAnswer, failure), failure);
}

void HVActivityRequest::joinSurvey(int64_t surveyId,
                                   const std::vector<std::shared_ptr<HVModelActivityRecord>>& activityRecords) {
    auto message = std::make_shared<ProtocolJoinSurvey>();
    message->surveyId = surveyId;
    message->activityRecords = activityRecords;
    message->setSessionId(sessionId());
    message->pack();
    // Neither outcome names the survey: observers get the state alone and cannot tell from it
    // which survey was joined.
    const RequestSending::Failure failure = RequestSending::reportingAs(kSurveyJoin);
    const RequestSending::Answer onAnswer = [](const std::shared_ptr<ProtocolBase>& packet) {
        const auto reply = RequestSending::read<ProtocolJoinSurvey>(packet);
        RequestSending::post(kSurveyJoin, Outcome::of(*reply).dictionary());
    };
    RequestSending::send(message, RequestSending::expecting(*message, onAnswer, failure), failure);
}

void HVActivityRequest::querySurvey(int64_t surveyId) {
    auto message = std::make_shared<ProtocolQuerySurvey>();
    message->surveyId = surveyId;
    message->setSessionId(sessionId());
    message->pack();
    const RequestSending::Failure failure = RequestSending::reportingAs(kSurveyQuery);
    const RequestSending::Answer onAnswer = [](const std::shared_ptr<ProtocolBase>& packet) {
        const auto reply = RequestSending::read<ProtocolQuerySurvey>(packet);
        Dictionary info = Outcome::of(*reply).dictionary();
        // Needs both a success code and a survey in the answer. A success without one is announced
        // like any other state, with no "survey" key.
        if (reply->stateCode() == 0 && reply->survey) info["survey"] = reply->survey;
        RequestSending::post(kSurveyQuery, std::move(info));
    };
    RequestSending::send(message, RequestSending::expecting(*message, onAnswer, failure), failure);
}

void HVActivityRequest::modifySurveyResultType(int64_t surveyId, int64_t resultType) {
    auto message = std::make_shared<ProtocolModifySurveyResultType>();
    message->surveyId = surveyId;
    message->resultType = resultType;
    message->setSessionId(sessionId());
    message->pack();
    const RequestSending::Failure failure = RequestSending::reportingAs(kSurveyModify);
    // Reports the state only. The changed result type is not echoed, so a screen that needs the
    // survey as it now stands has to query it again.
    const RequestSending::Answer onAnswer = [](const std::shared_ptr<ProtocolBase>& packet) {
        const auto reply = RequestSending::read<ProtocolModifySurveyResultType>(packet);
        RequestSending::post(kSurveyModify, Outcome::of(*reply).dictionary());
    };
    RequestSending::send(message, RequestSending::expecting(*message, onAnswer, failure), failure);
}

void HVActivityRequest::exportSurvey(int64_t surveyId) {
    auto message = std::make_shared<ProtocolExportSurvey>();
    message->surveyId = surveyId;
    message->setSessionId(sessionId());
    message->pack();
    const RequestSending::Failure failure = RequestSending::reportingAs(kSurveyExport);
    const RequestSending::Answer onAnswer = [](const std::shared_ptr<ProtocolBase>& packet) {
        const auto reply = RequestSending::read<ProtocolExportSurvey>(packet);
        Dictionary info = Outcome::of(*reply).dictionary();
        // Not tied to the state code, unlike the survey in the handlers above, so observers should
        // check the state before using the address.
        RequestSending::putSet(info, "url", reply->url);
        RequestSending::post(kSurveyExport, std::move(info));
    };
    RequestSending::send(message, RequestSending::expecting(*message, onAnswer, failure), failure);
}

}  // namespace quenta
