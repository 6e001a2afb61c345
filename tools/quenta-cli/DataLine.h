#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace quenta::cli {

// A data line of fields separated by tabs, each field with its backslashes and control characters
// escaped (`\\`, `\n`, `\r`, `\t`, other controls and NUL as `\xHH`), so that whatever a sender
// or the service puts into a field, the line stays one line of the same number of fields.
std::string dataLine(std::initializer_list<std::string_view> fields);

}  // namespace quenta::cli
