#pragma once

#include <cstdint>
#include <memory>

namespace quenta {

class ProtocolBase;

// Asks for the SMS delivery states of a group message (5112) and posts
// "HVNOTIFY_MSGGROUP_SMS_STATUS_QUERY" (object: this request) with the answer's Outcome and
// "statusList" whatever the code; a transport failure or an answer without a body posts the
// Outcome {kNoAnswerCode, kNoAnswerText}. Without a session nothing happens.
class HVQuerySmsSendStatusRequest : public std::enable_shared_from_this<HVQuerySmsSendStatusRequest> {
public:
    static constexpr const char* kSmsStatusQuery = "HVNOTIFY_MSGGROUP_SMS_STATUS_QUERY";
    static constexpr int64_t kNoAnswerCode = -1;
    static constexpr const char* kNoAnswerText = "服务器无响应";

    void querySmsSendStatus(int64_t messageServerId);

private:
    void querySmsSendStatusCallback(const std::shared_ptr<ProtocolBase>& packet);
    void queryOnError();
};

}  // namespace quenta
