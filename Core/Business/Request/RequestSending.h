#pragma once

#include <functional>
#include <memory>

#include "Platform/Foundation/Error.h"

namespace quenta {

class ProtocolBase;

namespace RequestSending {

using AnswerHandler = std::function<void(const std::shared_ptr<ProtocolBase>& packet)>;
using ErrorHandler = std::function<void(const Error& error)>;

// Hands a packed message to the main connection. `owner` is kept alive until the outcome; the
// answer goes to `onAnswer`, a transport failure to `onError` (none: dropped), on the high-priority
// global queue.
void send(std::shared_ptr<ProtocolBase> message, std::shared_ptr<void> owner, AnswerHandler onAnswer,
          ErrorHandler onError);

// Whether the packet answers `command` and carries a body object.
bool isAnswerWithBody(const std::shared_ptr<ProtocolBase>& packet, uint32_t command);

}  // namespace RequestSending

}  // namespace quenta
