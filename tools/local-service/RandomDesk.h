#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "tools/local-service/LocalService.h"

namespace quenta::service {

// The service's random numbers (7101): a fresh one per request, remembered for the connection that
// asked until a password sign-in or a resource bind on that connection uses it (once), or the
// connection closes.
class RandomDesk {
public:
    explicit RandomDesk(LocalService& service);

    // The random number last given on `connection`, forgotten as it is taken.
    std::optional<std::string> take(uint64_t connection);

private:
    std::vector<ServiceReply> give(const ReceivedFrame& request);

    std::mutex mutex_;
    std::map<uint64_t, std::string> issued_;  // connection -> random number not yet used
};

}  // namespace quenta::service
