#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace quenta::cli {

// A data line of fields separated by tabs, each field escaped so that whatever a sender or the
// service puts into a field, the line stays one line of the same number of fields, read in its
// own order on any terminal: backslashes and the C0 controls as `\\`, `\n`, `\r`, `\t` and `\xHH`
// (DEL and NUL included); the C1 controls (U+0080-U+009F), the bidirectional controls (U+061C,
// U+200E, U+200F, U+202A-U+202E, U+2066-U+2069) and the line and paragraph separators (U+2028,
// U+2029) as `\u{XXXX}`; and each byte that is no part of well-formed UTF-8 as `\xHH`.
std::string dataLine(std::initializer_list<std::string_view> fields);

}  // namespace quenta::cli
