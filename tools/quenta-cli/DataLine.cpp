#include "tools/quenta-cli/DataLine.h"

#include <cstdio>

namespace quenta::cli {

namespace {

constexpr unsigned char kFirstPrintable = 0x20;
constexpr unsigned char kDelete = 0x7F;

void appendEscaped(std::string& line, std::string_view field) {
    for (const char character : field) {
        const auto byte = static_cast<unsigned char>(character);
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
