/*
 * Finds the account behind a request body by scanning a copy of the session list; the connection
 * the request came on plays no part.
 */
#include "tools/local-service/SignedInMobile.h"

namespace quenta::service {

std::optional<std::string> signedInMobile(const SessionDesk& sessions, const nlohmann::json& body) {
    const std::string sessionId = bodyValue(body, "sessionId", std::string());
    if (sessionId.empty()) return std::nullopt;
    for (const auto& session : sessions.sessions()) {
        if (session.sessionId == sessionId && !session.signedOut) return session.mobile;
    }
    return std::nullopt;
}

}  // namespace quenta::service
