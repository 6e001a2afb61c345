#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <string>

#include <nlohmann/json.hpp>

#include "tools/local-service/LocalService.h"
#include "tools/local-service/SessionDesk.h"

namespace quenta::service {

// Each account's favorites: keeping an item, removing one, the pages older and newer than a known
// favorite, and the export of chosen favorites as a link (11101-11105). Requests need a signed-in
// session. Handlers run on the service's run loop.
class FavoriteDesk {
public:
    static constexpr int64_t kStateAlreadyKept = 5;
    static constexpr const char* kAlreadyKeptText = "已收藏";

    FavoriteDesk(LocalService& service, SessionDesk& sessions);

    // Stores a favorite of the account with the fields given; answers its id.
    int64_t add(const std::string& account, nlohmann::json favorite);
    // The account's favorites, oldest first.
    std::vector<nlohmann::json> favoritesOf(const std::string& account) const;

private:
    std::vector<ServiceReply> handle(uint32_t command, const nlohmann::json& body, const std::string& account);

    mutable std::mutex mutex_;
    std::map<int64_t, nlohmann::json> favorites_;  // by id, each with its "owner"
    int64_t nextId_ = 1;
};

}  // namespace quenta::service
