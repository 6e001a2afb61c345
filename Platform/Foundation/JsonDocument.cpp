/*
 * Prepares a JSON text from outside for nlohmann's parser in two scans that build no JSON value.
 * The first refuses deep nesting, the second rewrites escaped lone surrogates; then the text, or
 * its repaired copy, is parsed with exceptions off, so a syntax error comes back as the discarded
 * value.
 */
#include "Platform/Foundation/JsonDocument.h"

#include <charconv>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace quenta::JsonDocument {

namespace {
// Counts the brackets outside strings: in a valid JSON text they are exactly its nesting.
bool nestsDeeperThan(std::string_view text, size_t limit) {
    size_t depth = 0;
    bool inString = false;
    bool escaped = false;
    for (const char c : text) {
        if (inString) {
            if (escaped) {
                escaped = false;
            } else if (c == '\\') {
                escaped = true;
            } else if (c == '"') {
                inString = false;
            }
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > limit) return true;
        } else if ((c == ']' || c == '}') && depth > 0) {
            // A surplus closing bracket is ignored here, which keeps the count from wrapping below
            // zero; the parser refuses such a text later.
            --depth;
        }
    }
    return false;
}

// The value of four hexadecimal digits at `at`, or nothing.
std::optional<unsigned> hex4(std::string_view text, size_t at) {
    if (at + 4 > text.size()) return std::nullopt;
    unsigned value = 0;
    const char* end = text.data() + at + 4;
    const auto [stop, error] = std::from_chars(text.data() + at, end, value, 16);
    // from_chars stops at the first character that is no hexadecimal digit, so "12g4" gives a
    // value but ends short of `end` and is refused.
    if (error != std::errc() || stop != end) return std::nullopt;
    return value;
}

}  // namespace

std::optional<std::string> withLoneSurrogatesReplaced(std::string_view text) {
    std::optional<std::string> replaced;
    size_t i = 0;
    while (i < text.size()) {
        if (text[i] != '\\' || i + 1 == text.size()) {
            ++i;
            continue;
        }
        const auto unit = text[i + 1] == 'u' ? hex4(text, i + 2) : std::nullopt;
        if (!unit) {
            i += 2;  // any other escape, the escaped backslash included
            continue;
        }
        const bool high = *unit >= 0xD800 && *unit <= 0xDBFF;
        const bool low = *unit >= 0xDC00 && *unit <= 0xDFFF;
        if (high && text.substr(i + 6, 2) == "\\u") {
            const auto next = hex4(text, i + 8);
            if (next && *next >= 0xDC00 && *next <= 0xDFFF) {
                i += 12;  // a pair: one character beyond the BMP
                continue;
            }
        }
        if (high || low) {
            // The copy is made at the first replacement. Six characters replace six, so an index
            // into `text` stays right for the copy.
            if (!replaced) replaced.emplace(text);
            replaced->replace(i, 6, "\\ufffd");
        }
        i += 6;
    }
    return replaced;
}

nlohmann::json parse(std::string_view text) {
    if (nestsDeeperThan(text, kMaxDepth)) return nlohmann::json(nlohmann::json::value_t::discarded);
    if (const auto replaced = withLoneSurrogatesReplaced(text)) return nlohmann::json::parse(*replaced, nullptr, false);
    return nlohmann::json::parse(text, nullptr, false);
}

}  // namespace quenta::JsonDocument
