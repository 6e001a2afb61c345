#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tools/local-service/LocalService.h"
#include "tools/local-service/SessionDesk.h"

namespace quenta::service {

// The account services of the service: SMS check codes (1101, before sign-in; one code remembered
// per mobile), the password reset with such a code (1109, before sign-in), the password change of a
// signed-in user (1110), the card of a user by mobile (2109) and the advertisements (7106).
// Passwords arrive encrypted (the reset under the service's key, the change under the session key);
// the account takes the new digest, and the desk keeps what arrived for the test to check. Handlers
// run on the service's run loop.
class AccountDesk {
public:
    static constexpr int64_t kStateBadMobile = 7;
    static constexpr const char* kBadMobileText = "手机号码无效";
    static constexpr int64_t kStateBadCheckCode = 8;
    static constexpr const char* kBadCheckCodeText = "验证码错误";
    static constexpr int64_t kStateNoPassword = 9;
    static constexpr const char* kNoPasswordText = "新密码无效";
    static constexpr int64_t kStateNoCard = 10;
    static constexpr const char* kNoCardText = "名片不存在";

    // A password change or reset as it arrived: the mobile and the encrypted new password.
    struct PasswordChange {
        std::string mobile;
        std::string newPassword;
    };

    AccountDesk(LocalService& service, SessionDesk& sessions);

    // The card answered for a mobile (2109), as the service sends it under "card".
    void setCard(const std::string& mobile, nlohmann::json card);
    // The advertisements answered (7106), as the service sends them under "adInfos".
    void setAds(nlohmann::json ads);
    // The last check code sent to a mobile; empty when none was.
    std::string checkCodeOf(const std::string& mobile) const;
    // Whether `code` is the code sent to the mobile; a matching code is used up.
    bool takeCheckCode(const std::string& mobile, const std::string& code);
    // A mobile number the service serves: "1" and 10 more digits, or the same after "+86".
    static bool isMobileNumber(const std::string& text);
    std::vector<PasswordChange> passwordChanges() const;
    // Called with the mobile and the code each time a check code is "sent" by SMS, on the thread
    // that answers; the program prints them, standing in for the SMS gateway. Set before start.
    using CheckCodeSent = std::function<void(const std::string& mobile, const std::string& code)>;
    void onCheckCodeSent(CheckCodeSent sent) { checkCodeSent_ = std::move(sent); }

private:
    std::vector<ServiceReply> sendCheckCode(const ReceivedFrame& request);
    std::vector<ServiceReply> resetPassword(const ReceivedFrame& request);
    std::vector<ServiceReply> changePassword(const ReceivedFrame& request);
    std::vector<ServiceReply> queryCard(const ReceivedFrame& request);
    std::vector<ServiceReply> queryAds(const ReceivedFrame& request);

    LocalService& service_;
    SessionDesk& sessions_;
    mutable std::mutex mutex_;
    std::map<std::string, std::string> checkCodes_;
    std::map<std::string, nlohmann::json> cards_;
    nlohmann::json ads_ = nlohmann::json::array();
    std::vector<PasswordChange> passwordChanges_;
    uint32_t codesSent_ = 0;
    CheckCodeSent checkCodeSent_;
};

}  // namespace quenta::service
