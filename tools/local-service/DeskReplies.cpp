/*
 * Builds the single-element reply lists that a request handler returns, with refuse and agree both
 * going through answer.
 */
#include "tools/local-service/DeskReplies.h"

namespace quenta::service {

std::vector<ServiceReply> answer(nlohmann::json body) {
    ServiceReply reply;
    reply.body = std::move(body);
    return {std::move(reply)};
}

std::vector<ServiceReply> refuse(int64_t code, const char* text) { return answer({{"stateCode", code}, {"stateDesc", text}}); }

std::vector<ServiceReply> agree(nlohmann::json more) {
    // Overwrites a state the caller may have set; the body must be an object or null.
    more["stateCode"] = 0;
    more["stateDesc"] = "";
    return answer(std::move(more));
}

}  // namespace quenta::service
