#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace quenta {

// Field types of the records: an absent value differs from 0 and from the empty text.
using Text = std::optional<std::string>;
using Number = std::optional<int64_t>;

}  // namespace quenta
