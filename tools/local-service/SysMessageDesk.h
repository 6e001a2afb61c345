#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <string>

#include <nlohmann/json.hpp>

#include "tools/local-service/LocalService.h"
#include "tools/local-service/SessionDesk.h"

namespace quenta::service {

// The service's system messages to each account: a new message is pushed to the open connections
// (6201), and the account pages its messages newer (6102, oldest first) or older (6103, newest
// first) than a known one. Requests need a signed-in session. Handlers run on the service's run
// loop; addMessage may be called from any thread.
class SysMessageDesk {
public:
    SysMessageDesk(LocalService& service, SessionDesk& sessions);

    // Keeps a message for the account (its body without "id") and pushes it; answers its id.
    int64_t addMessage(const std::string& account, nlohmann::json message);

private:
    std::vector<ServiceReply> handle(uint32_t command, const nlohmann::json& body, const std::string& account);

    LocalService& service_;
    std::mutex mutex_;
    std::map<int64_t, nlohmann::json> messages_;  // by id, each with its "to"
    int64_t nextId_ = 1;
};

}  // namespace quenta::service
