#pragma once

#include <cstdint>
#include <vector>

#include <nlohmann/json.hpp>

#include "tools/local-service/LocalService.h"

namespace quenta::service {

// The one answer of a request, with the body given.
std::vector<ServiceReply> answer(nlohmann::json body);
// {"stateCode": code, "stateDesc": text}
std::vector<ServiceReply> refuse(int64_t code, const char* text);
// The body given, with "stateCode" 0 and "stateDesc" "".
std::vector<ServiceReply> agree(nlohmann::json more = nlohmann::json::object());

}  // namespace quenta::service
