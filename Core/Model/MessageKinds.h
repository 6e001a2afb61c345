#pragma once

#include <cstdint>

namespace quenta {

// What a chat message is ("messageType" on the wire, message_type in the store).
enum class MessageKind : int64_t {
    display = 0,  // made for a screen only
    personal = 1,
    group = 2,
    microblog = 3,
};

// How far the sending of a message is ("sendingState" on the wire, send_state in the store). A
// refusal of the service may leave another code of its own.
enum class SendState : int64_t {
    sent = 0,
    sending = 1,
    failed = -2,
};

// The number the wire and the store carry.
constexpr int64_t code(MessageKind kind) { return static_cast<int64_t>(kind); }
constexpr int64_t code(SendState state) { return static_cast<int64_t>(state); }

}  // namespace quenta
