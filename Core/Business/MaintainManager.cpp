/*
 * Sends the user's feedback as a single request. The sender is read from the settings at the
 * moment of the call, and no handler is passed, so the caller learns nothing of the outcome.
 */
#include "Core/Business/MaintainManager.h"

#include "Core/Business/RequestSending.h"
#include "Core/Protocol/ProtocolSubmitFeedback.h"
#include "Core/Utils/HVSettings.h"

namespace quenta {

MaintainManager& MaintainManager::getInstance() {
    static MaintainManager instance;
    return instance;
}

void MaintainManager::submitFeedBackWithContent(const std::string& content) {
    auto request = std::make_shared<ProtocolSubmitFeedback>();
    request->setLoginName(HVSettings::getInstance()->loginMobileNumber());
    request->setContent(content);
    request->pack();
    RequestSending::send(std::move(request));
}

}  // namespace quenta
