#include "Core/Business/RequestSending.h"

#include "Core/Business/ProtocolRequests.h"
#include "Core/Network/ProtocolBase.h"
#include "Core/Network/ResendTable.h"
#include "Core/Utils/HVNotificationCenter.h"

namespace quenta::RequestSending {

void send(std::shared_ptr<ProtocolBase> message, Answer onAnswer, Failure onFailure, std::shared_ptr<void> keep) {
    const int32_t command = static_cast<int32_t>(message->packageHeader().ptclModelType);
    ProtocolRequests::send(
        std::move(message),
        [command, onAnswer, onFailure](const std::shared_ptr<ProtocolBase>& packet) {
            if (!packet || !packet->body() || packet->getProtocolType() != command) {
                onFailure(Error{kNotAnAnswerDomain, 0, kNetworkErrorText});
                return;
            }
            onAnswer(packet);
        },
        onFailure, ResendTables::kDefault, std::move(keep));
}

void sendReporting(std::shared_ptr<ProtocolBase> message, const char* name, Answer onAnswer, Dictionary extra) {
    send(std::move(message), std::move(onAnswer), [name, extra](const Error&) {
        Dictionary info = networkFailure();
        info.insert(extra.begin(), extra.end());
        post(name, std::move(info));
    });
}

Dictionary state(int64_t code, const std::optional<std::string>& text) {
    Dictionary dictionary{{"stateCode", code}};
    putSet(dictionary, "stateDesc", text);
    return dictionary;
}

Dictionary networkFailure() { return state(kNetworkErrorCode, std::string(kNetworkErrorText)); }

void post(const std::string& name, Dictionary userInfo) {
    HVNotificationCenter::postNotificationName(name, {}, std::move(userInfo));
}

}  // namespace quenta::RequestSending
