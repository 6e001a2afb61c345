/*
 * Walks UTF-8 one code point at a time and builds the conversions, cuts, case mappings and
 * trimming on that walk. decode() judges a single sequence, and nextCodePoint() turns its failure
 * into U+FFFD while still moving on, so loops over the text end for any input. Results rebuilt
 * through appendUtf8() are therefore well-formed even when the input is not; utf8Prefix() instead
 * returns a view of the original bytes. The functions keep no state between calls.
 */
#include "Core/Utils/UnicodeText.h"

#include <algorithm>

#include <unicode/uchar.h>

namespace quenta::UnicodeText {

namespace {

// The top two bits of a continuation byte are 10, which leaves six bits of payload.
bool isContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// Decodes one well-formed sequence at `offset`, or returns false and the length of the maximal
// malformed part (at least one byte), as the Unicode standard recommends for U+FFFD substitution.
bool decode(std::string_view text, std::size_t offset, char32_t& codePoint, std::size_t& length) {
    const auto lead = static_cast<unsigned char>(text[offset]);
    if (lead < 0x80) {
        codePoint = lead;
        length = 1;
        return true;
    }
    std::size_t needed;
    // The narrower bounds apply to the first continuation byte only; later ones may be anything
    // from 0x80 to 0xBF.
    unsigned char low = 0x80, high = 0xBF;
    // 0xC0 and 0xC1 are left out because they could only start overlong forms of ASCII. They end
    // in the last branch, with stray continuation bytes and leads above 0xF4, as one malformed
    // byte.
    if (lead >= 0xC2 && lead <= 0xDF) {
        needed = 1;
        codePoint = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        needed = 2;
        codePoint = lead & 0x0F;
        if (lead == 0xE0) low = 0xA0;   // no overlong forms
        if (lead == 0xED) high = 0x9F;  // no surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        needed = 3;
        codePoint = lead & 0x07;
        // A second byte under 0x90 would encode a value below U+10000, which has a shorter form.
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;  // nothing past U+10FFFF
    } else {
        length = 1;
        return false;
    }
    // The length grows only after a byte is accepted, so on failure it covers the good start and
    // the offending byte is read anew. E4 BD 41 gives length 2, then "A".
    length = 1;
    for (std::size_t i = 1; i <= needed; ++i) {
        if (offset + i >= text.size()) return false;
        const auto byte = static_cast<unsigned char>(text[offset + i]);
        if (i == 1 ? (byte < low || byte > high) : !isContinuation(byte)) return false;
        // For E4 BD A0 the value goes 0x4, 0x13D, 0x4F60.
        codePoint = (codePoint << 6) | (byte & 0x3F);
        length = i + 1;
    }
    return true;
}

template <class Map>
std::string mapCodePoints(std::string_view text, Map map) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t offset = 0; offset < text.size();) appendUtf8(out, map(nextCodePoint(text, offset)));
    return out;
}

char32_t folded(char32_t codePoint) { return static_cast<char32_t>(u_foldCase(static_cast<UChar32>(codePoint), U_FOLD_CASE_DEFAULT)); }

}  // namespace

// The offset must lie inside the text, as decode() reads the lead byte unchecked. It moves by at
// least one byte, malformed or not.
char32_t nextCodePoint(std::string_view text, std::size_t& offset) {
    char32_t codePoint = 0;
    std::size_t length = 1;
    const bool ok = decode(text, offset, codePoint, length);
    offset += length;
    return ok ? codePoint : kReplacement;
}

