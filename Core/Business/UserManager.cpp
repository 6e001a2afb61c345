#include "Core/Business/UserManager.h"

#include "Core/Business/RequestSending.h"
#include "Core/Network/MessageManagerDelegate.h"
#include "Core/Network/Session/SessionMaintainer.h"
#include "Core/Network/Session/SessionManager.h"
#include "Core/Protocol/ProtocolIsMobileRegistered.h"
#include "Core/Protocol/ProtocolRegisterWithCheckCode.h"
#include "Core/Protocol/ProtocolSendCheckCodeSMS.h"
#include "Core/Protocol/ProtocolUpdateDeviceToken.h"
#include "Core/Utils/EncryptUtils.h"
#include "Core/Utils/HVNotificationCenter.h"
#include "Core/Utils/Outcome.h"

namespace quenta {

namespace {
using Packet = std::shared_ptr<ProtocolBase>;
using RequestSending::isAnswerOf;

// The answer's outcome; the keys of the result follow even without a text: a screen needs them
// most when the service gave none.
Dictionary stateOf(const ProtocolSessionBase& answer) { return Outcome::of(answer).dictionary(); }

void postConnectFailed() {
    HVNotificationCenter::postNotificationName(UserManager::kCheckRegistration, {},
                                               Outcome{UserManager::kConnectFailed, std::nullopt}.dictionary());
}
}  // namespace

UserManager& UserManager::getInstance() {
    static UserManager instance;
    return instance;
}

void UserManager::isMobileRegistered(const std::string& mobile) {
    if (SessionMaintainer::getInstance()->connect()) {
        isMobileRegisteredInner(mobile);
        return;
    }
    waitConnected(mobile, kFirstConnectWait, false);
}

void UserManager::waitConnected(const std::string& mobile, double seconds, bool lastTry) {
    SessionMaintainer::getInstance()->checkIsConnect(
        std::make_shared<MessageManagerDelegate>(
            nullptr,
            [this, mobile, lastTry](const Error&, const std::any&) {
                if (lastTry) {
                    postConnectFailed();
                } else {
                    waitConnected(mobile, kSecondConnectWait, true);
                }
            },
            [this, mobile](const Packet&, const std::any&) { isMobileRegisteredInner(mobile); }, std::any()),
        seconds);
}

void UserManager::isMobileRegisteredInner(const std::string& mobile) {
    auto request = std::make_shared<ProtocolIsMobileRegistered>();
    request->setMobile(mobile);
    request->pack();
    RequestSending::send(
        request, [this, mobile](const Packet& packet) { isMobileRegisteredCallback(packet, mobile); },
        [](const Error&) { postConnectFailed(); });
}

void UserManager::isMobileRegisteredCallback(const Packet& packet, const std::string& mobile) {
    if (!isAnswerOf(packet, ProtocolIsMobileRegistered::kCode)) return;
    ProtocolIsMobileRegistered answer;
    answer.parseBody(packet->body());
    Dictionary info = stateOf(answer);
    info["result"] = static_cast<int64_t>(answer.result());
    HVNotificationCenter::postNotificationName(kCheckRegistration, {}, std::move(info));
    // Asked only once the answer is on its way to the main thread: the code's answer must not
    // overtake it, or the registration screen that the answer opens would miss the code.
    if (answer.stateCode() == 0 && answer.result() == 0) checkMobileCode(mobile);
}

void UserManager::checkMobileCode(const std::string& mobile) {
    auto request = std::make_shared<ProtocolSendCheckCodeSMS>();
    request->setMobile(mobile);
    request->pack();
    RequestSending::send(request, [mobile](const Packet& packet) {
        if (!isAnswerOf(packet, ProtocolSendCheckCodeSMS::kCode)) return;
        ProtocolSendCheckCodeSMS answer;
        answer.parseBody(packet->body());
        Dictionary info = stateOf(answer);
        info["mobile"] = mobile;
        if (answer.resultCode()) info["resultCode"] = *answer.resultCode();
        HVNotificationCenter::postNotificationName(kCheckCodeUpdate, {}, std::move(info));
    });
}

void UserManager::registerUserWithName(const std::string& name, const std::string& mobile, const std::string& password,
                                       const std::string& checkCode) {
    auto request = std::make_shared<ProtocolRegisterWithCheckCode>();
    request->setName(name);
    request->setMobile(mobile);
    request->setCode(checkCode);
    if (const auto digest = EncryptUtils::getPasswordMD5(password)) request->setPwd(EncryptUtils::getPasswordRSA(*digest));
    request->pack();
    RequestSending::send(request, [](const Packet& packet) {
        if (!isAnswerOf(packet, ProtocolRegisterWithCheckCode::kCode)) return;
        ProtocolRegisterWithCheckCode answer;
        answer.parseBody(packet->body());
        if (answer.stateCode() == 0) SessionMaintainer::getInstance()->connectAndLogin();
        HVNotificationCenter::postNotificationName(kRegister, {}, stateOf(answer));
    });
}

void UserManager::updateDeviceTokenWithToken(const std::string& token, uint32_t status) {
    const auto sessionId = SessionManager::getInstance()->currentSessionId();
    if (!sessionId) return;
    auto request = std::make_shared<ProtocolUpdateDeviceToken>();
    request->setSessionID(sessionId);
    request->setDeviceToken(token);
    request->setStatus(status);
    request->pack();
    RequestSending::send(request);
}

}  // namespace quenta
