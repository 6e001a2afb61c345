#pragma once

#include <string_view>
#include <vector>

namespace quenta {

// Reads UTF-8 one code point at a time. A byte that does not start a well-formed sequence
// (stray continuation, overlong form, surrogate, beyond U+10FFFF, cut short) reads as one U+FFFD
// and decoding goes on at the next byte, so any input ends.
class UTF8Decoder {
public:
    static constexpr char32_t kReplacement = 0xFFFD;

    explicit UTF8Decoder(std::string_view text) : text_(text) {}

    bool atEnd() const { return position_ >= text_.size(); }
    // The byte offset of the next code point.
    size_t position() const { return position_; }
    char32_t next();

    // The byte offsets of the text's characters, then its size.
    static std::vector<size_t> characterOffsets(std::string_view text);

private:
    std::string_view text_;
    size_t position_ = 0;
};

}  // namespace quenta
