#include "tools/local-service/AccountDesk.h"

#include "tools/local-service/DeskReply.h"
#include "tools/local-service/SignedInMobile.h"

namespace quenta::service {

namespace {

constexpr uint32_t kFirstCheckCode = 271828;

}  // namespace

AccountDesk::AccountDesk(LocalService& service, SessionDesk& sessions) : service_(service), sessions_(sessions) {
    service_.on(1101, [this](const ReceivedFrame& request) { return sendCheckCode(request); });
    service_.on(1109, [this](const ReceivedFrame& request) { return resetPassword(request); });
    service_.on(1110, [this](const ReceivedFrame& request) { return changePassword(request); });
    service_.on(2109, [this](const ReceivedFrame& request) { return queryCard(request); });
    service_.on(7106, [this](const ReceivedFrame& request) { return queryAds(request); });
}

void AccountDesk::setCard(const std::string& mobile, nlohmann::json card) {
    std::lock_guard lock(mutex_);
    cards_[mobile] = std::move(card);
}

void AccountDesk::setAds(nlohmann::json ads) {
    std::lock_guard lock(mutex_);
    ads_ = std::move(ads);
}

std::string AccountDesk::checkCodeOf(const std::string& mobile) const {
    std::lock_guard lock(mutex_);
    const auto found = checkCodes_.find(mobile);
    return found == checkCodes_.end() ? std::string() : found->second;
}

std::vector<AccountDesk::PasswordChange> AccountDesk::passwordChanges() const {
    std::lock_guard lock(mutex_);
    return passwordChanges_;
}

std::vector<ServiceReply> AccountDesk::sendCheckCode(const ReceivedFrame& request) {
    const std::string mobile = bodyValue(request.packet.body, "mobile", std::string());
    if (mobile.empty()) return DeskReply::refusal(kStateBadMobile, kBadMobileText);
    std::lock_guard lock(mutex_);
    const std::string code = std::to_string(kFirstCheckCode + codesSent_++);
    checkCodes_[mobile] = code;
    return DeskReply::success({{"result", code}});
}

std::vector<ServiceReply> AccountDesk::resetPassword(const ReceivedFrame& request) {
    const nlohmann::json& body = request.packet.body;
    const std::string mobile = bodyValue(body, "loginName", std::string());
    const std::string code = bodyValue(body, "checkCode", std::string());
    const std::string newPassword = bodyValue(body, "newPassword", std::string());
    std::lock_guard lock(mutex_);
    const auto sent = checkCodes_.find(mobile);
    if (sent == checkCodes_.end() || code.empty() || sent->second != code) return DeskReply::refusal(kStateBadCheckCode, kBadCheckCodeText);
    if (newPassword.empty()) return DeskReply::refusal(kStateNoPassword, kNoPasswordText);
    checkCodes_.erase(sent);  // a code is good once
    passwordChanges_.push_back({mobile, newPassword});
    return DeskReply::success();
}

std::vector<ServiceReply> AccountDesk::changePassword(const ReceivedFrame& request) {
    const auto mobile = signedInMobile(sessions_, request.packet.body);
    if (!mobile) return DeskReply::refusal(SessionDesk::kStateNoSession, SessionDesk::kNoSessionText);
    const std::string newPassword = bodyValue(request.packet.body, "newPassword", std::string());
    if (newPassword.empty()) return DeskReply::refusal(kStateNoPassword, kNoPasswordText);
    std::lock_guard lock(mutex_);
    passwordChanges_.push_back({*mobile, newPassword});
    return DeskReply::success();
}

std::vector<ServiceReply> AccountDesk::queryCard(const ReceivedFrame& request) {
    if (!signedInMobile(sessions_, request.packet.body)) return DeskReply::refusal(SessionDesk::kStateNoSession, SessionDesk::kNoSessionText);
    const std::string mobile = bodyValue(request.packet.body, "mobile", std::string());
    std::lock_guard lock(mutex_);
    const auto found = cards_.find(mobile);
    if (found == cards_.end()) return DeskReply::refusal(kStateNoCard, kNoCardText);
    return DeskReply::success({{"card", found->second}});
}

std::vector<ServiceReply> AccountDesk::queryAds(const ReceivedFrame&) {
    std::lock_guard lock(mutex_);
    return DeskReply::success({{"adInfos", ads_}});
}

}  // namespace quenta::service
