#pragma once

#include <cstdint>
#include <map>
#include <mutex>

#include <nlohmann/json.hpp>

#include "tools/local-service/LocalService.h"
#include "tools/local-service/SessionDesk.h"

namespace quenta::service {

// Comments on items (posts and other messages, by source id and category): creation, and the
// pages older (12102) and newer (12103) than a known comment. Requests need a signed-in session.
// Handlers run on the service's run loop.
class CommentDesk {
public:
    CommentDesk(LocalService& service, SessionDesk& sessions);

    // Stores a comment of the author on the source; answers its id.
    int64_t add(int64_t sourceId, int64_t category, const std::string& loginName, const std::string& content);
    // How many comments the source has.
    int64_t countOn(int64_t sourceId, int64_t category) const;

private:
    std::vector<ServiceReply> handle(uint32_t command, const nlohmann::json& body, const std::string& account);
    // Stores a new comment and answers it; the caller holds the mutex.
    nlohmann::json store(int64_t sourceId, int64_t category, const std::string& loginName, const std::string& content);

    mutable std::mutex mutex_;
    std::map<int64_t, nlohmann::json> comments_;  // by id
    int64_t nextId_ = 1;
};

}  // namespace quenta::service
