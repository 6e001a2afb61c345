#pragma once

#include <cstddef>

namespace quenta {

// A run of text as a start and a length, counted in UTF-16 units as the phone's strings count them.
struct TextRange {
    size_t location = 0;
    size_t length = 0;
    size_t end() const { return location + length; }
    bool operator==(const TextRange&) const = default;
};

}  // namespace quenta
