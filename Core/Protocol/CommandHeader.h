#pragma once

#include <cstdint>

namespace quenta {

class ProtocolBase;

// The header values the message classes of the newer style set when they are made, and the
// sequence number every request takes.
namespace CommandHeader {

// Gives a request the next number of the shared Sequencer, so that no two requests in flight share
// one (a shared number would let one request take the other's reply). A sender may still set its
// own with setHeaderSeq().
void takeSequenceNumber(ProtocolBase& message);
// A request of the client: its command code, msgAction 1 and the next sequence number.
void initRequest(ProtocolBase& message, uint32_t code);
// A push of the service: its command code and the msgAction of its acknowledgement.
void initPush(ProtocolBase& message, uint32_t code);

}  // namespace CommandHeader

}  // namespace quenta
