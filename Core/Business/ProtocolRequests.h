#pragma once

#include <functional>
#include <memory>

#include "Core/Network/ResendTable.h"
#include "Platform/Foundation/Error.h"

namespace quenta {

class ProtocolBase;

// Sending one packed request of the business managers on the main connection.
namespace ProtocolRequests {

using Response = std::function<void(const std::shared_ptr<ProtocolBase>& answer)>;
using Failure = std::function<void(const Error& error)>;

// Sends the packed request by the table; its answer goes to `onResponse`, a transport failure to
// `onFailure` (each when given), on the high-priority global queue. Without either the answer is
// dropped. `keep` is held until the outcome. Every sender of the business services goes through it.
void send(std::shared_ptr<ProtocolBase> request, Response onResponse = {}, Failure onFailure = {},
          const ResendTable& intervals = ResendTables::kDefault, std::shared_ptr<void> keep = nullptr);
// True when the answer carries the command code.
bool isAnswerOf(const std::shared_ptr<ProtocolBase>& answer, uint32_t code);

}  // namespace ProtocolRequests

}  // namespace quenta
