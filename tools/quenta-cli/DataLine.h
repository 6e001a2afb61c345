#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace quenta::cli {

// A data line of fields separated by tabs, each field with its backslashes and control characters
// escaped (`\\`, `\n`, `\r`, `\t`, other controls and NUL as `\xHH`), and the directional
// controls (U+202A-U+202E, U+2066-U+2069, U+200E, U+200F) and the Unicode line breaks (U+0085,
// U+2028, U+2029) as `\u{XXXX}`, so that whatever a sender or the service puts into a field, the
// line stays one line of the same number of fields, read in its own order.
std::string dataLine(std::initializer_list<std::string_view> fields);

}  // namespace quenta::cli
