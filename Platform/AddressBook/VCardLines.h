#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace quenta {

// The lines of a vCard file (versions 2.1, 3.0 and 4.0) as the reader needs them: physical lines
// joined where a line was folded (a following line that begins with a space or tab) or where a
// quoted-printable value ends with a soft break ("="), then split into name, parameters and value.
namespace VCardLines {

// One logical line with the number of its first physical line (from 1).
struct Logical {
    std::string text;
    size_t lineNumber = 0;
    // Longer than the limit: the text is left empty.
    bool tooLong = false;
};

// One property: "[group.]NAME[;PARAM[=VALUE,...]]...:value".
struct Property {
    std::string group;  // as written ("item2"), empty without one
    std::string name;   // upper case, without its group
    // Parameter names upper case; a bare parameter (2.1 "TEL;CELL:") is kept as a TYPE value.
    std::vector<std::pair<std::string, std::string>> parameters;
    std::string value;  // as written: still quoted-printable (see ENCODING), escapes in place

    // The value of the first parameter with the name, none when absent.
    std::optional<std::string> parameter(std::string_view name) const;
    // Whether one of the TYPE values (comma lists included) equals the type, ignoring case.
    bool hasType(std::string_view type) const;
};

// The logical lines of the text; a UTF-8 byte-order mark at the start is skipped, empty lines are
// left out. A logical line longer than maxBytes is marked, not kept.
std::vector<Logical> unfold(std::string_view text, size_t maxBytes);
// The property of a logical line; none when it has no ":" after a name.
std::optional<Property> parse(std::string_view line);
// The bytes a quoted-printable value stands for ("=3B" is ";"; a soft break at the end is dropped).
std::string decodeQuotedPrintable(std::string_view value);
// A text value with its escapes ("\\n", "\\,", "\\;", "\\\\") resolved.
std::string unescape(std::string_view value);
// The components of a structured value (N, ADR, ORG) split at unescaped ";", as written (split
// before decoding, so an encoded ";" stays inside its component).
std::vector<std::string_view> components(std::string_view value);
bool equalsIgnoringCase(std::string_view a, std::string_view b);
bool isValidUtf8(std::string_view text);

}  // namespace VCardLines

}  // namespace quenta
