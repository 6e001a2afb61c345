#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tools/local-service/LocalService.h"

namespace quenta::service {

class SessionDesk;

// What the feature desks share: their answers and how they find the account of a request.
namespace DeskReply {
constexpr int64_t kStateNoSession = 3;
constexpr const char* kNoSessionText = "会话不存在";
constexpr int64_t kStateBadRequest = 2;
constexpr const char* kBadRequestText = "请求无效";
constexpr int64_t kStateNotFound = 4;
constexpr const char* kNotFoundText = "记录不存在";

// One answer with `body`, "stateCode" 0 and "stateDesc" "" added.
std::vector<ServiceReply> success(nlohmann::json body = nlohmann::json::object());
// One answer with exactly `body`.
std::vector<ServiceReply> answer(nlohmann::json body);
// One answer {"stateCode": code, "stateDesc": text}.
std::vector<ServiceReply> refusal(int64_t code, const std::string& text);
std::vector<ServiceReply> noSession();
std::vector<ServiceReply> notFound();

// A handler of requests of signed-in accounts: the command, the body (an object) and the mobile of
// the session the body's "sessionId" names.
using AccountHandler =
    std::function<std::vector<ServiceReply>(uint32_t command, const nlohmann::json& body, const std::string& account)>;
// Installs `handler` for each command; a request without a signed-in session is refused, and so is
// one whose values have types the handler cannot read (kStateBadRequest).
void onSignedIn(LocalService& service, const SessionDesk& sessions, std::initializer_list<uint32_t> commands,
                AccountHandler handler);
// An integer of the body (none when missing or not an integer).
std::optional<int64_t> integer(const nlohmann::json& body, const char* key);

// Pages of records kept by ascending id, for the records `wanted` keeps: those older than `before`
// (none or 0: from the newest), newest first; or those newer than `after`, oldest first. At most
// `count` (none or 0: all).
using Records = std::map<int64_t, nlohmann::json>;
// The records whose "owner" is the account, oldest first.
std::vector<nlohmann::json> ownedBy(const Records& records, const std::string& account);
using Wanted = std::function<bool(const nlohmann::json&)>;
nlohmann::json olderPage(const Records& records, std::optional<int64_t> before, std::optional<int64_t> count,
                         const Wanted& wanted);
nlohmann::json newerPage(const Records& records, std::optional<int64_t> after, std::optional<int64_t> count,
                         const Wanted& wanted);
}  // namespace DeskReply

}  // namespace quenta::service
