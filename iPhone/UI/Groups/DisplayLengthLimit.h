#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "Platform/UIKit/TextRange.h"

namespace quenta {

// Keeps typed text within a display length (an ASCII character counts 1, a Chinese one 2; see
// FilterUtils::overInputLength). A change that fits is taken as typed; one that does not keeps as
// much of its start as fits, cut between characters, so a pasted text never leaves half a
// surrogate pair or a broken UTF-8 sequence behind.
namespace DisplayLengthLimit {

struct Verdict {
    bool accepted = true;                  // the change may go in as typed
    std::optional<std::string> cutText;    // refused: the text to show instead (none: keep the text)
};

// The verdict on replacing `range` (UTF-16 units) of `current` with `replacement`.
Verdict judge(std::string_view current, TextRange range, std::string_view replacement, int64_t maxLength);

}  // namespace DisplayLengthLimit
}  // namespace quenta
