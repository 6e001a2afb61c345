#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

namespace quenta::JsonDocument {

// Deeper than any body of the protocol or any file of the program nests (they need about six).
constexpr size_t kMaxDepth = 32;

// The value of a JSON text read from outside the program (the network, a file), or the discarded
// value (is_discarded()) when it is not JSON or nests arrays and objects deeper than kMaxDepth. An
// escaped lone surrogate ("\ud800") reads as U+FFFD rather than failing the whole text.
// The depth is checked before anything is built, so a small text can neither make a huge document
// nor one that overflows the stack when it is written out or read recursively.
nlohmann::json parse(std::string_view text);

// A text may escape a lone surrogate ("\ud800"), which is no character, and the parser refuses the
// whole document for it. The text with each such escape made "\ufffd" (as long, U+FFFD), or
// nothing when it has none.
std::optional<std::string> withLoneSurrogatesReplaced(std::string_view text);

}  // namespace quenta::JsonDocument
