/*
 * Gives the desks their common reply bodies, the sign-in check in front of their handlers, and
 * paging over records kept in an id-ordered map. A request passes through the wrapper that
 * onSignedIn installs, which finds the account and then calls the desk's handler. The page
 * functions take no lock, so the caller holds its own while they read its map.
 */
#include "tools/local-service/DeskReply.h"

#include "tools/local-service/SessionDesk.h"

namespace quenta::service::DeskReply {

std::vector<ServiceReply> success(nlohmann::json body) {
    ServiceReply reply;
    reply.body = std::move(body);
    reply.body["stateCode"] = 0;
    reply.body["stateDesc"] = "";
    return {std::move(reply)};
}

std::vector<ServiceReply> answer(nlohmann::json body) {
    ServiceReply reply;
    reply.body = std::move(body);
    return {std::move(reply)};
}

std::vector<ServiceReply> refusal(int64_t code, const std::string& text) {
    return answer({{"stateCode", code}, {"stateDesc", text}});
}

std::vector<ServiceReply> noSession() { return refusal(kStateNoSession, kNoSessionText); }

std::vector<ServiceReply> notFound() { return refusal(kStateNotFound, kNotFoundText); }

// Each command gets its own copy of the handler, but `sessions` is captured by reference and so
// must outlive the installed handlers, as must whatever the handler itself points to.
void onSignedIn(LocalService& service, const SessionDesk& sessions, std::initializer_list<uint32_t> commands,
                AccountHandler handler) {
    for (const uint32_t command : commands) {
        service.on(command, [&sessions, handler](const ReceivedFrame& request) {
            const auto account = sessions.accountOf(request);
            if (!account) return noSession();
            // Lets handlers read values without checking each type: a title sent as a number makes
            // value() throw, and the request ends as a refusal. Other exceptions pass through.
            try {
                return handler(request.packet.command, request.packet.body, *account);
            } catch (const nlohmann::json::exception&) {
                return refusal(kStateBadRequest, kBadRequestText);
            }
        });
    }
}

std::optional<int64_t> integer(const nlohmann::json& body, const char* key) {
    const auto found = body.find(key);
    if (found == body.end() || !found->is_number_integer()) return std::nullopt;
    return found->get<int64_t>();
}

std::vector<nlohmann::json> ownedBy(const Records& records, const std::string& account) {
    std::vector<nlohmann::json> owned;
    for (const auto& [id, record] : records) {
        if (record.value("owner", "") == account) owned.push_back(record);
    }
    return owned;
}

namespace {
// A missing, zero or negative count means no limit, so such a page is never full.
bool full(const nlohmann::json& page, std::optional<int64_t> count) {
    return count && *count > 0 && static_cast<int64_t>(page.size()) >= *count;
}
}  // namespace

nlohmann::json olderPage(const Records& records, std::optional<int64_t> before, std::optional<int64_t> count,
                         const Wanted& wanted) {
    nlohmann::json page = nlohmann::json::array();
    for (auto it = records.rbegin(); it != records.rend() && !full(page, count); ++it) {
        // Ids 1 to 5 with before 4 and count 2 give 3, then 2. Records that `wanted` rejects do
        // not use up the count.
        if (before && *before > 0 && it->first >= *before) continue;
        if (wanted(it->second)) page.push_back(it->second);
    }
    return page;
}

nlohmann::json newerPage(const Records& records, std::optional<int64_t> after, std::optional<int64_t> count,
                         const Wanted& wanted) {
    nlohmann::json page = nlohmann::json::array();
    // upper_bound leaves out the known id itself: with ids 1, 2, 3 and 5, after 2 starts at 3.
    // Without `after` it starts above 0.
    for (auto it = records.upper_bound(after.value_or(0)); it != records.end() && !full(page, count); ++it) {
        if (wanted(it->second)) page.push_back(it->second);
    }
    return page;
}

}  // namespace quenta::service::DeskReply
