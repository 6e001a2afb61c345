#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace quenta {

class ProtocolBase;

// The registration road and the device token. Is a mobile registered (1104, after waiting for the
// connection: 3 s, then 10 s more), the SMS check code (1101), registering with it (1103, then
// connecting and signing in), and the device token for remote notifications (1106). Answers are
// announced on the notification hub; the failures the screens do not wait for are silent.
class UserManager {
public:
    static constexpr const char* kCheckRegistration = "HVNOTIFY_CHECK_REGISTRATION";
    static constexpr const char* kCheckCodeUpdate = "HVNOTIFY_CHECKCODE_UPDATE";
    static constexpr const char* kRegister = "HVNOTIFY_REGISTER";
    static constexpr double kFirstConnectWait = 3.0;
    static constexpr double kSecondConnectWait = 10.0;
    static constexpr int64_t kConnectFailed = -1;

    static UserManager& getInstance();

    // Waits for the connection, then asks; a mobile not registered gets a check code first.
    void isMobileRegistered(const std::string& mobile);
    void checkMobileCode(const std::string& mobile);
    void registerUserWithName(const std::string& name, const std::string& mobile, const std::string& password,
                              const std::string& checkCode);
    // Nothing without a session.
    void updateDeviceTokenWithToken(const std::string& token, uint32_t status);

private:
    // The connection wait: `seconds`, then `onTimeout` when still not connected.
    void waitConnected(const std::string& mobile, double seconds, bool lastTry);
    void isMobileRegisteredInner(const std::string& mobile);
    void isMobileRegisteredCallback(const std::shared_ptr<ProtocolBase>& packet, const std::string& mobile);
};

}  // namespace quenta
