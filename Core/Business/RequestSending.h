#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "Core/Network/ProtocolBase.h"
#include "Core/Network/ResendTable.h"
#include "Platform/Foundation/DispatchQueue.h"
#include "Platform/Foundation/Error.h"
#include "Platform/Foundation/NotificationCenter.h"

namespace quenta {

// The one way the business services send a request on the main connection, and what their answer
// handlers share.
namespace RequestSending {
// The domain of the failure that an answer of another command, or without a body, becomes
// (expecting()).
constexpr const char* kNotAnAnswerDomain = "server";

using Answer = std::function<void(const std::shared_ptr<ProtocolBase>& packet)>;
using Failure = std::function<void(const Error& error)>;

// Sends the packed message: whatever answers it goes to `onAnswer`, a transport failure to
// `onFailure` (each when given; without either the answer is dropped), on the high-priority global
// queue, or on `answerQueue` when given (an answer that takes long to apply). `keep` is held until
// then.
void send(std::shared_ptr<ProtocolBase> message, Answer onAnswer = {}, Failure onFailure = {},
          std::shared_ptr<void> keep = nullptr, const ResendTable& intervals = ResendTables::kDefault,
          std::shared_ptr<DispatchQueue> answerQueue = nullptr);

// An answer handler for the packed `message` that passes on only an answer of its command with a
// body object; any other answer goes to `onFailure` as a failure of kNotAnAnswerDomain with the
// text Outcome::kNetworkErrorText.
[[nodiscard]] Answer expecting(const ProtocolBase& message, Answer onAnswer, Failure onFailure);

// A failure handler that posts `name` (no object) with Outcome::networkFailure() and `extra`.
[[nodiscard]] Failure reportingAs(const char* name, Dictionary extra = {});

// Whether the packet answers `command`; and whether it also carries a body object.
[[nodiscard]] bool isAnswerOf(const std::shared_ptr<ProtocolBase>& packet, uint32_t command);
[[nodiscard]] bool isAnswerWithBody(const std::shared_ptr<ProtocolBase>& packet, uint32_t command);

// The answer read into a fresh message of its command.
template <class Message>
std::unique_ptr<Message> read(const std::shared_ptr<ProtocolBase>& packet) {
    auto reply = std::make_unique<Message>();
    reply->parseBody(packet->body());
    return reply;
}

// Adds the value under the key when there is one.
template <class Value>
void putSet(Dictionary& dictionary, const char* key, const std::optional<Value>& value) {
    if (value) dictionary[key] = *value;
}

// Posts the notification with no object.
void post(const std::string& name, Dictionary userInfo = {});

// Calls `call` with the delegate on the main loop, when the delegate is still there.
template <class Delegate, class Call>
void tellOnMain(const std::weak_ptr<Delegate>& delegate, Call call) {
    Dispatch::async_main([delegate, call = std::move(call)] {
        if (auto alive = delegate.lock()) call(*alive);
    });
}
}  // namespace RequestSending

}  // namespace quenta
