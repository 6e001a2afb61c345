/*
 * Turns vCard text into properties in two steps: unfold() joins physical lines into logical ones,
 * and parse() splits one of those into group, name, parameters and raw value. Decoding is left to
 * the caller because its order matters: components() has to cut a structured value before
 * decodeQuotedPrintable() and unescape() run, or a decoded ";" would pass for a separator. No
 * state is kept between calls.
 */
#include "Platform/AddressBook/VCardLines.h"

#include <cctype>

namespace quenta::VCardLines {

namespace {
std::string upper(std::string_view text) {
    std::string result(text);
    // The cast matters where char is signed: toupper() is undefined for negative values other than
    // EOF.
    for (char& c : result) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return result;
}

bool containsIgnoringCase(std::string_view text, std::string_view part) {
    if (part.size() > text.size()) return false;
    for (size_t i = 0; i + part.size() <= text.size(); ++i) {
        if (equalsIgnoringCase(text.substr(i, part.size()), part)) return true;
    }
    return false;
}

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// Splits at the separator outside double quotes.
std::vector<std::string_view> splitOutsideQuotes(std::string_view text, char separator) {
    // The parts are views into the text and keep their quotes. There is at least one, even for an
    // empty text, so parse() may read head[0] unchecked.
    std::vector<std::string_view> parts;
    bool quoted = false;
    size_t start = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '"') quoted = !quoted;
        if (text[i] == separator && !quoted) {
            parts.push_back(text.substr(start, i - start));
            start = i + 1;
        }
    }
    parts.push_back(text.substr(start));
    return parts;
}

std::string withoutQuotes(std::string_view text) {
    // The size check keeps a lone quote from counting as both the opening and the closing one.
    if (text.size() >= 2 && text.front() == '"' && text.back() == '"') text = text.substr(1, text.size() - 2);
    return std::string(text);
}
}  // namespace

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
    }
    return true;
}

bool isValidUtf8(std::string_view text) {
    size_t i = 0;
    while (i < text.size()) {
        const auto byte = static_cast<unsigned char>(text[i]);
        size_t length = 0;
        char32_t code = 0;
        if (byte < 0x80) {
            ++i;
            continue;
        } else if ((byte & 0xE0) == 0xC0) {
            length = 2;
            code = byte & 0x1F;
        } else if ((byte & 0xF0) == 0xE0) {
            length = 3;
            code = byte & 0x0F;
        } else if ((byte & 0xF8) == 0xF0) {
            length = 4;
            code = byte & 0x07;
        } else {
            return false;
        }
        // A character cut off by the end of the text is refused before its missing bytes are read.
        if (i + length > text.size()) return false;
        for (size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80) return false;
            // Each following byte adds six bits: E4 BD A0 goes from 0x4 to 0x13D to 0x4F60.
            code = code << 6 | (next & 0x3F);
        }
        const char32_t smallest = length == 2 ? 0x80 : length == 3 ? 0x800 : 0x10000;
        // Refuses overlong forms (C0 AF would be "/", 0x2F, in two bytes), UTF-16 surrogates and
        // codes past the end of Unicode.
        if (code < smallest || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return false;
        i += length;
    }
    return true;
}

std::vector<Logical> unfold(std::string_view text, size_t maxBytes) {
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
    std::vector<Logical> lines;
    Logical current;
    bool open = false;
    // Whether the current line's parameters ask for quoted-printable, known once its ":" has come;
    // the text before `scanned` holds no ":". Each byte is looked at once, so unfolding is linear.
    std::optional<bool> quotedPrintable;
    size_t scanned = 0;
    auto finish = [&] {
        // A line that was too long is still listed, though its text is empty, so that its number
        // can be reported.
        if (open && (current.tooLong || !current.text.empty())) lines.push_back(std::move(current));
        current = Logical{};
        open = false;
        quotedPrintable.reset();
        scanned = 0;
    };
    // A quoted-printable value whose line ends with "=" goes on in the next line.
    auto continuesQuotedPrintable = [&] {
        if (current.tooLong || current.text.empty() || current.text.back() != '=') return false;
        if (!quotedPrintable) {
            const size_t colon = current.text.find(':', scanned);
            if (colon == std::string::npos) {
                scanned = current.text.size();
                return false;
            }
            // Searching everything before the colon finds both "ENCODING=QUOTED-PRINTABLE" and the
            // bare parameter of version 2.1.
            quotedPrintable = containsIgnoringCase(std::string_view(current.text).substr(0, colon), "QUOTED-PRINTABLE");
        }
        return *quotedPrintable;
    };
    auto append = [&](std::string_view part) {
        if (current.tooLong) return;
        if (current.text.size() + part.size() > maxBytes) {
            current.tooLong = true;
            current.text.clear();
            // clear() alone may keep the storage; further folded parts are then skipped by the
            // check at the top.
            current.text.shrink_to_fit();
            return;
        }
        current.text.append(part);
    };
    size_t lineNumber = 0;
    size_t position = 0;
    while (position < text.size()) {
        size_t end = text.find_first_of("\r\n", position);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view physical = text.substr(position, end - position);
        position = end;
        // "\r\n" is taken as one line end, and so is a lone "\r" or "\n", which keeps lineNumber
        // in step with the physical lines.
        if (position < text.size() && text[position] == '\r') ++position;
        if (position < text.size() && text[position] == '\n') ++position;
        ++lineNumber;
        const bool folded = open && !physical.empty() && (physical[0] == ' ' || physical[0] == '\t');
        const bool softBreak = open && continuesQuotedPrintable();
        if (folded) {
            append(physical.substr(1));
        } else if (softBreak) {
            current.text.pop_back();  // the "=" of the soft break
            append(physical);
        } else {
            // An empty line also ends the logical line, so an indented line after it starts a new
            // one instead of being joined.
            finish();
            if (physical.empty()) continue;
            open = true;
            current.lineNumber = lineNumber;
            append(physical);
        }
    }
    finish();
    return lines;
}

