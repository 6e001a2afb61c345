#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>

namespace quenta {

// Passes a JSON text through piece by piece, but a string longer than `maxLength` characters (an
// escape counts as one) comes out as "": it is never held whole, only up to the point where it
// passes the length. The strings of the text are numbered in order from 0, keys included; the
// numbers of those emptied are told by wasEmptied() once the filter has passed their closing quote.
// Escaped lone surrogates of the strings that pass become "\ufffd", as JsonDocument reads them.
// A string is held until its end, so the filter holds at most about 6 x maxLength bytes.
class JsonLongStringFilter {
public:
    explicit JsonLongStringFilter(size_t maxLength) : maxLength_(maxLength) {}

    // Appends to `out` what of `in` may pass now.
    void feed(std::string_view in, std::string& out);
    // Whether string number `ordinal` was emptied; asked in increasing order of ordinals.
    bool wasEmptied(uint64_t ordinal);

private:
    enum class State { outside, inString, escape, unicode };
    void endString(std::string& out);

    size_t maxLength_;
    State state_ = State::outside;
    int hexDigitsLeft_ = 0;
    std::string held_;     // the string under way, its opening quote included, while within the length
    size_t length_ = 0;    // its characters so far
    bool emptying_ = false;
    uint64_t strings_ = 0;  // strings that began
    std::deque<uint64_t> emptied_;
};

}  // namespace quenta
