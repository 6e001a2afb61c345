#include "tools/quenta-cli/DataLine.h"

#include <cstdio>

#include "Core/Utils/UnicodeText.h"

namespace quenta::cli {

namespace {

constexpr unsigned char kFirstPrintable = 0x20;
constexpr unsigned char kDelete = 0x7F;
constexpr unsigned char kFirstNonAscii = 0x80;

// Code points that change how the rest of a line reads: the directional embeddings, overrides,
// isolates and marks reverse what a terminal shows, and the next-line, line and paragraph
// separators split one line in two for a Unicode-aware reader.
bool changesTheLine(char32_t codePoint) {
    return codePoint == 0x0085 || codePoint == 0x200E || codePoint == 0x200F || codePoint == 0x2028 ||
           codePoint == 0x2029 || (codePoint >= 0x202A && codePoint <= 0x202E) || (codePoint >= 0x2066 && codePoint <= 0x2069);
}

void appendEscaped(std::string& line, std::string_view field) {
    for (size_t at = 0; at < field.size();) {
        const char character = field[at];
        const auto byte = static_cast<unsigned char>(character);
        if (byte >= kFirstNonAscii) {
            // Any other character, and bytes that are no UTF-8, go out as they came.
            const size_t start = at;
            const char32_t codePoint = UnicodeText::nextCodePoint(field, at);
            if (changesTheLine(codePoint)) {
                char escaped[12];
                std::snprintf(escaped, sizeof escaped, "\\u{%04X}", static_cast<unsigned>(codePoint));
                line += escaped;
            } else {
                line.append(field.substr(start, at - start));
            }
            continue;
        }
        ++at;
        switch (character) {
            case '\\': line += "\\\\"; break;
            case '\n': line += "\\n"; break;
            case '\r': line += "\\r"; break;
            case '\t': line += "\\t"; break;
            default:
                if (byte < kFirstPrintable || byte == kDelete) {
                    char escaped[5];
                    std::snprintf(escaped, sizeof escaped, "\\x%02X", byte);
                    line += escaped;
                } else {
                    line += character;
                }
        }
    }
}

}  // namespace

std::string dataLine(std::initializer_list<std::string_view> fields) {
    std::string line;
    bool first = true;
    for (const std::string_view field : fields) {
        if (!first) line += '\t';
        first = false;
        appendEscaped(line, field);
    }
    return line;
}

}  // namespace quenta::cli
