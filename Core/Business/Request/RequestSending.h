#pragma once

#include <functional>
#include <memory>

#include "Platform/Foundation/DispatchQueue.h"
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

// Calls `call` with the delegate on the main loop, when the delegate is still there.
template <class Delegate, class Call>
void tellOnMain(const std::weak_ptr<Delegate>& delegate, Call call) {
    Dispatch::async_main([delegate, call = std::move(call)] {
        if (auto alive = delegate.lock()) call(*alive);
    });
}

}  // namespace RequestSending

}  // namespace quenta
