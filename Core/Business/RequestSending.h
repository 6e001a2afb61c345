#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "Core/Network/ProtocolBase.h"
#include "Platform/Foundation/Error.h"
#include "Platform/Foundation/NotificationCenter.h"

namespace quenta {

// What the request objects that answer by notification share: sending one packed message on the
// main connection, and the dictionaries of their outcomes.
namespace RequestSending {
// The outcome of a request that failed on its way (transport failure, no session, an answer that
// is not one).
constexpr int64_t kNetworkErrorCode = 404;
constexpr const char* kNetworkErrorText = "网络异常，请稍后再试！";
// The domain of the failure that an answer without a body, or of another command, becomes.
constexpr const char* kNotAnAnswerDomain = "server";

using Answer = std::function<void(const std::shared_ptr<ProtocolBase>& packet)>;
using Failure = std::function<void(const Error& error)>;

// Sends the packed message; exactly one handler runs, on the high-priority queue. An answer reaches
// onAnswer only when it carries a body and the command of the message: any other answer is a
// failure as a transport failure is (kNotAnAnswerDomain, text kNetworkErrorText). `keep` is held until
// then.
void send(std::shared_ptr<ProtocolBase> message, Answer onAnswer, Failure onFailure,
          std::shared_ptr<void> keep = nullptr);

// send(), where a failure posts `name` with networkFailure() and `extra`.
void sendReporting(std::shared_ptr<ProtocolBase> message, const char* name, Answer onAnswer, Dictionary extra = {});

// The answer read into a fresh message of its command.
template <class Message>
std::unique_ptr<Message> read(const std::shared_ptr<ProtocolBase>& packet);

// {"stateCode": code, "stateDesc": text when there is one}.
Dictionary state(int64_t code, const std::optional<std::string>& text);
// {"stateCode": kNetworkErrorCode, "stateDesc": kNetworkErrorText}.
Dictionary networkFailure();
// Adds the value under the key when there is one.
template <class Value>
void putSet(Dictionary& dictionary, const char* key, const std::optional<Value>& value) {
    if (value) dictionary[key] = *value;
}
// Posts the notification with no object.
void post(const std::string& name, Dictionary userInfo);
}  // namespace RequestSending

template <class Message>
std::unique_ptr<Message> RequestSending::read(const std::shared_ptr<ProtocolBase>& packet) {
    auto reply = std::make_unique<Message>();
    reply->parseBody(packet->body());
    return reply;
}

}  // namespace quenta
