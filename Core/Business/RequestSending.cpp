#include "Core/Business/RequestSending.h"

#include "Core/Network/MessageManager.h"
#include "Core/Network/MessageManagerDelegate.h"
#include "Core/Network/ProtocolBase.h"
#include "Core/Network/ResendTable.h"
#include "Core/Utils/HVNotificationCenter.h"

namespace quenta::RequestSending {

void send(std::shared_ptr<ProtocolBase> message, Answer onAnswer, Failure onFailure, std::shared_ptr<void> keep) {
    const int32_t command = static_cast<int32_t>(message->packageHeader().ptclModelType);
    auto delegate = std::make_shared<MessageManagerDelegate>(
        std::move(keep), [onFailure](const Error& error, const std::any&) { onFailure(error); },
        [command, onAnswer, onFailure](const std::shared_ptr<ProtocolBase>& packet, const std::any&) {
            if (!packet || !packet->body() || packet->getProtocolType() != command) {
                onFailure(Error{kNotAnAnswerDomain, 0, kNetworkErrorText});
                return;
            }
            onAnswer(packet);
        },
        std::any());
    MessageManager::getInstance()->sendMessage(std::move(message), ResendTables::kDefault, std::move(delegate));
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
