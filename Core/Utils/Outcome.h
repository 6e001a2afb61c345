#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "Platform/Foundation/NotificationCenter.h"

namespace quenta {

// How a request ended, as the notifications that report it carry it: {"stateCode": code,
// "stateDesc": desc}. Code 0 is success; other codes are the service's or this client's own.
struct Outcome {
    static constexpr const char* kCodeKey = "stateCode";
    static constexpr const char* kDescKey = "stateDesc";
    static constexpr int64_t kSuccessCode = 0;
    // A request that failed on its way: a transport failure, no session, an answer that is not one.
    static constexpr int64_t kNetworkErrorCode = 404;
    static constexpr const char* kNetworkErrorText = "网络异常，请稍后再试！";

    int64_t code = kSuccessCode;
    std::optional<std::string> desc;  // absent when there is no text; the notification then has no kDescKey

    static Outcome networkFailure() { return {kNetworkErrorCode, kNetworkErrorText}; }
    // The status a reply of the service carries (its stateCode() and stateDesc()).
    template <class Reply>
    static Outcome of(const Reply& reply) {
        return {static_cast<int64_t>(reply.stateCode()), reply.stateDesc()};
    }
    // The outcome a notification's user info carries: none when kCodeKey is absent or not an
    // int64_t; a kDescKey that is not text reads as absent.
    static std::optional<Outcome> from(const Dictionary& userInfo);
    static std::optional<Outcome> from(const Notification& notification) { return from(notification.userInfo()); }

    bool succeeded() const { return code == kSuccessCode; }
    // The text; empty when there is none.
    std::string text() const { return desc.value_or(std::string()); }
    // Puts kCodeKey and, when there is a text, kDescKey into the user info.
    void writeTo(Dictionary& userInfo) const;
    Dictionary dictionary() const;

    friend bool operator==(const Outcome&, const Outcome&) = default;
};

}  // namespace quenta
