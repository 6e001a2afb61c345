#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tools/local-service/LocalService.h"
#include "tools/local-service/SessionDesk.h"

namespace quenta::service {

// The groups' notices, activities, votes and surveys: creation, taking part, ending, reading, the
// activities of a group changed since a time, reminders, survey results and their export, and the
// activities of a group an account has not joined (10101-10112). Requests need a signed-in session.
// Handlers run on the service's run loop; the state is guarded for readers elsewhere.
class ActivityDesk {
public:
    ActivityDesk(LocalService& service, SessionDesk& sessions);

    // The stored activity (null when unknown) and the reminders sent, by activity id.
    nlohmann::json activity(int64_t id) const;
    std::vector<int64_t> reminders() const;
    // Stores an activity made elsewhere (another creator, a chosen id): its "id" is kept, or the
    // next one given; its "activityOptions" without ids are numbered as those of a created one; missing
    // options, records and status start empty and open. Returns the id.
    int64_t add(nlohmann::json activity);

private:
    using Handler = std::vector<ServiceReply> (ActivityDesk::*)(const nlohmann::json& body, const std::string& account);
    void handle(uint32_t command, Handler handler);

    std::vector<ServiceReply> create(const nlohmann::json& body, const std::string& account);
    std::vector<ServiceReply> join(const nlohmann::json& body, const std::string& account);
    std::vector<ServiceReply> end(const nlohmann::json& body, const std::string& account);
    std::vector<ServiceReply> query(const nlohmann::json& body, const std::string& account);
    std::vector<ServiceReply> queryNew(const nlohmann::json& body, const std::string& account);
    std::vector<ServiceReply> remind(const nlohmann::json& body, const std::string& account);
    std::vector<ServiceReply> createSurvey(const nlohmann::json& body, const std::string& account);
    std::vector<ServiceReply> joinSurvey(const nlohmann::json& body, const std::string& account);
    std::vector<ServiceReply> querySurvey(const nlohmann::json& body, const std::string& account);
    std::vector<ServiceReply> modifySurvey(const nlohmann::json& body, const std::string& account);
    std::vector<ServiceReply> exportSurvey(const nlohmann::json& body, const std::string& account);
    std::vector<ServiceReply> unjoined(const nlohmann::json& body, const std::string& account);

    // The options, each without an id given one under the activity's, without a count none chosen.
    static nlohmann::json numberedOptions(nlohmann::json options, int64_t activityId);
    // Under the lock: the activity named by the body's "activityId", nullptr when unknown.
    nlohmann::json* findActivity(const nlohmann::json& body);
    // Under the lock: marks the activity changed.
    void touch(nlohmann::json& activity);

    LocalService& service_;
    SessionDesk& sessions_;
    mutable std::mutex mutex_;
    std::map<int64_t, nlohmann::json> activities_;  // by id; "changed" is the version of the last change
    std::map<int64_t, nlohmann::json> surveys_;
    std::vector<int64_t> reminders_;
    int64_t nextId_ = 1;
    int64_t version_ = 0;
};

}  // namespace quenta::service
