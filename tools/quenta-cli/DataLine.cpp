#include "tools/quenta-cli/DataLine.h"

#include <cstdio>

#include "Core/Utils/UnicodeText.h"

namespace quenta::cli {

namespace {

constexpr unsigned char kFirstPrintable = 0x20;
constexpr unsigned char kDelete = 0x7F;
constexpr unsigned char kFirstNonAscii = 0x80;

// Code points that change how the rest of a line reads: the C1 controls (U+0085 breaks the line,
// U+009B begins a terminal's control sequence), the bidirectional controls, which reorder what a
// terminal shows, and the line and paragraph separators, which split one line in two for a
// Unicode-aware reader.
bool changesTheLine(char32_t codePoint) {
    return (codePoint >= 0x0080 && codePoint <= 0x009F) || codePoint == 0x061C || codePoint == 0x200E ||
           codePoint == 0x200F || codePoint == 0x2028 || codePoint == 0x2029 || (codePoint >= 0x202A && codePoint <= 0x202E) ||
           (codePoint >= 0x2066 && codePoint <= 0x2069);
}

void appendByte(std::string& line, unsigned char byte) {
    char escaped[5];
    std::snprintf(escaped, sizeof escaped, "\\x%02X", byte);
    line += escaped;
}

void appendEscaped(std::string& line, std::string_view field) {
    for (size_t at = 0; at < field.size();) {
        const char character = field[at];
        const auto byte = static_cast<unsigned char>(character);
        if (byte >= kFirstNonAscii) {
            const size_t start = at;
            const char32_t codePoint = UnicodeText::nextCodePoint(field, at);
            const std::string_view sequence = field.substr(start, at - start);
            if (!UnicodeText::isValidUtf8(sequence)) {
                for (const char stray : sequence) appendByte(line, static_cast<unsigned char>(stray));
            } else if (changesTheLine(codePoint)) {
                char escaped[12];
                std::snprintf(escaped, sizeof escaped, "\\u{%04X}", static_cast<unsigned>(codePoint));
                line += escaped;
            } else {
                line.append(sequence);  // any other character goes out as it came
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
                    appendByte(line, byte);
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
