#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "Core/Model/HVModelMessage.h"
#include "Platform/Foundation/Error.h"

namespace quenta {

class ProtocolBase;
class QueryResourceInfo;

// Sends one stored chat message: an attachment the service does not hold yet is uploaded first
// (asked with 8103, sent over the resource connection), then the message goes out (5101) and the
// service's answer (its id, time and state) is written back onto the stored message, or onto its
// kept record when the store refused it (HVUserMessageBuzManager::changeOwnMessage). A failure
// marks the message failed (-2), stores it and shows its text as a toast. A message is written to
// the service once: after a lost answer it ends failed, and only the user sends it again.
class UserMessageManager {
public:
    static constexpr int32_t kRecipientFailed = 1;
    static constexpr uint32_t kResourceStored = 0;
    static constexpr uint32_t kResourceUnknown = 803;
    static constexpr double kToastSeconds = 2.0;
    static constexpr const char* kToastPosition = "center";
    static constexpr const char* kNullSession = "null sessionid";
    static constexpr const char* kUnknownError = "未知错误";

    static UserMessageManager& getInstance();

    // Starts the road for a message stored (or kept) by the user-message manager: a copy that shares
    // nothing with the screens (HVUserMessageBuzManager::storeOwnMessage hands one over); the
    // stored record learns the answer through the store's announcement.
    void sendInstantMsg(const std::shared_ptr<HVModelMessage>& message);

    void checkResourceExist(const std::shared_ptr<HVModelMessage>& message);
    void checkResourceExistCallback(const QueryResourceInfo& answer, const std::shared_ptr<HVModelMessage>& message);
    void sendInstantMsgInnner(const std::shared_ptr<HVModelMessage>& message);
    void sendInstantMsgCallback(const std::shared_ptr<ProtocolBase>& packet,
                                const std::shared_ptr<HVModelMessage>& message);
    void onError(const std::string& reason, const std::shared_ptr<HVModelMessage>& message);

private:
    static void showToast(const std::string& text);
};

}  // namespace quenta
