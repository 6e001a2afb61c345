/*
 * Answers account requests from state held in memory: check codes, cards, ads and the password
 * changes that went through. Accounts, digests and session keys stay with the SessionDesk. A reset
 * takes two requests: sendCheckCode stores a code under the mobile, then resetPassword redeems it
 * through takeCheckCode before it sets the digest. mutex_ guards the desk's own state and is not
 * recursive, so a handler must not hold it while it calls takeCheckCode.
 */
#include "tools/local-service/AccountDesk.h"

#include <string_view>

#include "tools/local-service/BodyValue.h"
#include "tools/local-service/DeskReply.h"

namespace quenta::service {

namespace {

constexpr uint32_t kFirstCheckCode = 271828;

}  // namespace

AccountDesk::AccountDesk(LocalService& service, SessionDesk& sessions) : service_(service), sessions_(sessions) {
    // The handlers capture this, so the desk has to stay alive for as long as the service may call
    // them.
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

bool AccountDesk::takeCheckCode(const std::string& mobile, const std::string& code) {
    std::lock_guard lock(mutex_);
    const auto sent = checkCodes_.find(mobile);
    // Compare and erase share one lock, so two requests with the same code cannot both pass. A
    // wrong code leaves the stored one in place.
    if (sent == checkCodes_.end() || code.empty() || sent->second != code) return false;
    checkCodes_.erase(sent);  // a code is good once
    return true;
}

bool AccountDesk::isMobileNumber(const std::string& text) {
    // With "+86" a number has 14 characters and substr(3) leaves the 11 to test; without it the
    // whole text is tested.
    const std::string_view local = std::string_view(text).starts_with("+86") ? std::string_view(text).substr(3) : text;
    // The size test comes first because front() needs a non-empty view.
    return local.size() == 11 && local.front() == '1' &&
           local.find_first_not_of("0123456789") == std::string_view::npos;
}

std::vector<ServiceReply> AccountDesk::sendCheckCode(const ReceivedFrame& request) {
    const std::string mobile = bodyValue(request.packet.body, "mobile", std::string());
    if (!isMobileNumber(mobile)) return DeskReply::refusal(kStateBadMobile, kBadMobileText);
    std::string code;
    {
        std::lock_guard lock(mutex_);
        // The counter makes each code differ from the one before: the first is 271828, the second
        // 271829.
        code = std::to_string(kFirstCheckCode + codesSent_++);
        checkCodes_[mobile] = code;
    }
    // Called after the lock is released, so the callback may itself call checkCodeOf.
    if (checkCodeSent_) checkCodeSent_(mobile, code);
    return DeskReply::success({{"result", code}});
}

std::vector<ServiceReply> AccountDesk::resetPassword(const ReceivedFrame& request) {
    const nlohmann::json& body = request.packet.body;
    const std::string mobile = bodyValue(body, "loginName", std::string());
    const std::string code = bodyValue(body, "checkCode", std::string());
    const std::string newPassword = bodyValue(body, "newPassword", std::string());
    // The code is used up here, so a request refused further down needs a new one.
    if (!takeCheckCode(mobile, code)) return DeskReply::refusal(kStateBadCheckCode, kBadCheckCodeText);
    if (!sessions_.hasAccount(mobile)) return DeskReply::refusal(SessionDesk::kStateUnknownUser, SessionDesk::kUnknownUserText);
    auto digest = sessions_.digestFromRSA(newPassword);
    if (!digest) return DeskReply::refusal(kStateNoPassword, kNoPasswordText);
    sessions_.setPasswordDigest(mobile, std::move(*digest));
    std::lock_guard lock(mutex_);
    passwordChanges_.push_back({mobile, newPassword});
    return DeskReply::success();
}

std::vector<ServiceReply> AccountDesk::changePassword(const ReceivedFrame& request) {
    const auto mobile = sessions_.accountOf(request);
    if (!mobile) return DeskReply::refusal(SessionDesk::kStateNoSession, SessionDesk::kNoSessionText);
    const std::string newPassword = bodyValue(request.packet.body, "newPassword", std::string());
    const auto key = sessions_.keyOf(request);
    // A session without a key gets the same refusal as a password that yields no digest.
    auto digest = key ? SessionDesk::digestFromAES(newPassword, *key) : std::nullopt;
    if (!digest) return DeskReply::refusal(kStateNoPassword, kNoPasswordText);
    sessions_.setPasswordDigest(*mobile, std::move(*digest));
    std::lock_guard lock(mutex_);
    passwordChanges_.push_back({*mobile, newPassword});
    return DeskReply::success();
}

std::vector<ServiceReply> AccountDesk::queryCard(const ReceivedFrame& request) {
    if (!sessions_.accountOf(request)) return DeskReply::refusal(SessionDesk::kStateNoSession, SessionDesk::kNoSessionText);
    const std::string mobile = bodyValue(request.packet.body, "mobile", std::string());
    // Held until the reply is built, because found points into cards_.
    std::lock_guard lock(mutex_);
    const auto found = cards_.find(mobile);
    if (found == cards_.end()) return DeskReply::refusal(kStateNoCard, kNoCardText);
    return DeskReply::success({{"card", found->second}});
}

std::vector<ServiceReply> AccountDesk::queryAds(const ReceivedFrame&) {
    std::lock_guard lock(mutex_);
    // An empty array until setAds has been called.
    return DeskReply::success({{"adInfos", ads_}});
}

}  // namespace quenta::service
