#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Core/Model/HVModelMessage.h"

namespace quenta::ReceivedMessageCheck {

// The largest text and attachment name of a message from the service that is stored, in bytes
// of UTF-8.
constexpr size_t kMaxTextBytes = 256 * 1024;
constexpr size_t kMaxAttachmentNameBytes = 1024;
// The length of the Base64 of the largest text: a longer string of a message read from the wire is
// over the caps.
constexpr size_t kMaxWireStringLength = (kMaxTextBytes + 2) / 3 * 4;
// What a conversation shows in place of a text too large to keep.
constexpr const char* kTooLargeText = "[消息过大，无法接收]";
// The longest organisation account name a one-to-one dialog may have.
constexpr size_t kMaxAccountNameBytes = 64;

// Why a message that the service pushed or synchronised is not stored; none when it may be. It
// needs the service's id (an integer of 64 bits: one without it would be stored again at every
// delivery), a dialog that is a mobile number or an organisation account's login name (one-to-one)
// or "Qun-" and a group id of 64 bits (the others), and a text and an attachment name within the caps above.
std::optional<std::string> problemOf(const HVModelMessage& message);

// What is stored of a message: each road stores the result of the check, never the message it
// handed in, since a text too large to keep is replaced.

// The message itself, or, when its text is over kMaxTextBytes or a string of it was left out in
// reading for its size (`oversizedString`), a copy whose text is kTooLargeText and which has no
// attachment, so that the conversation tells that a message was not received; standard error
// names it.
[[nodiscard]] std::shared_ptr<HVModelMessage> keepable(const std::shared_ptr<HVModelMessage>& message, bool oversizedString);

// The message to store for one received (keepable), or none when it may not be stored (named with
// its problem on standard error).
[[nodiscard]] std::shared_ptr<HVModelMessage> acceptable(const std::shared_ptr<HVModelMessage>& received);

// The messages to store, in order (acceptable, each).
[[nodiscard]] std::vector<std::shared_ptr<HVModelMessage>> acceptable(const std::vector<std::shared_ptr<HVModelMessage>>& messages);

}  // namespace quenta::ReceivedMessageCheck
