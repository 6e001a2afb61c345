#include "Core/Business/SysMessageManager.h"

#include "Core/Business/RequestSending.h"
#include "Core/Network/Session/SessionManager.h"
#include "Core/Protocol/ProtocolGetSysMessage.h"

namespace quenta {

SysMessageManager& SysMessageManager::getInstance() {
    static SysMessageManager instance;
    return instance;
}

void SysMessageManager::getSysMsg() {
    const auto sessionId = SessionManager::getInstance()->currentSessionId();
    if (!sessionId) return;
    auto request = std::make_shared<ProtocolGetSysMessage>();
    request->setSessionID(sessionId);
    request->pack();
    RequestSending::send(std::move(request));
}

}  // namespace quenta