void appendUtf8(std::string& out, char32_t c) {
    if ((c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF) c = kReplacement;
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

bool isValidUtf8(std::string_view text) {
    char32_t codePoint;
    std::size_t length;
    for (std::size_t offset = 0; offset < text.size(); offset += length) {
        if (!decode(text, offset, codePoint, length)) return false;
    }
    return true;
}

std::string repaired(std::string_view bytes) {
    if (isValidUtf8(bytes)) return std::string(bytes);
    std::string text;
    // A single malformed byte becomes the three bytes of U+FFFD, so the result can be longer than
    // the input.
    text.reserve(bytes.size() + 8);
    for (std::size_t offset = 0; offset < bytes.size();) appendUtf8(text, nextCodePoint(bytes, offset));
    return text;
}

std::u32string toCodePoints(std::string_view text) {
    std::u32string out;
    out.reserve(text.size());
    for (std::size_t offset = 0; offset < text.size();) out += nextCodePoint(text, offset);
    return out;
}

std::u16string toUtf16(std::string_view text) {
    std::u16string out;
    out.reserve(text.size());
    for (std::size_t offset = 0; offset < text.size();) {
        const char32_t c = nextCodePoint(text, offset);
        if (c > 0xFFFF) {
            // U+1F600 less 0x10000 is 0xF600: the upper ten bits 0x3D give D83D, the lower ten
            // 0x200 give DE00.
            out += static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
            out += static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
        } else {
            out += static_cast<char16_t>(c);
        }
    }
    return out;
}

std::string fromUtf16(std::u16string_view text) {
    std::string out;
    // Three bytes per unit is the upper bound: a single unit needs at most three, and a surrogate
    // pair takes four for its two.
    out.reserve(text.size() * 3);
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t c = text[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
            // The increment consumes the low surrogate, so the loop does not meet it again as a
            // lone one.
            c = 0x10000 + ((c - 0xD800) << 10) + (text[++i] - 0xDC00);
        }
        appendUtf8(out, c);  // a lone surrogate becomes U+FFFD
    }
    return out;
}

std::size_t utf16Length(std::string_view text) {
    std::size_t units = 0;
    for (std::size_t offset = 0; offset < text.size();) units += utf16Units(nextCodePoint(text, offset));
    return units;
}

std::string utf16Prefix(std::string_view text, std::size_t maxUnits) {
    std::string out;
    std::size_t units = 0;
    for (std::size_t offset = 0; offset < text.size();) {
        const char32_t c = nextCodePoint(text, offset);
        units += utf16Units(c);
        // Tested before appending, so a character that would cross the limit is left out whole:
        // "a" and U+1F600 with a limit of 2 give "a".
        if (units > maxUnits) break;
        appendUtf8(out, c);
    }
    return out;
}

std::string_view utf8Prefix(std::string_view text, std::size_t maxBytes) {
    if (text.size() <= maxBytes) return text;
    std::size_t end = 0;
    // No end test is needed: the text is longer than maxBytes here, so the offset passes the limit
    // no later than at its end. For "a你" and 3 bytes it goes 1, then 4, and the cut falls at 1.
    for (std::size_t offset = 0;;) {
        nextCodePoint(text, offset);
        if (offset > maxBytes) return text.substr(0, end);
        end = offset;
    }
}

// One code point maps to one, so mappings that would lengthen a text do not happen: "ß" stays "ß"
// in uppercased().
std::string lowercased(std::string_view text) {
    return mapCodePoints(text, [](char32_t c) { return static_cast<char32_t>(u_tolower(static_cast<UChar32>(c))); });
}

std::string uppercased(std::string_view text) {
    return mapCodePoints(text, [](char32_t c) { return static_cast<char32_t>(u_toupper(static_cast<UChar32>(c))); });
}

std::string caseFolded(std::string_view text) { return mapCodePoints(text, folded); }

// Both sides are folded before comparing. An empty part is found in any text.
bool containsIgnoringCase(std::string_view text, std::string_view part) {
    return caseFolded(text).find(caseFolded(part)) != std::string::npos;
}

bool startsWithIgnoringCase(std::string_view text, std::string_view prefix) {
    return caseFolded(text).starts_with(caseFolded(prefix));
}

bool isWhitespaceOrNewline(char32_t codePoint) { return u_isUWhiteSpace(static_cast<UChar32>(codePoint)); }

bool isWhitespaceOrPunctuation(char32_t codePoint) {
    return isWhitespaceOrNewline(codePoint) || u_ispunct(static_cast<UChar32>(codePoint));
}

std::string trimmed(std::string_view text) {
    // Starting values that cross over: if nothing but white space is met, begin stays at or above
    // end and the result is empty. For " a b " they become 1 and 4, which keeps the inner space.
    std::size_t begin = text.size(), end = 0;
    for (std::size_t offset = 0; offset < text.size();) {
        const std::size_t start = offset;
        if (!isWhitespaceOrNewline(nextCodePoint(text, offset))) {
            begin = std::min(begin, start);
            end = offset;
        }
    }
    // The identity mapping is not idle: it re-encodes the slice, turning malformed parts into
    // U+FFFD.
    return begin < end ? mapCodePoints(text.substr(begin, end - begin), [](char32_t c) { return c; }) : std::string();
}

}  // namespace quenta::UnicodeText
