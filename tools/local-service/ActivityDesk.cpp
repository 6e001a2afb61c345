/*
 * Keeps activities and surveys in two maps and answers requests with JSON taken from them. Each
 * command goes through handle, which holds mutex_ around the whole handler; handlers use the maps
 * freely but must not call activity, reminders or add, which lock the same non-recursive mutex.
 * New ids for both maps come from nextId_, and a created survey also gets an entry in activities_
 * under its id. touch stamps an activity with the next version_, and queryNew finds changes by
 * those stamps, so a change made without touch goes unreported.
 */
#include "tools/local-service/ActivityDesk.h"

#include <algorithm>

#include "Platform/Foundation/Clock.h"
#include "tools/local-service/DeskReply.h"

namespace quenta::service {

namespace {
constexpr const char* kSurveyExportHost = "http://127.0.0.1/survey/export/";
constexpr int64_t kSurveyCategory = 4;

// The const operator[] needs the key to exist, so every stored activity must carry
// "activityRecords"; create, createSurvey and add see to that.
bool hasJoined(const nlohmann::json& activity, const std::string& account) {
    const auto& records = activity["activityRecords"];
    return std::any_of(records.begin(), records.end(),
                       [&](const nlohmann::json& record) { return record.value("loginName", "") == account; });
}
}  // namespace

ActivityDesk::ActivityDesk(LocalService& service, SessionDesk& sessions) : service_(service), sessions_(sessions) {
    handle(10101, &ActivityDesk::create);
    handle(10102, &ActivityDesk::join);
    handle(10103, &ActivityDesk::end);
    handle(10104, &ActivityDesk::query);
    handle(10105, &ActivityDesk::queryNew);
    handle(10106, &ActivityDesk::remind);
    handle(10107, &ActivityDesk::createSurvey);
    handle(10108, &ActivityDesk::joinSurvey);
    handle(10109, &ActivityDesk::querySurvey);
    handle(10110, &ActivityDesk::modifySurvey);
    handle(10111, &ActivityDesk::exportSurvey);
    handle(10112, &ActivityDesk::unjoined);
}

// Wraps a member function for onSignedIn. The lock lasts until the handler has built its reply, so
// no other thread changes the state halfway. The lambda captures this, so the desk must outlive
// the service's calls.
void ActivityDesk::handle(uint32_t command, Handler handler) {
    DeskReply::onSignedIn(service_, sessions_, {command},
                          [this, handler](uint32_t, const nlohmann::json& body, const std::string& account) {
                              std::lock_guard lock(mutex_);
                              return (this->*handler)(body, account);
                          });
}

nlohmann::json ActivityDesk::activity(int64_t id) const {
    std::lock_guard lock(mutex_);
    const auto found = activities_.find(id);
    return found == activities_.end() ? nlohmann::json() : found->second;
}

std::vector<int64_t> ActivityDesk::reminders() const {
    std::lock_guard lock(mutex_);
    return reminders_;
}

int64_t ActivityDesk::add(nlohmann::json activity) {
    std::lock_guard lock(mutex_);
    // value_or has its argument evaluated first, so the counter advances even when an id is given:
    // with nextId_ at 3, an activity with id 50 keeps 50 and the next created one gets 4.
    const int64_t id = DeskReply::integer(activity, "id").value_or(nextId_++);
    activity["id"] = id;
    activity["activityOptions"] = numberedOptions(activity.value("activityOptions", nlohmann::json::array()), id);
    // join appends to the records and hasJoined walks them, so anything but an array is replaced.
    if (!activity.contains("activityRecords") || !activity["activityRecords"].is_array()) {
        activity["activityRecords"] = nlohmann::json::array();
    }
    if (!activity.contains("status")) activity["status"] = 0;
    touch(activity);
    activities_[id] = std::move(activity);
    return id;
}

nlohmann::json ActivityDesk::numberedOptions(nlohmann::json options, int64_t activityId) {
    if (!options.is_array()) return nlohmann::json::array();
    int64_t optionId = 1;
    for (auto& option : options) {
        if (!option.is_object()) option = nlohmann::json::object();
        // The id joins the activity's id and the option's position: the third option of activity 7
        // gets 703. Options that keep their own id still take up a position.
        if (DeskReply::integer(option, "id").value_or(0) <= 0) option["id"] = activityId * 100 + optionId;
        if (!option.contains("number")) option["number"] = 0;
        ++optionId;
    }
    return options;
}

nlohmann::json* ActivityDesk::findActivity(const nlohmann::json& body) {
    // A missing id is looked up as 0, which nextId_, starting at 1, does not hand out. The pointer
    // leads into the map, so use it only under the lock.
    const auto found = activities_.find(DeskReply::integer(body, "activityId").value_or(0));
    return found == activities_.end() ? nullptr : &found->second;
}

// A counter, not a clock: the first change gets 1 and each later one, on whichever activity, the
// next number.
void ActivityDesk::touch(nlohmann::json& activity) { activity["changed"] = ++version_; }

std::vector<ServiceReply> ActivityDesk::create(const nlohmann::json& body, const std::string& account) {
    // Starts from the whole body, so fields not named here are stored as sent; those set below
    // replace whatever the client put in them.
    nlohmann::json activity = body;
    activity.erase("sessionId");
    activity.erase("notifyAll");
    const int64_t id = nextId_++;
    activity["id"] = id;
    activity["creatorLoginName"] = account;
    activity["createTime"] = Clock::current()->wallMillis();
    activity["status"] = 0;
    activity["activityRecords"] = nlohmann::json::array();
    // Requests carry the options under "options", answers under "activityOptions".
    nlohmann::json options = activity.value("options", nlohmann::json::array());
    activity.erase("options");
    if (!options.is_array()) options = nlohmann::json::array();
    for (auto& option : options) {
        if (!option.is_object()) option = nlohmann::json::object();
        // Ids and counts from the client are dropped, so numberedOptions numbers all the options
        // itself.
        option.erase("id");
        option["number"] = 0;
    }
    activity["activityOptions"] = numberedOptions(std::move(options), id);
    // Comes before the copy into the map, so that the stored activity and the answer carry the
    // same version.
    touch(activity);
    activities_[id] = activity;
    return DeskReply::success({{"activity", activity}});
}

std::vector<ServiceReply> ActivityDesk::join(const nlohmann::json& body, const std::string& account) {
    nlohmann::json* activity = findActivity(body);
    if (!activity) return DeskReply::notFound();
    const auto chosen = body.find("optionIds");
    if (chosen != body.end() && chosen->is_array()) {
        // Each match adds one to the option's count and one record: with 701 and 703 chosen, two
        // counts rise and two records are added. An id that matches no option is passed over.
        for (const auto& optionId : *chosen) {
            for (auto& option : (*activity)["activityOptions"]) {
                if (option["id"] != optionId) continue;
                option["number"] = option["number"].get<int64_t>() + 1;
                (*activity)["activityRecords"].push_back(
                    {{"loginName", account}, {"optionId", optionId}, {"createTime", Clock::current()->wallMillis()}});
            }
        }
    }
    touch(*activity);
    return DeskReply::success({{"activity", *activity}});
}

std::vector<ServiceReply> ActivityDesk::end(const nlohmann::json& body, const std::string&) {
    nlohmann::json* activity = findActivity(body);
    if (!activity) return DeskReply::notFound();
    (*activity)["status"] = 1;
    // Lets queryNew report the end; unjoined leaves the activity out by its status.
    touch(*activity);
    return DeskReply::success({{"activity", *activity}});
}

std::vector<ServiceReply> ActivityDesk::query(const nlohmann::json& body, const std::string&) {
    const nlohmann::json* activity = findActivity(body);
    if (!activity) return DeskReply::notFound();
    return DeskReply::success({{"activity", *activity}});
}

std::vector<ServiceReply> ActivityDesk::queryNew(const nlohmann::json& body, const std::string&) {
    const int64_t last = DeskReply::integer(body, "lastSynchTime").value_or(0);
    const auto group = DeskReply::integer(body, "qunId");
    const auto category = DeskReply::integer(body, "category").value_or(0);
    nlohmann::json changed = nlohmann::json::array();
    for (const auto& [id, activity] : activities_) {
        // With stamps 1 to 3 stored and 2 sent as the last, only the activity stamped 3 passes. A
        // missing value counts as 0 and lets them all pass.
        if (activity["changed"].get<int64_t>() <= last) continue;
        // A request without a group turns this filter off; an activity without one counts as group
        // 0.
        if (group && activity.value("qunId", int64_t{0}) != *group) continue;
        if (category != 0 && activity.value("category", int64_t{0}) != category) continue;
        changed.push_back(activity);
    }
    // The version is read under the same lock as the list, so no change can fall between the two.
    // Sent back as "lastSynchTime", it yields only later changes.
    return DeskReply::success({{"activitys", std::move(changed)}, {"serverSynchTime", version_}});
}

std::vector<ServiceReply> ActivityDesk::remind(const nlohmann::json& body, const std::string&) {
    const nlohmann::json* activity = findActivity(body);
    if (!activity) return DeskReply::notFound();
    reminders_.push_back((*activity)["id"].get<int64_t>());
    return DeskReply::success();
}

std::vector<ServiceReply> ActivityDesk::createSurvey(const nlohmann::json& body, const std::string& account) {
    const auto given = body.find("survey");
    nlohmann::json survey = given != body.end() && given->is_object() ? *given : nlohmann::json::object();
    const int64_t id = nextId_++;
    survey["id"] = id;
    survey["creatorLoginName"] = account;
    survey["createTime"] = Clock::current()->wallMillis();
    survey["status"] = 0;
    // Replaces anything the client sent here, since joinSurvey appends to it.
    survey["answers"] = nlohmann::json::array();
    surveys_[id] = survey;
    // The survey is listed on its group's board as an activity of its own kind under the same id.
    const auto title = survey.find("title");
    nlohmann::json entry{{"id", id},
                         {"category", kSurveyCategory},
                         {"qunId", DeskReply::integer(survey, "qunId").value_or(0)},
                         {"title", title != survey.end() && title->is_string() ? title->get<std::string>() : std::string()},
                         {"creatorLoginName", account},
                         {"createTime", survey["createTime"]},
                         {"status", 0},
                         {"activityOptions", nlohmann::json::array()},
                         {"activityRecords", nlohmann::json::array()}};
    touch(entry);
    activities_[id] = std::move(entry);
    survey.erase("answers");
    return DeskReply::success({{"survey", std::move(survey)}});
}

std::vector<ServiceReply> ActivityDesk::joinSurvey(const nlohmann::json& body, const std::string& account) {
    const auto found = surveys_.find(DeskReply::integer(body, "surveyId").value_or(0));
    if (found == surveys_.end()) return DeskReply::notFound();
    found->second["answers"].push_back({{"loginName", account}, {"activityRecords", body.value("activityRecords", nlohmann::json::array())}});
    return DeskReply::success();
}

std::vector<ServiceReply> ActivityDesk::querySurvey(const nlohmann::json& body, const std::string&) {
    const auto found = surveys_.find(DeskReply::integer(body, "surveyId").value_or(0));
    if (found == surveys_.end()) return DeskReply::notFound();
    // Erases from a copy, which leaves the stored answers in place.
    nlohmann::json survey = found->second;
    survey.erase("answers");
    return DeskReply::success({{"survey", std::move(survey)}});
}

std::vector<ServiceReply> ActivityDesk::modifySurvey(const nlohmann::json& body, const std::string&) {
    const auto found = surveys_.find(DeskReply::integer(body, "surveyId").value_or(0));
    if (found == surveys_.end()) return DeskReply::notFound();
    found->second["resultType"] = DeskReply::integer(body, "resultType").value_or(0);
    return DeskReply::success({{"resultType", found->second["resultType"]}});
}

std::vector<ServiceReply> ActivityDesk::exportSurvey(const nlohmann::json& body, const std::string&) {
    const auto found = surveys_.find(DeskReply::integer(body, "surveyId").value_or(0));
    if (found == surveys_.end()) return DeskReply::notFound();
    // The prefix ends in a slash, so survey 12 gives a path ending in "export/12".
    return DeskReply::success({{"url", kSurveyExportHost + std::to_string(found->first)}});
}

std::vector<ServiceReply> ActivityDesk::unjoined(const nlohmann::json& body, const std::string& account) {
    const auto group = DeskReply::integer(body, "qunId");
    nlohmann::json ids = nlohmann::json::array();
    for (const auto& [id, activity] : activities_) {
        // The group is an optional here: a request without one equals no activity's group and gets
        // an empty list, while in queryNew it lifts the filter. hasJoined comes last, as it walks
        // the records.
        if (activity.value("qunId", int64_t{0}) == group && activity["status"] == 0 && !hasJoined(activity, account)) {
            ids.push_back(id);
        }
    }
    return DeskReply::success({{"activityIds", std::move(ids)}});
}

}  // namespace quenta::service
