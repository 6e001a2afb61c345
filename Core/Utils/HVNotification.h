#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "Platform/Foundation/Bytes.h"
#include "Platform/Foundation/NotificationCenter.h"

namespace quenta {

// A notification that also carries the reply status of the request it reports.
class HVNotification : public Notification {
public:
    HVNotification() = default;
    HVNotification(std::string name, std::any object, Dictionary userInfo)
        : Notification(std::move(name), std::move(object), std::move(userInfo)) {}

    static HVNotification notificationWithName(std::string name, std::any object, Dictionary userInfo = {}) {
        return HVNotification(std::move(name), std::move(object), std::move(userInfo));
    }
    std::shared_ptr<Notification> clone() const override { return std::make_shared<HVNotification>(*this); }

    int32_t stateCode() const { return stateCode_; }
    void setStateCode(int32_t code) { stateCode_ = code; }
    const std::string& stateDesc() const { return stateDesc_; }
    void setStateDesc(std::string text) { stateDesc_ = std::move(text); }

    // Archive under the keys "name", "object", "userInfo", Outcome::kCodeKey and Outcome::kDescKey. Texts, integers,
    // reals and booleans survive; values of other types are left out of the archive.
    Bytes archive() const;
    static std::optional<HVNotification> unarchive(const Bytes& archive);

private:
    int32_t stateCode_ = 0;
    std::string stateDesc_;
};

}  // namespace quenta
