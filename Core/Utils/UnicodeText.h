#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace quenta {

// The shared helpers for UTF-8 text. Malformed UTF-8 (a stray byte, a truncated or overlong
// sequence, an encoded surrogate) reads as one U+FFFD per maximal malformed part, so every helper
// gives a defined result for any bytes. Lengths and cuts count UTF-16 code units, as the
// system's character counts do; a cut never falls inside a surrogate pair or a UTF-8 sequence.
namespace UnicodeText {

constexpr char32_t kReplacement = 0xFFFD;

// The code point at `offset`, moving `offset` past it (U+FFFD for a malformed part).
char32_t nextCodePoint(std::string_view text, std::size_t& offset);
// Appends the UTF-8 form of the code point (U+FFFD for a surrogate or a value past U+10FFFF).
void appendUtf8(std::string& out, char32_t codePoint);

bool isValidUtf8(std::string_view text);
// The bytes as UTF-8 text, each maximal malformed part replaced by U+FFFD: what a text received
// from outside reads as, its readable characters kept.
std::string repaired(std::string_view bytes);
std::u32string toCodePoints(std::string_view text);
std::u16string toUtf16(std::string_view text);
// A lone surrogate becomes U+FFFD.
std::string fromUtf16(std::u16string_view text);

inline std::size_t utf16Units(char32_t codePoint) { return codePoint > 0xFFFF ? 2 : 1; }
std::size_t utf16Length(std::string_view text);
// The longest start of the text that has at most `maxUnits` UTF-16 units.
std::string utf16Prefix(std::string_view text, std::size_t maxUnits);
// The longest start of the text that has at most `maxBytes` bytes and ends between two code
// points (or malformed parts).
std::string_view utf8Prefix(std::string_view text, std::size_t maxBytes);

// Letter case, one code point at a time (the simple Unicode mappings).
std::string lowercased(std::string_view text);
std::string uppercased(std::string_view text);
// The text with every code point case-folded: texts equal ignoring case fold to equal texts.
std::string caseFolded(std::string_view text);
bool containsIgnoringCase(std::string_view text, std::string_view part);
bool startsWithIgnoringCase(std::string_view text, std::string_view prefix);

// White space and line breaks (the Unicode White_Space property).
bool isWhitespaceOrNewline(char32_t codePoint);
// Those and punctuation: what separates the words of a name.
bool isWhitespaceOrPunctuation(char32_t codePoint);
std::string trimmed(std::string_view text);

}  // namespace UnicodeText

}  // namespace quenta