std::string decodeQuotedPrintable(std::string_view value) {
    std::string result;
    result.reserve(value.size());
    for (size_t i = 0; i < value.size(); ++i) {
        if (value[i] != '=') {
            result += value[i];
            continue;
        }
        // Both digits must lie inside the value: "=3B" gives 3 * 16 + 11 = 59, which is ";". An
        // "=" without two hexadecimal digits after it stays as it is, unless it is the last
        // character. The result is raw bytes, still in the property's own charset.
        if (i + 2 < value.size()) {
            const int high = hexValue(value[i + 1]), low = hexValue(value[i + 2]);
            if (high >= 0 && low >= 0) {
                result += static_cast<char>(high * 16 + low);
                i += 2;
                continue;
            }
        }
        if (i + 1 == value.size()) break;  // a soft break left at the end
        result += '=';
    }
    return result;
}

std::optional<std::string> Property::parameter(std::string_view name) const {
    for (const auto& [key, value] : parameters) {
        // The comparison is exact and parse() stores names in upper case, so the name has to be
        // passed in upper case. The value comes back with any quotes still on it.
        if (key == name) return value;
    }
    return std::nullopt;
}

bool Property::hasType(std::string_view type) const {
    for (const auto& [key, value] : parameters) {
        if (key != "TYPE") continue;
        // The quotes go first, or the commas inside them would not split. The string needs a name
        // because the parts are views into it.
        const std::string unquoted = withoutQuotes(value);  // 4.0 quotes a list: TYPE="cell,voice"
        for (const auto part : splitOutsideQuotes(unquoted, ',')) {
            if (equalsIgnoringCase(part, type)) return true;
        }
    }
    return false;
}

std::optional<Property> parse(std::string_view line) {
    // The value begins at the first ":" outside a quoted parameter value.
    size_t colon = std::string_view::npos;
    bool quoted = false;
    for (size_t i = 0; i < line.size(); ++i) {
        if (line[i] == '"') quoted = !quoted;
        if (line[i] == ':' && !quoted) {
            colon = i;
            break;
        }
    }
    // A colon in first place leaves no name, so the line is no property.
    if (colon == std::string_view::npos || colon == 0) return std::nullopt;
    const auto head = splitOutsideQuotes(line.substr(0, colon), ';');
    Property property;
    std::string_view name = head[0];
    // "item2.EMAIL" gives the group "item2" and the name "EMAIL"; with several dots the last one
    // divides.
    if (const size_t dot = name.rfind('.'); dot != std::string_view::npos) {
        property.group = std::string(name.substr(0, dot));
        name.remove_prefix(dot + 1);
    }
    if (name.empty()) return std::nullopt;
    property.name = upper(name);
    for (size_t i = 1; i < head.size(); ++i) {
        const std::string_view parameter = head[i];
        const size_t equals = parameter.find('=');
        if (equals == std::string_view::npos) {
            // A bare "QUOTED-PRINTABLE" is stored this way too, so hasType() finds it while
            // parameter("ENCODING") does not.
            property.parameters.emplace_back("TYPE", std::string(parameter));
        } else {
            property.parameters.emplace_back(upper(parameter.substr(0, equals)), std::string(parameter.substr(equals + 1)));
        }
    }
    property.value = std::string(line.substr(colon + 1));
    return property;
}

std::string unescape(std::string_view value) {
    std::string result;
    result.reserve(value.size());
    for (size_t i = 0; i < value.size(); ++i) {
        // A backslash at the very end has nothing to escape and is kept.
        if (value[i] != '\\' || i + 1 == value.size()) {
            result += value[i];
            continue;
        }
        // Taking both characters at once keeps an escaped backslash from joining the next letter:
        // two backslashes and an "n" give one backslash and "n", not a line break.
        const char next = value[++i];
        result += next == 'n' || next == 'N' ? '\n' : next;
    }
    return result;
}

std::vector<std::string_view> components(std::string_view value) {
    std::vector<std::string_view> parts;
    size_t start = 0;
    for (size_t i = 0; i < value.size(); ++i) {
        if (value[i] == '\\') {
            // Steps over the escaped character, so "a\;b;c" splits into "a\;b" and "c".
            ++i;
            continue;
        }
        if (value[i] == ';') {
            parts.push_back(value.substr(start, i - start));
            start = i + 1;
        }
    }
    // The last component is added even when empty, so "Li;Ming;;" gives four parts and each keeps
    // its position.
    parts.push_back(value.substr(std::min(start, value.size())));
    return parts;
}

}  // namespace quenta::VCardLines
