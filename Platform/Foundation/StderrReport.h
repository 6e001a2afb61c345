#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace quenta::StderrReport {

// Writes one line, the program's name ("quenta: ", "quenta-cli: ", ...) and `text`, on standard
// error at once: how the client names input it refused or work it ended (the system keeps no log
// file). Callable from any thread.
void line(std::string_view text);

// A count with its digits grouped by three: "23,357,172".
std::string grouped(uint64_t count);

}  // namespace quenta::StderrReport
