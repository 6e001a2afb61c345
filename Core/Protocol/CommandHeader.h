#pragma once

#include <cstdint>

namespace quenta {

class ProtocolBase;

// The header values the message classes of the newer style set when they are made. The sequence
// number is not one of them: the sender gives it when the request is sent.
namespace CommandHeader {

// A request of the client: its command code and msgAction 1.
void initRequest(ProtocolBase& message, uint32_t code);
// A push of the service: its command code and the msgAction of its acknowledgement.
void initPush(ProtocolBase& message, uint32_t code);

}  // namespace CommandHeader

}  // namespace quenta
